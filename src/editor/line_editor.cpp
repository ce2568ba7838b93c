#include "editor/line_editor.h"

#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

constexpr int TAB_STOP = 8;
constexpr KeyMeaning BREAK{KeyAction::brk, true};
constexpr KeyMeaning NO_KEY{KeyAction::nothing, false};

// The console's flushes are the editor's while a line is edited; released
// whichever way the line ends, so that the next console write hands over
// what is left (the program's end writes its text next).
class FlushesHeld {
public:
    explicit FlushesHeld(Console& console) : console_(console) { console_.hold_flushes(true); }
    ~FlushesHeld() { console_.hold_flushes(false); }
    FlushesHeld(const FlushesHeld&) = delete;
    FlushesHeld& operator=(const FlushesHeld&) = delete;

private:
    Console& console_;
};

}  // namespace

LineEditor::LineEditor(Console& console, platform::Keyboard& keyboard, platform::Streams& streams)
    : console_(console), keyboard_(keyboard), streams_(streams),
      input_redirected_(!streams.stdin_is_console()), screen_(console) {}

std::string LineEditor::edit_line(bool ends_line) {
    const FlushesHeld held(console_);
    line_.start();
    screen_.start(input_redirected_ && console_.output_redirected());
    for (;;) {
        // Keys typed faster than they are shown gather; they are applied as
        // one group once the keyboard has caught up. Redirected input has no
        // test for a waiting byte, so any read may wait.
        const bool key_waiting = !input_redirected_ && keyboard_.key_waiting();
        if (!input_redirected_ && !key_waiting) apply_pending();
        const Input input = read_input(!key_waiting);
        if (input.meaning.action == KeyAction::type) {
            if (line_.pending_full()) apply_pending();
            line_.add_pending(input.code);
            continue;
        }
        apply_pending();
        if (input.meaning.ends_insert) line_.set_insert_mode(false);
        if (act(input.meaning.action)) {
            std::string line = finish_line(ends_line);
            console_.flush();
            return line;
        }
    }
}

LineEditor::Input LineEditor::read_input(bool may_wait) {
    screen_.show_mark(line_.insert_mode());
    // All that the last key changed goes out in one write, the mark with it,
    // before the wait; while keys wait, once per group they typed.
    if (may_wait || group_unflushed_) console_.flush();
    group_unflushed_ = false;
    const Input input = input_redirected_ ? read_from_stdin() : read_from_keyboard();
    screen_.hide_mark();
    return input;
}

LineEditor::Input LineEditor::read_from_keyboard() {
    const platform::KeyRead read = keyboard_.read_key();
    switch (read.status) {
        case platform::KeyStatus::key: return {meaning_of_key(read.key), read.key.code};
        case platform::KeyStatus::brk: return {BREAK};
        case platform::KeyStatus::screen_changed:
            screen_.follow_screen_change(line_);
            return {NO_KEY};
        case platform::KeyStatus::gone: break;
    }
    screen_.hide_mark();
    throw KeyboardGone{};
}

LineEditor::Input LineEditor::read_from_stdin() {
    const platform::ByteRead read = streams_.read_stdin_byte();
    switch (read.status) {
        case platform::ByteStatus::byte: return {meaning_of_character(read.byte), read.byte};
        case platform::ByteStatus::brk: return {BREAK};
        case platform::ByteStatus::end: break;
    }
    // The bytes read for this line are lost with it.
    screen_.hide_mark();
    raise_error(ErrorNumber::input_past_end_of_file);
}

void LineEditor::apply_pending() {
    if (line_.has_pending()) apply_group(line_.take_pending());
}

void LineEditor::apply_group(std::string_view group) {
    const std::optional<TextChange> change = line_.apply_group(group);
    if (!change) console_.bell();
    else screen_.show_change(line_, *change);
    group_unflushed_ = true;
}

void LineEditor::show(const std::optional<TextChange>& change) {
    if (change) screen_.show_change(line_, *change);
}

bool LineEditor::act(KeyAction action) {
    switch (action) {
        case KeyAction::enter: return true;
        case KeyAction::brk: break_line();
        case KeyAction::left:
            if (line_.step_left()) screen_.follow(line_);
            break;
        case KeyAction::right: move_right(); break;
        case KeyAction::home: jump_to(0); break;
        case KeyAction::end: jump_to(line_.length()); break;
        case KeyAction::word_left: step_to(line_.word_start_before()); break;
        case KeyAction::word_right: step_to(line_.word_start_after()); break;
        case KeyAction::delete_to_end: show(line_.delete_to_end()); break;
        case KeyAction::erase_line: show(line_.erase()); break;
        case KeyAction::backspace: show(line_.backspace()); break;
        case KeyAction::delete_char: show(line_.delete_under_cursor()); break;
        case KeyAction::tab:
            apply_group(std::string(static_cast<std::size_t>(TAB_STOP - line_.cursor() % TAB_STOP), ' '));
            break;
        case KeyAction::switch_insert: line_.set_insert_mode(!line_.insert_mode()); break;
        case KeyAction::switch_key_line: switch_key_line(); break;
        case KeyAction::bell: console_.bell(); break;
        case KeyAction::type:  // typed keys never come here
        case KeyAction::function_key:
        case KeyAction::nothing: break;
    }
    return false;
}

void LineEditor::move_right() {
    // Behind the last character, Right types a blank.
    if (line_.step_right()) screen_.follow(line_);
    else apply_group(" ");
}

void LineEditor::jump_to(int position) {
    line_.set_cursor(position);
    screen_.follow(line_);
}

void LineEditor::step_to(int position) {
    // One place at a time, so the screen follows each step as it follows
    // Left and Right.
    while (line_.cursor() != position) {
        line_.set_cursor(line_.cursor() + (position < line_.cursor() ? -1 : 1));
        screen_.follow(line_);
    }
}

void LineEditor::switch_key_line() {
    key_line_shown_ = !key_line_shown_;
    screen_.show_key_line(key_line_shown_);
}

std::string LineEditor::finish_line(bool ends_line) {
    line_.set_insert_mode(false);
    const int row = console_.cursor_row();
    const int column = console_.cursor_column();
    const bool ended = screen_.write_out(line_, !input_redirected_, ends_line);
    // The line end that follows advances from the row where Enter was pressed.
    if (!screen_.quiet() && !ended) console_.move_cursor(row, column);
    return line_.text();
}

void LineEditor::break_line() {
    screen_.write_out(line_, !input_redirected_, false);
    throw BreakKey{};
}

}  // namespace zarvell
