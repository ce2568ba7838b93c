/*
 * Asks for a line again and again until it converts into one number per target, separated by
 * commas, and the request's own check, if there is one, agrees. Each round converts into a
 * separate list, and the targets are written only after the whole line has passed, so a refused
 * line leaves them untouched. A break key, or an error other than overflow and type mismatch,
 * leaves the loop as an exception.
 */
#include "editor/input_number.h"

#include <optional>
#include <vector>

#include "numbers/scan_number.h"
#include "runtime/code_site.h"
#include "runtime/line_break.h"
#include "runtime/message_table.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

constexpr int END_OF_TEXT = -1;

// Errors that number entry takes itself while it converts a field.
bool taken_by_number_entry(ErrorNumber number) {
    return number == ErrorNumber::overflow || number == ErrorNumber::type_mismatch;
}

// After a refusal `values` may still hold the fields converted before it, so it counts only when
// `accepted` is true.
struct LineOutcome {
    bool accepted = false;
    std::optional<ErrorNumber> error;  // the conversion error that refused the line, if any
    std::vector<float> values;
};

LineOutcome convert_line(const std::string& line, std::size_t target_count) {
    LineOutcome outcome;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < target_count; ++i) {
        ScanResult scanned;
        try {
            scanned = scan_number(line, pos);
            outcome.values.push_back(store_single(scanned.field));
        } catch (const RunTimeError& e) {
            if (!taken_by_number_entry(e.number())) throw;
            outcome.error = e.number();
            return outcome;
        }
        const bool last = i + 1 == target_count;
        const int wanted = last ? END_OF_TEXT : ',';
        // For two targets "1,2" passes, while "1" and "1,2,3" are refused here with no error set,
        // so the player sees only the redo text.
        if (scanned.next_char != wanted) return outcome;
        pos = scanned.next_pos + 1;
    }
    outcome.accepted = true;
    return outcome;
}

void put_chars(Console& console, std::string_view text) {
    for (const char c : text) console.put_char(static_cast<std::uint8_t>(c));
}

}  // namespace

[[gnu::noinline]]
void input_number(Console& console, LineEditor& editor, const InputRequest& request,
                  std::span<float* const> targets) {
    ZARVELL_MARK_CALL();
    for (;;) {
        console.put_text(request.prompt);
        if (!request.no_question_mark) {
            console.put_char('?');
            console.put_char(' ');
        }
        // The typing shown on the screen ends its line there too, in the
        // editor, before the line goes to a redirected output.
        const std::string line = editor.edit_line(!request.stay_on_line);
        if (!request.stay_on_line) console.end_line();
        LineOutcome outcome = convert_line(line, targets.size());
        // The request's check runs second because it needs the complete list; its refusal also
        // carries no error.
        if (outcome.accepted && (!request.acceptable || request.acceptable(outcome.values))) {
            for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = outcome.values[i];
            return;
        }
        if (outcome.error) {
            console.end_line();
            put_chars(console, error_message(*outcome.error));
        }
        console.end_line();
        put_chars(console, message_text(REPORT_TEXTS, TEXT_REDO_FROM_START));
        console.end_line();
    }
}

}  // namespace zarvell
