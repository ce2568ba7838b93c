#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const std::string ASK = "enter amount of tickets?";
const std::string PROMPT = "enter amount of tickets? ";
constexpr int LINE_COLUMN = 26;  // the typed line starts behind the prompt
constexpr int WIDTH = 80;
constexpr int ROWS = 25;
// In one row behind the prompt: columns 26 to 80.
constexpr int FIRST_ROW_ROOM = WIDTH - LINE_COLUMN + 1;
// libvterm's cursor shape of overwrite mode.
constexpr int UNDERLINE = 2;
// The terminal's cursor is shown again only when the editor awaits a key.
const std::string SHOW_CURSOR = "\x1b[?25h";

// Keys as terminals send them.
namespace keys {
const std::string LEFT = "\x1b[D";
const std::string RIGHT = "\x1b[C";
const std::string HOME = "\x1b[H";
const std::string END = "\x1b[F";
const std::string INS = "\x1b[2~";
const std::string DEL = "\x1b[3~";
const std::string BACKSPACE = "\x7f";  // the terminal's erase character
const std::string ENTER = "\r";
const std::string CTRL_T = "\x14";
}  // namespace keys

// The first `n` characters of a text long enough for every test, all
// letters and digits so that each run of them in the output is easy to find.
std::string typed(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[i % 62];
    return s;
}

PtyScreen::Options with_fixed_clock() {
    // A clock that moves on by 3 hundredths a reading: tickets that win nothing.
    PtyScreen::Options options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env = {"ZARVELL_TEST_CLOCK=15:00:00.00+3"};
    return options;
}

// The game at its first question on an emulated terminal, its line editor
// driven key by key.
class Editor {
public:
    explicit Editor(PtyScreen::Options options = {}) : screen(options) {}

    // The question is written and the editor awaits the first key.
    bool ready() { return screen.wait_for_text(ASK, milliseconds(10000)) && started(); }

    // The editor has shown its cursor for the first time. Keys sent before
    // that may reach the terminal before the game has taken it over, and be
    // echoed.
    bool started() {
        return screen.wait_until(
            [&] { return screen.raw_output().find(SHOW_CURSOR) != std::string::npos && screen.cursor_visible(); },
            milliseconds(10000));
    }

    // Sends the bytes of one key and returns once the editor has acted on it
    // and awaits the next: the game has read them and waits for input again
    // (a key that changes nothing writes nothing to tell it by).
    bool press(const std::string& bytes) {
        if (!awaiting()) return false;
        const long before = screen.bytes_read();
        screen.send(bytes);
        return screen.wait_until_read(before, bytes.size()) && screen.cursor_visible();
    }

    // Types the characters one key at a time.
    bool type(const std::string& chars) {
        for (const char c : chars) {
            if (!press(std::string(1, c))) return false;
        }
        return true;
    }

    // Sends many keys in one write and waits until the editor shows its
    // cursor at (row, column), where the last of them leaves it.
    bool paste(const std::string& bytes, int row, int column) {
        if (!awaiting()) return false;
        screen.send(bytes);
        return screen.wait_until(
            [&] { return screen.cursor_visible() && screen.cursor_row() == row && screen.cursor_column() == column; });
    }

    bool awaiting() { return screen.wait_until([&] { return screen.cursor_visible(); }); }

    // The text typed behind the prompt on the question's row.
    std::string line(int row = 3) const {
        const std::string r = screen.row(row);
        if (r == ASK) return "";  // trailing blanks are not kept
        return r.rfind(PROMPT, 0) == 0 ? r.substr(PROMPT.size()) : "(no prompt) " + r;
    }

    PtyScreen screen;
};

#define EXPECT_CURSOR(editor, r, c)                                                       \
    EXPECT_TRUE((editor).screen.cursor_row() == (r) && (editor).screen.cursor_column() == (c)) \
        << "cursor at " << (editor).screen.cursor_row() << "," << (editor).screen.cursor_column() \
        << ", wanted " << (r) << "," << (c)

struct KeyStep {
    const char* what;
    std::string bytes;
    std::string line;  // the text behind the prompt afterwards
    int column;        // the cursor's column on row 3 afterwards
    int shape;
};

