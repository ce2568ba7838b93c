// What the game does to the screen it finds: it draws in the default colours
// whatever the shell left set, and leaves every cell it does not write as it
// was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_screen.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";

// Lines r1 .. r<count>, each ended, as a shell leaves them.
std::string numbered_lines(int count) {
    std::string lines;
    for (int r = 1; r <= count; ++r) lines += "r" + std::to_string(r) + "\r\n";
    return lines;
}

TEST(ScreenAsFound, TextAndBlankRowsAreInTheDefaultColoursWhateverTheShellLeftSet) {
    PtyScreen::Options options;
    // A red background left on, the cursor on the bottom row: the game
    // scrolls before its first line, and blanks each new row it scrolls in.
    options.before = numbered_lines(24) + "\x1b[41m";
    PtyScreen screen(options);
    ASSERT_TRUE(screen.wait_for_text(ASK));
    screen.send("\x14");  // Ctrl-T: the key line, in reverse video
    ASSERT_TRUE(screen.wait_until([&] { return screen.row(25).rfind("1", 0) == 0; }));
    EXPECT_EQ(screen.row(22), "zarvell");
    for (int r = 21; r <= 24; ++r) {
        for (int c = 1; c <= 80; ++c) EXPECT_TRUE(screen.default_colours_at(r, c)) << r << "," << c;
    }
    EXPECT_TRUE(screen.default_colours_at(25, 1));
    EXPECT_TRUE(screen.reverse_at(25, 2));
    EXPECT_FALSE(screen.reverse_at(25, 8));
    screen.send("\x03");
    ASSERT_TRUE(screen.wait_for_text("Hit any key") && screen.wait_until_idle());
    screen.send("k");
    EXPECT_EQ(screen.wait_exit(), 0);
}

// A screen full of text, every row different, and what becomes of it as the
// game writes and scrolls: the cells it does not write stay as they were.
class ScreenModel {
public:
    ScreenModel() {
        for (int r = 1; r <= ROWS; ++r) {
            std::string row;
            for (int c = 1; c <= COLUMNS; ++c) row += static_cast<char>('A' + (r * 7 + c) % 26);
            rows_.push_back(row);
        }
    }

    // The bytes that draw it, the cursor left at (row, column).
    std::string drawing(int row, int column) const {
        std::string bytes;
        for (int r = 1; r <= ROWS; ++r) bytes += "\x1b[" + std::to_string(r) + ";1H" + rows_[r - 1];
        return bytes + "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    }

    // The text area (rows 1 to 24) up by one row.
    void scroll() {
        rows_.erase(rows_.begin());
        rows_.insert(rows_.begin() + (ROWS - 2), std::string(COLUMNS, ' '));
    }

    void write(int row, int column, const std::string& text) { rows_[row - 1].replace(column - 1, text.size(), text); }

    std::string row(int r) const {
        std::string s = rows_[r - 1];
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    static constexpr int ROWS = 25;
    static constexpr int COLUMNS = 80;

private:
    std::vector<std::string> rows_;
};

// The game's first three lines from a start at (row, column), as the console
// places them.
void write_first_lines(ScreenModel& screen, int row, int column) {
    const std::string lines[] = {"zarvell", "money: $ 5000 ", "enter amount of tickets? "};
    if (row == ScreenModel::ROWS) {
        screen.scroll();
        --row;
    }
    for (const std::string& line : lines) {
        if (column - 1 + static_cast<int>(line.size()) > ScreenModel::COLUMNS && column > 1) {
            // The item would not fit: a line end first.
            if (row == ScreenModel::ROWS - 1) screen.scroll();
            else ++row;
            column = 1;
        }
        screen.write(row, column, line);
        if (&line == &lines[2]) break;
        if (row == ScreenModel::ROWS - 1) screen.scroll();
        else ++row;
        column = 1;
    }
}

TEST(ScreenAsFound, TheStartLeavesEveryCellItDoesNotWriteAsItWas) {
    const struct {
        int row, column;
    } starts[] = {{25, 1}, {25, 40}, {25, 80}, {12, 1}, {12, 40}, {12, 80}, {1, 79}};
    for (const auto& start : starts) {
        ScreenModel expected;
        PtyScreen::Options options;
        options.before = expected.drawing(start.row, start.column);
        PtyScreen screen(options);
        // All the start writes is there once the game waits for a key.
        ASSERT_TRUE(screen.wait_for_text(ASK) && screen.wait_until_idle())
            << start.row << "," << start.column << "\n" << screen.screen_text();
        write_first_lines(expected, start.row, start.column);
        for (int r = 1; r <= ScreenModel::ROWS; ++r)
            EXPECT_EQ(screen.row(r), expected.row(r)) << "row " << r << " after a start at " << start.row << ","
                                                       << start.column;
    }
}

}  // namespace
}  // namespace zarvell
