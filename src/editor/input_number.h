#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "editor/line_editor.h"

namespace zarvell {

struct InputRequest {
    std::string_view prompt;  // a constant text, so a request needs no memory of its own
    bool no_question_mark = false;
    bool stay_on_line = false;
    // A further test of the values of a line that reads well; a line it
    // refuses is answered as any refused line. Empty: every value is taken.
    std::function<bool(std::span<const float>)> acceptable;
};

// Asks for one line of numbers, one per Single target, separated by commas,
// until a line is accepted; only then are the targets stored.
void input_number(Console& console, LineEditor& editor, const InputRequest& request,
                  std::span<float* const> targets);

}  // namespace zarvell