void run_steps(Editor& e, const std::vector<KeyStep>& steps) {
    for (const KeyStep& k : steps) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(e.press(k.bytes));
        EXPECT_EQ(e.line(), k.line);
        EXPECT_CURSOR(e, 3, k.column);
        EXPECT_TRUE(e.screen.cursor_visible());
        EXPECT_EQ(e.screen.cursor_shape(), k.shape);
    }
}

TEST(EditorScreen, TheTerminalsCursorFollowsEveryMoveInEachTerminalsForm) {
    Editor e;
    ASSERT_TRUE(e.ready());
    EXPECT_CURSOR(e, 3, LINE_COLUMN);
    EXPECT_EQ(e.screen.cursor_shape(), UNDERLINE);
    const std::string text = "abc.def";
    const int end = LINE_COLUMN + 7;
    std::vector<KeyStep> steps;
    for (std::size_t i = 0; i < text.size(); ++i) {
        steps.push_back({"typing", text.substr(i, 1), text.substr(0, i + 1), LINE_COLUMN + static_cast<int>(i) + 1,
                         UNDERLINE});
    }
    const std::vector<KeyStep> moves = {
        {"Left", keys::LEFT, text, end - 1, UNDERLINE},
        {"Left, application mode", "\x1bOD", text, end - 2, UNDERLINE},
        {"Home", keys::HOME, text, LINE_COLUMN, UNDERLINE},
        {"Left at the start", keys::LEFT, text, LINE_COLUMN, UNDERLINE},
        {"Right", keys::RIGHT, text, LINE_COLUMN + 1, UNDERLINE},
        {"Right, application mode", "\x1bOC", text, LINE_COLUMN + 2, UNDERLINE},
        {"End", keys::END, text, end, UNDERLINE},
        {"Home, VT220", "\x1b[1~", text, LINE_COLUMN, UNDERLINE},
        {"End, VT220", "\x1b[4~", text, end, UNDERLINE},
        {"Home, application mode", "\x1bOH", text, LINE_COLUMN, UNDERLINE},
        {"End, application mode", "\x1bOF", text, end, UNDERLINE},
        {"Home, rxvt", "\x1b[7~", text, LINE_COLUMN, UNDERLINE},
        {"End, rxvt", "\x1b[8~", text, end, UNDERLINE},
        {"Ctrl-Left", "\x1b[1;5D", text, LINE_COLUMN + 4, UNDERLINE},
        {"Ctrl-Left, rxvt", "\x1bOd", text, LINE_COLUMN, UNDERLINE},
        {"Ctrl-Right", "\x1b[1;5C", text, LINE_COLUMN + 4, UNDERLINE},
        {"Ctrl-]", "\x1d", text, LINE_COLUMN + 3, UNDERLINE},
        {"Ctrl-K", "\x0b", text, LINE_COLUMN, UNDERLINE},
        {"Ctrl-backslash", "\x1c", text, LINE_COLUMN + 1, UNDERLINE},
        {"Ctrl-N", "\x0e", text, end, UNDERLINE},
        // Behind the text Right types a blank, which the row shows as nothing.
        {"Right at the end", keys::RIGHT, text, end + 1, UNDERLINE},
        {"Left back", keys::LEFT, text, end, UNDERLINE},
    };
    steps.insert(steps.end(), moves.begin(), moves.end());
    run_steps(e, steps);
}

