#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zarvell {

constexpr std::uint8_t TICKET_CHANNEL = 1;
constexpr std::uint16_t BINARY_MODE = 0x20;

struct FileChannel {
    std::uint8_t number = 0;
    platform::FileHandle handle = -1;
    std::int32_t position = 0;
    bool pointer_synced = false;
    bool is_device = false;
    std::uint16_t record_length = 1;
    std::string resolved_name;
};

// The numbered open files. Every failure raises its error number.
class ChannelTable {
public:
    explicit ChannelTable(platform::FileSystem& files) : files_(files) {}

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
    platform::FileSystem& files_;
    std::array<std::unique_ptr<FileChannel>, 256> channels_{};
};

}  // namespace zarvell
