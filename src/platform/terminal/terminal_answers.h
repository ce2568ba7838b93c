#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/display.h"

namespace zarvell::platform::terminal {

// The terminal's answers to the display's questions, found among the bytes
// that came in (keys may stand before and after them). Each answer may begin
// with the 7-bit form of its introducer (ESC [, ESC P) or the 8-bit one
// (CSI 0x9B, DCS 0x90; ST 0x9C), which some terminals send; an 8-bit one
// right after a byte above ASCII is part of a typed UTF-8 character instead.
// `at` and `end` delimit the answer's bytes.

// CSI row ; column R.
struct PositionAnswer {
    std::size_t at;
    std::size_t end;
    CellPosition position;
};
std::optional<PositionAnswer> find_position_answer(std::string_view bytes);

// The terminal's kind: CSI > Pp ; Pv ; Pc c, the secondary attributes asked
// for; or CSI ? Ps ; ... c, the primary ones, which some terminals give
// instead and which tell no kind.
struct KindAnswer {
    std::size_t at;
    std::size_t end;
    std::optional<int> kind;
};
std::optional<KindAnswer> find_kind_answer(std::string_view bytes);

// The cursor's shape: DCS flag $ r body ST, where a body "Ps SP q" is the
// shape. The flag is not trusted: older xterms swapped its two values.
struct ShapeAnswer {
    std::size_t at;
    std::size_t end;
    std::optional<int> shape;
};
std::optional<ShapeAnswer> find_shape_answer(std::string_view bytes);

// Where an answer that has begun but not ended stands at the end of the
// bytes (a lone ESC counts), so that its rest, coming later, is known for
// what it is; npos where the bytes end with none. with_string: a device
// control string (the shape's answer) may be on its way too.
std::size_t begun_answer_at(std::string_view bytes, bool with_string);

}  // namespace zarvell::platform::terminal