TEST(EditorScreen, ALongLineWrapsOntoTheNextRowAndBackspaceCrossesBack) {
    Editor e;
    ASSERT_TRUE(e.ready());
    const std::string text = typed(FIRST_ROW_ROOM);
    // A full row: the cursor shows at the start of the next row.
    ASSERT_TRUE(e.paste(text, 4, 1));
    EXPECT_EQ(e.line(), text);
    EXPECT_EQ(e.screen.row(4), "");
    ASSERT_TRUE(e.press(keys::BACKSPACE));
    EXPECT_CURSOR(e, 3, WIDTH);
    EXPECT_EQ(e.line(), text.substr(0, text.size() - 1));
    ASSERT_TRUE(e.type("XYZ"));
    EXPECT_EQ(e.line(), text.substr(0, text.size() - 1) + "X");
    EXPECT_EQ(e.screen.row(4), "YZ");
    EXPECT_CURSOR(e, 4, 3);
    ASSERT_TRUE(e.press(keys::LEFT));
    ASSERT_TRUE(e.press(keys::LEFT));
    EXPECT_CURSOR(e, 4, 1);
    ASSERT_TRUE(e.press(keys::LEFT));
    EXPECT_CURSOR(e, 3, WIDTH);
    ASSERT_TRUE(e.press(keys::HOME));
    EXPECT_CURSOR(e, 3, LINE_COLUMN);
    ASSERT_TRUE(e.press(keys::END));
    EXPECT_CURSOR(e, 4, 3);
    // Deleting at the start pulls the second row back onto the first.
    ASSERT_TRUE(e.press(keys::HOME));
    ASSERT_TRUE(e.press(keys::DEL));
    EXPECT_EQ(e.line(), text.substr(1, text.size() - 2) + "XY");
    EXPECT_EQ(e.screen.row(4), "Z");
    ASSERT_TRUE(e.press(keys::DEL));
    EXPECT_EQ(e.screen.row(4), "");
    EXPECT_CURSOR(e, 3, LINE_COLUMN);
}

TEST(EditorScreen, AtTheBottomAWrappingLineScrollsTheTextAreaAndNotTheLastRow) {
    PtyScreen::Options options;
    options.before = "\x1b[25;1Hmarker\x1b[24;1H";
    Editor e(options);
    ASSERT_TRUE(e.ready());
    EXPECT_EQ(e.screen.row(22), "zarvell");
    EXPECT_EQ(e.screen.row(23), "money: $ 5000");
    EXPECT_EQ(e.screen.row(24), ASK);
    EXPECT_CURSOR(e, 24, LINE_COLUMN);
    const std::string text = typed(FIRST_ROW_ROOM + 5);
    // Filling the last row of the text area scrolls it at once, so that the
    // cursor shows on the row below.
    ASSERT_TRUE(e.paste(text.substr(0, FIRST_ROW_ROOM), 24, 1));
    EXPECT_EQ(e.line(23), text.substr(0, FIRST_ROW_ROOM));
    EXPECT_EQ(e.screen.row(24), "");
    EXPECT_EQ(e.screen.row(25), "marker");
    ASSERT_TRUE(e.paste(text.substr(FIRST_ROW_ROOM), 24, 6));
    EXPECT_EQ(e.screen.row(21), "zarvell");
    EXPECT_EQ(e.screen.row(22), "money: $ 5000");
    EXPECT_EQ(e.line(23), text.substr(0, FIRST_ROW_ROOM));
    EXPECT_EQ(e.screen.row(24), text.substr(FIRST_ROW_ROOM));
    EXPECT_EQ(e.screen.row(25), "marker");
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(e.press(keys::BACKSPACE));
    EXPECT_CURSOR(e, 23, WIDTH);
    EXPECT_EQ(e.line(23), text.substr(0, FIRST_ROW_ROOM - 1));
    EXPECT_EQ(e.screen.row(24), "");
    ASSERT_TRUE(e.press(keys::HOME));
    EXPECT_CURSOR(e, 23, LINE_COLUMN);
    EXPECT_EQ(e.screen.row(25), "marker");
}

// What the function-key line of an 80-column screen shows: each key's
// number, a field of blanks in reverse video, one blank.
void expect_key_line(const PtyScreen& s) {
    std::string expected;
    for (int k = 1; k <= 10; ++k) {
        std::string key = std::to_string(k);
        key.resize(8, ' ');
        expected += key;
    }
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(s.row(ROWS), expected);
    for (int k = 1; k <= 10; ++k) {
        const int first = (k - 1) * 8 + 1;
        const int digits = k < 10 ? 1 : 2;
        for (int c = first; c < first + 8; ++c) {
            const bool field = c >= first + digits && c < first + 7;
            EXPECT_EQ(s.reverse_at(ROWS, c), field) << "key " << k << " column " << c;
        }
    }
}

