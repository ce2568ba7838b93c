#pragma once
#include <ostream>

#include "runtime/error_number.h"
#include "runtime/message_table.h"

namespace zarvell {

// Shows an error number in a failed check as its number and message.
inline void PrintTo(ErrorNumber number, std::ostream* os) {
    *os << static_cast<int>(number_of(number)) << " \"" << error_message(number) << '"';
}

}  // namespace zarvell
