#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zarvell {

constexpr std::uint16_t BINARY_MODE = 0x20;
// The record length of an open that names none.
constexpr std::int16_t NO_RECORD_LENGTH = -1;

struct FileChannel {
    std::uint8_t number = 0;
    platform::FileHandle handle = -1;
    std::int32_t position = 0;     // 0-based offset of the next transfer
    bool pointer_synced = false;   // the system's file pointer stands at `position`
    bool is_device = false;
    std::string resolved_name;
};

// Makes the record of a channel being opened; throws std::bad_alloc when
// there is no room for it.
using ChannelRecordMaker = std::unique_ptr<FileChannel> (*)();
std::unique_ptr<FileChannel> make_channel_record();

// The numbered open files, with binary access by 1-based byte position. No
// buffer of its own: every transfer is one request. Every failure raises its
// error number and does not return.
class ChannelTable {
public:
    explicit ChannelTable(platform::FileSystem& files, ChannelRecordMaker make_record = &make_channel_record)
        : files_(files), make_record_(make_record) {}

    void open_channel(std::string_view name, std::int16_t number, std::int16_t record_length,
                      std::uint16_t mode);
    void put_at(std::int16_t number, std::int32_t position, std::span<const std::uint8_t> bytes);
    void get_at(std::int16_t number, std::int32_t position, std::span<std::uint8_t> bytes);
    // Closes the listed channels; an empty list closes every channel.
    void close_channels(std::span<const std::int16_t> numbers);
    void close_all_channels();

    // The open channel with this number, or null.
    const FileChannel* find(std::uint8_t number) const;
    int open_count() const;

private:
    platform::FileHandle open_file(const std::string& path);
    void create_missing(const std::string& path);
    void open_record(std::uint8_t number, platform::FileHandle handle, std::string path);
    // The open channel a transfer names, its pointer moved to the offset.
    FileChannel& channel_for_transfer(std::int16_t number, std::int32_t position);
    // Counts a finished transfer into the channel's position.
    void advance(FileChannel& channel, std::size_t moved);
    void close_channel(std::uint8_t number);

    platform::FileSystem& files_;
    ChannelRecordMaker make_record_;
    std::array<std::unique_ptr<FileChannel>, 256> channels_{};
};

}  // namespace zarvell