TEST(EditorScreen, TheFunctionKeyLineStaysWhileTheGamesOutputScrollsBeneathIt) {
    PtyScreen::Options options = with_fixed_clock();
    options.before = "\x1b[24;1H";
    Editor e(options);
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.press(keys::CTRL_T));
    expect_key_line(e.screen);
    e.screen.send("2\r");
    ASSERT_TRUE(e.screen.wait_for_text("money: $ 4998", milliseconds(10000))) << e.screen.screen_text();
    ASSERT_TRUE(e.awaiting());
    EXPECT_EQ(e.screen.row(24), ASK);
    EXPECT_EQ(e.screen.row(23), "money: $ 4998");
    EXPECT_EQ(e.screen.row(22), "zarvell");
    EXPECT_EQ(e.screen.row(21), "sorry you lose!!");
    expect_key_line(e.screen);
    // The switch outlives the line: the next Ctrl-T clears the row.
    ASSERT_TRUE(e.press(keys::CTRL_T));
    EXPECT_EQ(e.screen.row(ROWS), "");
}

// In an emulator that adds rows at the bottom as it grows (as xterm does;
// libvterm without scroll-back) the key line goes to the new bottom row and
// none is left in mid-window; the typed line stays where it is and typing
// goes on there. (Shrinking is played in tmux: libvterm loses its cursor.)
TEST(EditorScreen, TheKeyLineGoesToTheNewBottomRowWhenTheTerminalGrows) {
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.type("ab"));
    ASSERT_TRUE(e.press(keys::CTRL_T));
    const std::string key_line = e.screen.row(ROWS);
    constexpr int GROWN = 30;
    e.screen.resize(80, GROWN);
    ASSERT_TRUE(e.screen.wait_until([&] { return e.screen.row(GROWN) == key_line && e.awaiting(); }))
        << e.screen.screen_text();
    for (int r = 1; r < GROWN; ++r) EXPECT_NE(e.screen.row(r), key_line) << "row " << r;
    EXPECT_EQ(e.screen.row(3), ASK + " ab");
    EXPECT_CURSOR(e, 3, LINE_COLUMN + 2);
    ASSERT_TRUE(e.press("c"));
    EXPECT_EQ(e.line(), "abc");
}

// A stop clears the key line with the rest it gives back, so that it does not
// scroll into the shell's output; the continue draws it again, as the switch
// still says.
TEST(EditorScreen, TheFunctionKeyLineIsBackAfterAStopAndContinue) {
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.type("ab"));
    ASSERT_TRUE(e.press(keys::CTRL_T));
    expect_key_line(e.screen);
    kill(e.screen.pid(), SIGTSTP);
    ASSERT_TRUE(e.screen.wait_until([&] { return e.screen.row(ROWS).empty(); }));
    const std::size_t stopped = e.screen.raw_output().size();
    kill(e.screen.pid(), SIGCONT);
    EXPECT_TRUE(e.screen.wait_until([&] { return !e.screen.row(ROWS).empty(); }) && e.screen.wait_until_idle());
    expect_key_line(e.screen);
    // Drawn once, not once for the stop's end and again for the continue.
    const std::string drawn_again = e.screen.raw_output().substr(stopped);
    const std::string key_line_start = "\x1b[25;1H1";
    EXPECT_EQ(drawn_again.find(key_line_start), drawn_again.rfind(key_line_start));
    EXPECT_CURSOR(e, 3, LINE_COLUMN + 2);
    ASSERT_TRUE(e.press("c"));
    EXPECT_EQ(e.line(), "abc");
    ASSERT_TRUE(e.press(keys::CTRL_T));
    EXPECT_EQ(e.screen.row(ROWS), "");
}

