#pragma once
#include <cstdint>
#include <string_view>

#include "runtime/error_number.h"

namespace zarvell {

// Message classes: the run-time errors, and the fixed texts of reports,
// prompts and start-up failures.
constexpr std::uint8_t RUN_TIME_ERRORS = 0x10;
constexpr std::uint8_t REPORT_TEXTS = 0x80;
constexpr std::uint8_t STACK_TEXTS = 0x90;
constexpr std::uint8_t START_UP_TEXTS = 0x98;
constexpr std::uint8_t START_UP_REPORTS = 0x9A;
// A report of a class below this one says where the error arose as " in
// module ..."; from here to START_UP_TEXTS as "module ..." alone.
constexpr std::uint8_t LOCATED_IN_BELOW = 0x94;

// Numbers of the texts of class REPORT_TEXTS.
constexpr std::uint8_t TEXT_REDO_FROM_START = 0;
constexpr std::uint8_t TEXT_HIT_ANY_KEY = 7;
constexpr std::uint8_t TEXT_IN = 8;
constexpr std::uint8_t TEXT_MODULE = 11;
constexpr std::uint8_t TEXT_AT_ADDRESS = 12;
constexpr std::uint8_t TEXT_BREAK = 13;

// Numbers of the texts of class START_UP_TEXTS.
constexpr std::uint8_t START_UP_OUT_OF_MEMORY = 2;

// The text of a class and number; "Unprintable error" where there is none.
// A plain number (class 0) is looked up as a run-time error.
std::string_view message_text(std::uint8_t message_class, std::uint8_t number);
std::string_view error_message(ErrorNumber number);

}  // namespace zarvell
