/*
 * Opens, closes and transfers on numbered channels over a platform file system, turning refusals
 * into raised error numbers. An open resolves the name, looks for an access the file grants and
 * makes a record, which enters the table only when all of that has succeeded. Reads and writes
 * share one path: channel_for_transfer places the system's pointer, the transfer runs as one
 * request, and advance records where it ended. The record's position and sync flag link one
 * transfer to the next.
 */
#include "files/channel_table.h"

#include <algorithm>
#include <limits>
#include <new>

#include "files/channel_errors.h"
#include "runtime/code_site.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

using platform::Access;
using platform::Reason;

// The accesses an open tries, widest first, each after the last was denied.
constexpr Access ACCESSES[] = {Access::read_write, Access::write_only, Access::read_only};

ChannelRequest transfer_request(const FileChannel& channel) {
    return channel.is_device ? ChannelRequest::device : ChannelRequest::transfer;
}

}  // namespace

std::unique_ptr<FileChannel> make_channel_record() { return std::make_unique<FileChannel>(); }

[[gnu::noinline]]
void ChannelTable::open_channel(std::string_view name, std::int16_t number, std::int16_t record_length,
                                std::uint16_t /*mode: binary access is the only one*/) {
    ZARVELL_MARK_CALL();
    // As unsigned, a negative number becomes large (-1 gives 65535), so this one comparison
    // refuses everything outside 0 to 255.
    if (static_cast<std::uint16_t>(number) >= 256) raise_error(ErrorNumber::bad_file_name_or_number);
    if (name.empty()) raise_error(ErrorNumber::bad_file_name_or_number);
    platform::ResolveResult resolved = files_.resolve(name);
    if (resolved.reason != Reason::ok) raise_error(channel_error(ChannelRequest::resolve, resolved.reason));
    // Number 0 is refused only after the name has been resolved, so a name that fails to resolve
    // raises its own error first, even with number 0.
    if (number == 0) raise_error(ErrorNumber::bad_file_name_or_number);
    const auto slot = static_cast<std::uint8_t>(number);
    if (channels_[slot]) raise_error(ErrorNumber::file_already_open);
    if (record_length != NO_RECORD_LENGTH && record_length < 1) raise_error(ErrorNumber::illegal_function_call);
    const platform::FileHandle handle = open_file(resolved.path);
    open_record(slot, handle, std::move(resolved.path));
}

platform::FileHandle ChannelTable::open_file(const std::string& path) {
    bool created = false;
    bool just_created = false;
    // The loop header has no step: only a denial moves on to the next access, while a creation
    // repeats the same one. The loop ends because `created` allows a single repeat and every other
    // outcome advances, returns or raises.
    for (std::size_t tried = 0; tried < std::size(ACCESSES);) {
        const platform::OpenResult opened = files_.open(path, ACCESSES[tried]);
        if (opened.reason == Reason::ok) return opened.handle;
        if (opened.reason == Reason::file_not_found && !created) {
            // Created once; the same access is then asked again.
            create_missing(path);
            created = just_created = true;
            continue;
        }
        if (opened.reason == Reason::access_denied) {
            ++tried;
            // The next open no longer follows the creation directly, so its refusal is raised as
            // that of an open, not of a reopen.
            just_created = false;
            continue;
        }
        raise_error(channel_error(just_created ? ChannelRequest::reopen : ChannelRequest::open, opened.reason));
    }
    // Denied in every access.
    raise_error(channel_error(ChannelRequest::open, Reason::access_denied));
}

void ChannelTable::create_missing(const std::string& path) {
    const Reason reason = files_.create(path);
    if (reason != Reason::ok) raise_error(channel_error(ChannelRequest::create, reason));
}

void ChannelTable::open_record(std::uint8_t number, platform::FileHandle handle, std::string path) {
    std::unique_ptr<FileChannel> channel;
    // The handle is already open but not yet in the table, so the failure paths below close it by
    // hand before they raise.
    try {
        channel = make_record_();
    } catch (const std::bad_alloc&) {
        // Nothing may stay open of a failed open; its own outcome is moot.
        files_.close(handle);
        raise_error(ErrorNumber::out_of_memory);
    }
    channel->number = number;
    channel->handle = handle;
    channel->resolved_name = std::move(path);
    if (files_.is_character_device(handle)) {
        channel->is_device = true;
        const Reason reason = files_.set_raw_mode(handle);
        if (reason != Reason::ok) {
            files_.close(handle);
            raise_error(channel_error(ChannelRequest::device, reason));
        }
    }
    // Entered last: an error raised above leaves the number free for another open.
    channels_[number] = std::move(channel);
}