// A terminal that never answers cannot say where the shell left its cursor
// after a stop: the game takes it to be on the bottom row, as a shell leaves
// it, and types on there, not at the old column of a row the shell wrote.
TEST(EditorScreen, OnATerminalThatNeverAnswersTypingGoesOnBelowTheShellAfterAStop) {
    PtyScreen::Options options;
    options.answers = false;
    Editor e(options);
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.type("ab"));
    const int row = e.screen.cursor_row();
    ASSERT_EQ(e.line(row), "ab");
    kill(e.screen.pid(), SIGTSTP);
    ASSERT_TRUE(e.screen.wait_until([&] { return e.screen.stopped(); }));
    e.screen.take_written();
    const std::string shell = "\r\n[1]+  Stopped                 zarvell\r\n$ fg\r\nzarvell\r\n";
    e.screen.write_as_another_program(shell);
    ASSERT_EQ(e.screen.row(ROWS - 1), "zarvell") << e.screen.screen_text();
    kill(e.screen.pid(), SIGCONT);
    ASSERT_TRUE(e.press("c"));
    // The typed line goes on from the start of the row below the shell's.
    const std::vector<std::string> below = {ASK + " ab", "[1]+  Stopped                 zarvell", "$ fg", "zarvell",
                                            "abc"};
    for (std::size_t i = 0; i < below.size(); ++i) {
        const int r = ROWS - static_cast<int>(below.size()) + static_cast<int>(i);
        EXPECT_EQ(e.screen.row(r), below[i]) << "row " << r << "\n" << e.screen.screen_text();
    }
    EXPECT_CURSOR(e, ROWS - 1, 4);
}

// On a slow link the answers to where the cursor stands after each of two
// resizes come once the game has given up on both, in one read: neither
// reaches the editor as a key, which would ring the bell or be typed.
TEST(EditorScreen, OverdueAnswersArrivingTogetherAreNoKeys) {
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.type("ab"));
    e.screen.hold_answers();
    for (const int rows : {ROWS + 2, ROWS + 4}) {
        const std::size_t before = e.screen.raw_output().size();
        e.screen.resize(WIDTH, rows);
        // Asked, given up on, and the game waits for a key again.
        ASSERT_TRUE(e.screen.wait_until([&] {
            return e.screen.raw_output().find("\x1b[6n", before) != std::string::npos && e.screen.waiting_for_input();
        })) << rows << " rows";
    }
    const long before = e.screen.bytes_read();
    const std::size_t answers = e.screen.release_answers();
    ASSERT_GT(answers, 0u);
    ASSERT_TRUE(e.screen.wait_until_read(before, answers));
    ASSERT_TRUE(e.press("c"));
    EXPECT_EQ(e.screen.bells(), 0);
    EXPECT_EQ(e.line(), "abc");
    EXPECT_CURSOR(e, 3, LINE_COLUMN + 3);
}

TEST(EditorScreen, FunctionKeysAreSilentAndKeysWithoutAnActionRingTheBell) {
    const struct {
        const char* what;
        std::string bytes;
        int bells;
    } cases[] = {
        {"F1", "\x1bOP", 0},          {"F1, VT220", "\x1b[11~", 0},   {"F5", "\x1b[15~", 0},
        {"F10", "\x1b[21~", 0},       {"F12", "\x1b[24~", 0},         {"F1, Linux console", "\x1b[[A", 0},
        {"Up", "\x1b[A", 1},          {"Up, application mode", "\x1bOA", 1}, {"Down", "\x1b[B", 1},
        {"PgUp", "\x1b[5~", 1},       {"Ctrl-Home", "\x1b[1;5H", 1},  {"Ctrl-PgDn", "\x1b[6;5~", 1},
        {"Ctrl-G", "\x07", 1},        {"Ctrl-L", "\x0c", 1},          {"unknown sequence", "\x1b[99~", 1},
    };
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.type("ab"));
    ASSERT_TRUE(e.press(keys::LEFT));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = e.screen.bells();
        ASSERT_TRUE(e.press(c.bytes));
        EXPECT_EQ(e.screen.bells() - before, c.bells);
        EXPECT_EQ(e.line(), "ab");
        EXPECT_CURSOR(e, 3, LINE_COLUMN + 1);
    }
}

TEST(EditorScreen, APasteBeyondTheLongestLineLosesOneGroupWithOneBell) {
    Editor e;
    ASSERT_TRUE(e.ready());
    const std::string text = typed(260);
    // Groups of sixteen: the sixteenth would make 256 characters and is
    // refused whole; the last four fit again.
    const std::string kept = text.substr(0, 240) + text.substr(256);
    const int rows_after_first = (244 - FIRST_ROW_ROOM) / WIDTH;
    const int last_column = (244 - FIRST_ROW_ROOM) % WIDTH + 1;
    ASSERT_TRUE(e.paste(text, 4 + rows_after_first, last_column));
    EXPECT_EQ(e.screen.bells(), 1);
    std::string shown = e.line();
    for (int r = 4; r <= 4 + rows_after_first; ++r) shown += e.screen.row(r);
    EXPECT_EQ(shown, kept);
    // Esc clears every row of it.
    ASSERT_TRUE(e.press("\x1b"));
    EXPECT_EQ(e.line(), "");
    for (int r = 4; r <= 4 + rows_after_first; ++r) EXPECT_EQ(e.screen.row(r), "") << r;
    EXPECT_CURSOR(e, 3, LINE_COLUMN);
}

