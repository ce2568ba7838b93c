/*
 * Holds the line as plain text plus a cursor that stays between 0 and the length, the latter
 * meaning behind the last character. Edits return the change measured against the old text, for
 * the caller to redraw from; typed characters wait in a separate pending string until taken and
 * applied.
 */
#include "editor/line_buffer.h"

#include <algorithm>

namespace zarvell {

namespace {

// Letters and digits make words; every other character separates them.
bool is_word_character(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

}  // namespace

void LineBuffer::start() {
    text_.clear();
    // Room for the longest line apply_group allows, so edits need not reallocate.
    text_.reserve(MAX_LINE);
    cursor_ = 0;
    insert_mode_ = false;
    pending_.clear();
}

std::string LineBuffer::take_pending() {
    std::string group;
    group.swap(pending_);
    return group;
}

std::optional<TextChange> LineBuffer::apply_group(std::string_view group) {
    const std::size_t at = static_cast<std::size_t>(cursor_);
    // Overwriting lengthens the text only past its end: 5 characters at cursor 8 of a 10-character
    // text give 13, while inserting them gives 15.
    const std::size_t new_length =
        insert_mode_ ? text_.size() + group.size() : std::max(text_.size(), at + group.size());
    if (new_length > static_cast<std::size_t>(MAX_LINE)) return std::nullopt;
    const int end = insert_mode_ ? -1 : cursor_ + static_cast<int>(group.size());
    // Built before the edit, since it needs the old cursor and length.
    const TextChange change{cursor_, length(), end};
    if (insert_mode_) text_.insert(at, group);
    else text_.replace(at, std::min(group.size(), text_.size() - at), group);
    cursor_ += static_cast<int>(group.size());
    return change;
}

// The range must lie inside the text. The cursor is left alone, so callers place it themselves.
TextChange LineBuffer::cut(int from, int count) {
    const TextChange change{from, length()};
    text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    return change;
}

std::optional<TextChange> LineBuffer::backspace() {
    if (text_.empty()) return std::nullopt;
    // At the start the character under the cursor goes instead.
    if (cursor_ == 0) return cut(0, 1);
    // Moved first, so the cut starts at the new cursor and takes the character that was before it.
    --cursor_;
    return cut(cursor_, 1);
}

std::optional<TextChange> LineBuffer::delete_under_cursor() {
    if (cursor_ == length()) return std::nullopt;
    return cut(cursor_, 1);
}

std::optional<TextChange> LineBuffer::delete_to_end() {
    if (cursor_ == length()) return std::nullopt;
    return cut(cursor_, length() - cursor_);
}

std::optional<TextChange> LineBuffer::erase() {
    cursor_ = 0;
    if (text_.empty()) return std::nullopt;
    return cut(0, length());
}

bool LineBuffer::step_left() {
    if (cursor_ == 0) return false;
    --cursor_;
    return true;
}

bool LineBuffer::step_right() {
    if (cursor_ == length()) return false;
    ++cursor_;
    return true;
}

void LineBuffer::set_cursor(int position) { cursor_ = std::clamp(position, 0, length()); }

bool LineBuffer::is_word_at(int position) const {
    return is_word_character(text_[static_cast<std::size_t>(position)]);
}

// Separators before the cursor are skipped first, then the word. In "AB, CD" cursor 5 gives 4, and
// cursor 4 gives 0.
int LineBuffer::word_start_before() const {
    int p = cursor_;
    while (p > 0 && !is_word_at(p - 1)) --p;
    while (p > 0 && is_word_at(p - 1)) --p;
    return p;
}

// Leaves the current word, then the separators: in "AB, CD" cursor 0 gives 4, and cursor 4 gives
// 6, the end.
int LineBuffer::word_start_after() const {
    int p = cursor_;
    while (p < length() && is_word_at(p)) ++p;
    while (p < length() && !is_word_at(p)) ++p;
    return p;
}

}  // namespace zarvell