FileChannel& ChannelTable::channel_for_transfer(std::int16_t number, std::int32_t position) {
    if (position <= 0) raise_error(ErrorNumber::bad_record_number);
    const std::unique_ptr<FileChannel>& found = channels_[static_cast<std::uint8_t>(number)];
    if (!found) raise_error(ErrorNumber::bad_file_name_or_number);
    FileChannel& channel = *found;
    const bool was_synced = channel.pointer_synced;
    // Cleared before the seek and the transfer and set again only by advance, so after a refusal
    // the next transfer on a disk file seeks anew.
    channel.pointer_synced = false;
    if (channel.is_device) return channel;
    // Positions count from 1, offsets from 0. After 4 bytes at position 4 the channel stands at
    // offset 7, so a transfer at position 8 goes on without a seek.
    const std::int32_t offset = position - 1;
    // A transfer that goes on where the last one ended needs no seek.
    if (was_synced && offset == channel.position) return channel;
    channel.position = offset;
    const Reason reason = files_.seek(channel.handle, offset);
    if (reason != Reason::ok) raise_error(channel_error(ChannelRequest::seek, reason));
    return channel;
}

void ChannelTable::advance(FileChannel& channel, std::size_t moved) {
    // Summed in 64 bits so that an end beyond the 32-bit range is seen before narrowing; the raise
    // then leaves the position as it was and the pointer marked as not synced.
    const std::int64_t end = std::int64_t{channel.position} + static_cast<std::int64_t>(moved);
    if (end > std::numeric_limits<std::int32_t>::max()) raise_error(ErrorNumber::bad_record_number);
    channel.position = static_cast<std::int32_t>(end);
    channel.pointer_synced = true;
}

[[gnu::noinline]]
void ChannelTable::put_at(std::int16_t number, std::int32_t position, std::span<const std::uint8_t> bytes) {
    ZARVELL_MARK_CALL();
    FileChannel& channel = channel_for_transfer(number, position);
    const platform::IoResult written = files_.write(channel.handle, bytes);
    if (written.reason != Reason::ok) raise_error(channel_error(transfer_request(channel), written.reason));
    const std::size_t moved = std::min(written.count, bytes.size());
    // The bytes that did go out are counted before a short write raises, so the position takes
    // them in.
    advance(channel, moved);
    if (moved < bytes.size()) raise_error(channel.is_device ? ErrorNumber::device_io_error : ErrorNumber::disk_full);
}

[[gnu::noinline]]
void ChannelTable::get_at(std::int16_t number, std::int32_t position, std::span<std::uint8_t> bytes) {
    ZARVELL_MARK_CALL();
    FileChannel& channel = channel_for_transfer(number, position);
    const platform::IoResult read = files_.read(channel.handle, bytes);
    if (read.reason != Reason::ok) raise_error(channel_error(transfer_request(channel), read.reason));
    const std::size_t moved = std::min(read.count, bytes.size());
    advance(channel, moved);
    // What lies past the end of the file reads as zero bytes.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(moved), bytes.end(), std::uint8_t{0});
}

[[gnu::noinline]]
void ChannelTable::close_channels(std::span<const std::int16_t> numbers) {
    ZARVELL_MARK_CALL();
    if (numbers.empty()) {
        close_all_channels();
        return;
    }
    for (const std::int16_t number : numbers) {
        const auto slot = static_cast<std::uint8_t>(number);
        // Numbers without an open channel are passed over, so a number listed twice is closed at
        // its first mention and skipped at the second.
        if (channels_[slot]) close_channel(slot);
    }
}

void ChannelTable::close_all_channels() {
    for (std::size_t slot = 0; slot < channels_.size(); ++slot)
        if (channels_[slot]) close_channel(static_cast<std::uint8_t>(slot));
}

void ChannelTable::close_channel(std::uint8_t number) {
    // The record goes first, so a refused close still leaves the number free.
    const std::unique_ptr<FileChannel> channel = std::move(channels_[number]);
    // The moved-out record lives to the end of the method, so its handle and device flag can still
    // be used here and for the error.
    const Reason reason = files_.close(channel->handle);
    if (reason != Reason::ok) raise_error(channel_error(transfer_request(*channel), reason));
}

const FileChannel* ChannelTable::find(std::uint8_t number) const { return channels_[number].get(); }

int ChannelTable::open_count() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                          [](const std::unique_ptr<FileChannel>& c) { return c != nullptr; }));
}

}  // namespace zarvell