// The runs of typed characters written to the terminal (letters and digits
// between control sequences, wherever the cursor already stood), and whether
// the terminal's cursor was shown while each was written.
struct WrittenRun {
    std::string text;
    bool cursor_shown;
    friend bool operator==(const WrittenRun&, const WrittenRun&) = default;
};

std::vector<WrittenRun> runs_of_letters(const std::string& output, bool cursor_shown) {
    static const std::regex item(
        "\x1b\\[\\?25([hl])|\x1b\\[[0-9;?]*[ -/]*[@-~]|\x1b[^\\[]|[\\x01-\\x1f]|([A-Za-z0-9]+)");
    std::vector<WrittenRun> runs;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), item); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) cursor_shown = (*it)[1].str() == "h";
        else if ((*it)[2].matched) runs.push_back({(*it)[2].str(), cursor_shown});
    }
    return runs;
}

void PrintTo(const WrittenRun& r, std::ostream* os) { *os << r.text << (r.cursor_shown ? " (cursor shown)" : ""); }

TEST(EditorScreen, APastedBurstIsAppliedInGroupsOfSixteenWithOneRewriteEach) {
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.press("0"));
    const std::string text = typed(40);
    const std::size_t mark = e.screen.raw_output().size();
    ASSERT_TRUE(e.paste(text, 3, LINE_COLUMN + 41));
    EXPECT_EQ(e.line(), "0" + text);
    // Each character is written once, with the cursor hidden; the burst came
    // in one write, so the editor saw all of it waiting and gathered it
    // sixteen at a time.
    const std::vector<WrittenRun> runs = runs_of_letters(e.screen.raw_output().substr(mark), true);
    EXPECT_EQ(runs, (std::vector<WrittenRun>{{text.substr(0, 16), false}, {text.substr(16, 16), false},
                                      {text.substr(32), false}}));
}

TEST(EditorScreen, AnInsertedBurstRewritesTheRestOfTheLineOncePerGroup) {
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.type("xyz"));
    ASSERT_TRUE(e.press(keys::HOME));
    ASSERT_TRUE(e.press(keys::INS));
    const std::string text = typed(20);
    const std::size_t mark = e.screen.raw_output().size();
    ASSERT_TRUE(e.paste(text, 3, LINE_COLUMN + 20));
    EXPECT_EQ(e.line(), text + "xyz");
    const std::vector<WrittenRun> runs = runs_of_letters(e.screen.raw_output().substr(mark), true);
    EXPECT_EQ(runs, (std::vector<WrittenRun>{{text.substr(0, 16) + "xyz", false}, {text.substr(16) + "xyz", false}}));
}

TEST(EditorScreen, AUtf8TerminalShowsTypedCharactersAsTheirGlyphs) {
    Editor e;
    ASSERT_TRUE(e.ready());
    ASSERT_TRUE(e.press("\xc3\xa9"));
    ASSERT_TRUE(e.press("\x01"));  // Ctrl-A is typed and shown as its sign
    ASSERT_TRUE(e.press("\xe2\x96\x88"));  // a full block, typed as UTF-8
    EXPECT_EQ(e.line(), "\u00e9\u263a\u2588");
    EXPECT_CURSOR(e, 3, LINE_COLUMN + 3);
    ASSERT_TRUE(e.press(keys::LEFT));
    ASSERT_TRUE(e.press(keys::LEFT));
    EXPECT_CURSOR(e, 3, LINE_COLUMN + 1);
    ASSERT_TRUE(e.press(keys::BACKSPACE));
    EXPECT_EQ(e.line(), "\u263a\u2588");
    EXPECT_CURSOR(e, 3, LINE_COLUMN);
}

