#pragma once
#include <string>

#include "console/console.h"
#include "editor/line_buffer.h"

namespace zarvell {

// Keeps the screen in step with the line being edited. The line starts where
// the console's cursor stood; the console's cursor is always at the place of
// some position of the text (`at_`), and every move is made relative to it:
// back by stepping left (column 1 goes to column W of the row above), forward
// by writing the characters again. So the line wraps and scrolls the text
// area like any output and stays right when the area scrolls under it.
// When `quiet` (standard input and output both redirected) nothing is done.
// Nothing here flushes the display: the editor does, once per key.
class LineScreen {
public:
    explicit LineScreen(Console& console) : console_(console) {}

    // A new line at the console's cursor; the cursor mark is hidden.
    void start(bool quiet);

    // After an edit: rewrites the text from the first changed position (only
    // the changed characters when the rest kept its place), blanks what it
    // lost, and brings the cursor back to the buffer's cursor.
    void show_change(const LineBuffer& line, const TextChange& change);
    // After a cursor move: brings the console's cursor to the buffer's cursor.
    void follow(const LineBuffer& line);

    // The cursor mark, shown only while a key is awaited.
    void show_mark(bool insert_mode);
    void hide_mark();

    void show_key_line(bool shown);
    // After the screen changed under the editor (a resize, a stop): the
    // line drawn again, where the text moved or, after a stop, from the
    // console's new place on.
    void follow_screen_change(const LineBuffer& line);

    // Writes the text once more through the console's normal output, so that
    // a redirected standard output receives the line: all of it when
    // redirected, otherwise from the cursor on, which leaves the screen as it
    // is and the cursor behind the text. With the output redirected the
    // screen's echo is finished first, its cursor behind the text and, where
    // the line ends (`ends_line`), on the next row, and shown: a program that
    // writes the output to this terminal too (`| tee`) writes it below the
    // echo. True when the screen's line was ended so.
    bool write_out(const LineBuffer& line, bool keyboard_input, bool ends_line);

    bool quiet() const { return quiet_; }

private:
    void go_to(const std::string& text, int position);
    void move_back(int places);
    void leave_full_row(const std::string& text, int position);
    void write(const std::string& text, int from, int to);

    Console& console_;
    bool quiet_ = false;
    int at_ = 0;
};

}  // namespace zarvell
