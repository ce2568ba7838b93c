#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvell {

constexpr int MAX_LINE = 255;
constexpr int TYPE_AHEAD_GROUP = 16;

// What an edit did to the text, so that the screen can rewrite from the
// first changed position and blank what the text lost.
struct TextChange {
    int first = 0;
    int old_length = 0;
    // Where the changed characters end when the text behind them stayed in
    // its place (an overwrite): only they need writing again. -1: the text
    // from `first` on moved.
    int end = -1;
};

// The line being edited: the text, the cursor in it, the insert mode, and the
// characters typed ahead that have not been applied yet. Knows nothing of the
// screen.
class LineBuffer {
public:
    // Empty text, cursor 0, overwrite mode, nothing pending.
    void start();

    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    int cursor() const { return cursor_; }
    bool insert_mode() const { return insert_mode_; }
    void set_insert_mode(bool on) { insert_mode_ = on; }

    bool pending_full() const { return pending_.size() >= static_cast<std::size_t>(TYPE_AHEAD_GROUP); }
    bool has_pending() const { return !pending_.empty(); }
    void add_pending(std::uint8_t c) { pending_.push_back(static_cast<char>(c)); }
    // Hands the pending characters over and empties them.
    std::string take_pending();

    // Applies a group of characters at the cursor, inserted or overwriting;
    // the cursor ends behind it. Refused whole (nullopt, nothing changed) when
    // the text would pass MAX_LINE.
    std::optional<TextChange> apply_group(std::string_view group);

    // The deleting keys; nullopt when there was nothing to delete.
    std::optional<TextChange> backspace();
    std::optional<TextChange> delete_under_cursor();
    std::optional<TextChange> delete_to_end();
    std::optional<TextChange> erase();

    // Cursor moves inside the text; false when the cursor is already at the edge.
    bool step_left();
    bool step_right();
    void set_cursor(int position);

    // Where the word moves end: the start of this or the previous word, and
    // the start of the next word (or the ends of the text).
    int word_start_before() const;
    int word_start_after() const;

private:
    bool is_word_at(int position) const;
    TextChange cut(int from, int count);

    std::string text_;
    int cursor_ = 0;
    bool insert_mode_ = false;
    std::string pending_;
};

}  // namespace zarvell