TEST(EditorScreen, TheTypedControlCharactersReachTheLineAsTheirSigns) {
    // Each is a terminal's signal, flow-control or line-editing character
    // too; none may act as such while a line is typed.
    const struct {
        const char* what;
        char code;
        const char* sign;
    } typed_controls[] = {
        {"Ctrl-D", 4, "\u2666"},  {"Ctrl-O", 15, "\u263c"}, {"Ctrl-P", 16, "\u25ba"},
        {"Ctrl-Q", 17, "\u25c4"}, {"Ctrl-S", 19, "\u203c"}, {"Ctrl-V", 22, "\u25ac"},
        {"Ctrl-W", 23, "\u21a8"}, {"Ctrl-X", 24, "\u2191"}, {"Ctrl-Y", 25, "\u2193"},
        {"Ctrl-Z", 26, "\u2192"},
    };
    Editor e;
    ASSERT_TRUE(e.ready());
    std::string line;
    int column = LINE_COLUMN;
    for (const auto& c : typed_controls) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(e.press(std::string(1, c.code)));
        line += c.sign;
        EXPECT_EQ(e.line(), line);
        EXPECT_CURSOR(e, 3, ++column);
    }
}

TEST(EditorScreen, TypedUtf8IsKeptAsCodePage437Bytes) {
    // With standard output redirected the line reaches it as the program
    // keeps it, while the screen shows the typing.
    const std::string dir = testing::make_temp_dir();
    PtyScreen::Options options;
    options.cwd = dir;
    options.shell_command = "exec \"$GAME\" > out.txt";
    Editor e(options);
    ASSERT_TRUE(e.started());
    ASSERT_TRUE(e.press("\xc3\xa9"));
    ASSERT_TRUE(e.press("\x01"));
    EXPECT_EQ(e.screen.row(1), "\u00e9\u263a");
    e.screen.send(keys::ENTER);
    std::string out;
    ASSERT_TRUE(e.screen.wait_until([&] {
        out = testing::read_file(dir + "/out.txt");
        return out.find("Redo from start") != std::string::npos;
    }));
    EXPECT_NE(out.find(PROMPT + "\x82\x01\r\n"), std::string::npos) << out;
}

TEST(EditorScreen, ARedirectedStandardInputIsShownAsIfTyped) {
    PtyScreen::Options options = with_fixed_clock();
    options.shell_command = "printf '12\\b3\\t\\r' | \"$GAME\"; echo \"status=$?\"";
    Editor e(options);
    ASSERT_TRUE(e.screen.wait_for_text("status=", milliseconds(10000)));
    EXPECT_EQ(e.screen.row(3), PROMPT + "13");
    EXPECT_EQ(e.screen.row(8), "money: $ 4987");
    EXPECT_EQ(e.screen.row(9), ASK);
    EXPECT_EQ(e.screen.row(10).rfind("Input past end of file in module ZARVELL  at address ", 0), 0u);
    EXPECT_EQ(e.screen.row(11), "status=255");
}

TEST(EditorScreen, StartingAtTheRightEdgeLeavesWhatIsOnTheRowAndStillTellsTheEncoding) {
    // The shell left its cursor on the last columns of a row: the game goes
    // on below it, and its check of the terminal's encoding is made where it
    // covers nothing of the row.
    for (const bool utf8 : {true, false}) {
        for (const int shown : {77, 78, 79, 80}) {
            SCOPED_TRACE(std::to_string(shown) + (utf8 ? " UTF-8" : " not UTF-8"));
            PtyScreen::Options options;
            options.utf8 = utf8;
            options.before = std::string(static_cast<std::size_t>(shown), 'x');
            Editor e(options);
            ASSERT_TRUE(e.ready());
            EXPECT_EQ(e.screen.row(1), std::string(static_cast<std::size_t>(shown), 'x'));
            EXPECT_EQ(e.screen.row(2), "zarvell");
            // e acute as each terminal sends it: in UTF-8, or one ISO-8859-1
            // byte, echoed as that byte (libvterm shows it with its top bit
            // dropped when it is not in UTF-8).
            ASSERT_TRUE(e.press(utf8 ? "\xc3\xa9" : "\xe9"));
            EXPECT_EQ(e.line(4), utf8 ? "\u00e9" : "i");
        }
    }
}

}  // namespace
}  // namespace zarvell
