/*
 * Turns the run-time errors of channel operations into values a test can compare, instead of
 * exceptions that would end it. Each call goes through one wrapper and gives back the error
 * number, or nothing when the operation succeeded.
 */
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "files/channel_table.h"
#include "game/ticket_file.h"
#include "runtime/run_time_error.h"
#include "support/error_number_printer.h"

namespace zarvell::testing {

// The error number an action raised, if it raised one.
using Raised = std::optional<ErrorNumber>;
inline constexpr Raised NONE_RAISED{};

// Catches RunTimeError alone; another exception still reaches the test.
template <typename Action>
Raised error_of(Action&& action) {
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.number();
    }
    return NONE_RAISED;
}

// The channel operations as the game calls them, each giving its error number.
struct ChannelCalls {
    // Held by reference, so the table must outlive this object.
    ChannelTable& table;

    Raised open(std::string_view name = TICKET_FILE_NAME, std::int16_t number = TICKET_CHANNEL,
             std::int16_t record_length = NO_RECORD_LENGTH) {
        return error_of([&] { table.open_channel(name, number, record_length, TICKET_FILE_MODE); });
    }
    Raised put(std::int32_t position, float value, std::int16_t number = TICKET_CHANNEL) {
        const NumberBytes bytes = bytes_of_number(value);
        return error_of([&] { table.put_at(number, position, bytes); });
    }
    Raised get(std::int32_t position, float& value, std::int16_t number = TICKET_CHANNEL) {
        // The non-zero fill keeps bytes that a read left alone from passing for the number 0.
        // `value` is overwritten even when an error is returned.
        NumberBytes bytes{0xEE, 0xEE, 0xEE, 0xEE};
        const Raised error = error_of([&] { table.get_at(number, position, bytes); });
        value = number_of_bytes(bytes);
        return error;
    }
    Raised close(std::initializer_list<std::int16_t> numbers) {
        return error_of([&] { table.close_channels({numbers.begin(), numbers.size()}); });
    }
};

}  // namespace zarvell::testing
