// The terminal display and keyboard over a scripted transport: everything a
// platform must supply is the transport, so these run without a terminal.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/terminal.h"

namespace zarvell::platform::terminal {
namespace {

// Each read takes the next step of the script: bytes, or a wait that ends
// without bytes. Past the script, the terminal is gone.
struct Step {
    InputWait wait = InputWait::bytes;
    std::string bytes;
};

class ScriptedTransport : public TerminalTransport, public SignalNotes {
public:
    explicit ScriptedTransport(TerminalSize size) : reported(size) {}

    void write(std::string_view bytes) override {
        if (!bytes.empty()) writes.emplace_back(bytes);
    }
    InputWait read(std::string& into, int, bool) override {
        hand_backs_at_reads.push_back(hand_back);
        outstanding_at_reads.push_back(outstanding);
        if (script.empty()) return InputWait::closed;
        const Step step = script.front();
        script.pop_front();
        into += step.bytes;
        return step.wait;
    }
    void discard_input() override { ++discards; }
    bool take_break_request() override { return std::exchange(break_requested, false); }
    bool can_ask() override { return askable; }
    void set_answer_mode(bool on) override { answer_modes.push_back(on); }
    TerminalSize size() override { return reported; }
    std::int64_t milliseconds_now() override { return now_ms; }
    void note_cursor(bool hidden, int shape) override { cursor_notes.push_back({hidden, shape}); }
    void note_hand_back(std::string_view bytes) override { hand_back = bytes; }
    void note_take_back(std::string_view bytes, TerminalSize) override { take_back = bytes; }
    int resumes() override { return resume_count; }
    int resizes() override { return resize_count; }
    void note_answers_outstanding(int count) override { outstanding = count; }

    std::string written() const {
        std::string all;
        for (const std::string& w : writes) all += w;
        return all;
    }

    struct CursorNote {
        bool hidden;
        int shape;
        friend bool operator==(const CursorNote&, const CursorNote&) = default;
    };

    std::deque<Step> script;
    std::int64_t now_ms = 0;  // moves only where a test moves it
    bool askable = true;
    bool break_requested = false;
    TerminalSize reported;
    std::vector<std::string> writes;
    std::vector<bool> answer_modes;
    std::vector<CursorNote> cursor_notes;
    std::string hand_back;
    std::string take_back;
    std::vector<std::string> hand_backs_at_reads;  // what a signal would have written then
    int discards = 0;
    int outstanding = 0;
    std::vector<int> outstanding_at_reads;
    int resume_count = 0;
    int resize_count = 0;
};

const std::string DCS_START = "\x1bP";

// The terminal as a platform puts it together, over the scripted device.
struct ScriptedTerminal {
    explicit ScriptedTerminal(TerminalSize size = {40, 10}) : device(size) {}

    ScriptedTransport device;
    Terminal terminal{device, 127, &device};
    TerminalDisplay& display = terminal.display();
    TerminalKeyboard& keyboard = terminal.keyboard();

    // Whether the terminal reads UTF-8, found out as before the first key.
    bool utf8() { return display.encoding_for_keys() == Encoding::utf8; }

    std::string keys() {
        std::string typed;
        for (KeyRead r = keyboard.read_key(); r.status == KeyStatus::key; r = keyboard.read_key())
            typed += static_cast<char>(r.key.code);
        return typed;
    }
};

// Before any output the probe is written on the alternate screen, where the
// keys' echo goes.
TEST(TerminalOverTransport, TheStartIsAskedThenUtf8IsProbedOnTheAlternateScreenBeforeTheFirstKey) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::bytes, "\x1b[3;6R"}};
    EXPECT_EQ(t.display.start_cursor().row, 3);
    EXPECT_EQ(t.display.start_cursor().column, 5);
    EXPECT_TRUE(t.utf8());
    EXPECT_EQ(t.device.written(), "\x1b[>c" "\x1b[6n" "\x1bP$q q\x1b\\" "\x1b[0m" "\x1b[?1049h" "\x1b[3;5H" "\xc3\xa9" "\x1b[6n" "\x1b[3;5H" "\x1b[2X"
                                 "\x1b[?1049l" "\x1b[3;5H");
    EXPECT_EQ(t.device.answer_modes, (std::vector<bool>{true, false, true, false}));
    // A code page character is written as its glyph.
    const std::uint8_t block[] = {0xDB};
    t.display.put_run({1, 1}, block, CellStyle::normal);
    t.display.flush();
    EXPECT_EQ(t.device.writes.back(), "\x1b[1;1H\xe2\x96\x88");
}

std::vector<std::uint8_t> chars_of(std::string_view text) { return {text.begin(), text.end()}; }

// Where the output starts drawing two cells, the probe is written on them just
// before they are drawn: on a terminal without an alternate screen too,
// nothing of the probe stays. A run of one cell, or one too near the right
// edge to tell one column from two, waits for the next.
TEST(TerminalOverTransport, TheProbeIsWrittenOnTheFirstTwoCellsTheOutputDraws) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::bytes, "\x1b[4;2R"}};
    EXPECT_EQ(t.display.start_cursor().column, 5);
    t.display.put_run({3, 39}, chars_of("ab"), CellStyle::normal);
    t.display.put_run({3, 5}, chars_of("x"), CellStyle::normal);
    t.display.put_run({4, 1}, chars_of("zarvell"), CellStyle::normal);
    t.display.flush();
    EXPECT_EQ(t.display.encoding(), Encoding::utf8);
    const std::string written = t.device.written();
    EXPECT_NE(written.find("\x1bP$q q\x1b\\"), std::string::npos);
    EXPECT_NE(written.find("\x1b[4;1H\xc3\xa9\x1b[6n\x1b[4;1Hzarvell"), std::string::npos) << written;
    EXPECT_EQ(written.find("\x1b[?1049h"), std::string::npos);
    EXPECT_EQ(written.find("\x1b[2X"), std::string::npos);

    // Where the display shows only the echo (standard output elsewhere), no
    // output draws over the probe: it is made at the flush that ends the
    // start, on the alternate screen, before the output's reader can write to
    // the terminal too. A start on the bottom row is probed on the row above,
    // once the start's scroll has left it blank: a terminal without an
    // alternate screen keeps its bottom row as it was.
    const struct {
        const char* what;
        std::string answer;
        bool scrolled;
        std::string probe_answer;
        std::string probed;
    } echoes[] = {
        {"a start mid-screen", "\x1b[3;5R", false, "\x1b[3;6R", "\x1b[?1049h\x1b[3;5H\xc3\xa9\x1b[6n"},
        {"a start on the bottom row", "\x1b[10;5R", true, "\x1b[9;6R", "\x1b[?1049h\x1b[9;5H\xc3\xa9\x1b[6n"},
    };
    for (const auto& c : echoes) {
        ScriptedTerminal echo;
        echo.device.script = {{InputWait::bytes, c.answer}, {InputWait::bytes, c.probe_answer}};
        echo.display.set_echo_only();
        EXPECT_EQ(echo.display.start_cursor().column, 5) << c.what;
        if (c.scrolled) echo.display.scroll_up(1, 9);
        echo.display.flush();
        EXPECT_EQ(echo.display.encoding(), Encoding::utf8) << c.what;
        const std::string echoed = echo.device.written();
        EXPECT_NE(echoed.find(c.probed), std::string::npos) << c.what << "\n" << echoed;
        if (c.scrolled) {
            EXPECT_LT(echoed.find("\x1b[r"), echoed.find(c.probed)) << c.what << "\n" << echoed;
        }
        EXPECT_EQ(echoed.find("\x1b[10;"), std::string::npos) << c.what;
    }
}

// On a terminal taller than the console counts, the display is its bottom
// rows: a start at the bottom writes nothing above it, and one above them
// starts on their first row.
TEST(TerminalOverTransport, ATerminalTallerThan255RowsIsUsedByItsBottomRows) {
    ScriptedTerminal t(TerminalSize{40, 260});
    t.device.askable = true;
    t.device.script = {{InputWait::bytes, "\x1b[260;1R"}};
    EXPECT_EQ(t.display.rows(), 255);
    EXPECT_EQ(t.display.start_cursor().row, 255);
    t.display.scroll_up(1, 254);
    t.display.put_run({254, 1}, chars_of("z"), CellStyle::normal);
    t.display.set_key_line(255, true);
    t.display.flush();
    EXPECT_NE(t.device.written().find("\x1b[6;259r\x1b[259;1H\x1b" "D"), std::string::npos) << t.device.written();
    EXPECT_NE(t.device.written().find("\x1b[259;1Hz"), std::string::npos);
    EXPECT_NE(t.device.hand_back.find("\x1b[260;1H\x1b[2K"), std::string::npos);

    ScriptedTerminal above(TerminalSize{40, 260});
    above.device.script = {{InputWait::bytes, "\x1b[3;1R"}};
    EXPECT_EQ(above.display.start_cursor().row, 1);
}

// A resize: the size is taken when the change is, the cursor is where the
// terminal says it went, and the key line drawn before is cleared where the
// text took it.
TEST(TerminalOverTransport, AResizeIsTakenWithTheCursorWhereTheTerminalSays) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "\x1b[3;5R"}};
    EXPECT_EQ(t.display.start_cursor().row, 3);
    t.display.set_key_line(10, true);
    t.display.put_run({10, 1}, chars_of("1"), CellStyle::normal);
    t.display.set_cursor({8, 5});
    t.display.flush();
    EXPECT_FALSE(t.display.screen_changed());
    t.device.reported = {40, 7};
    ++t.device.resize_count;
    EXPECT_TRUE(t.display.screen_changed());
    EXPECT_EQ(t.display.rows(), 10);  // not before the change is taken
    t.device.writes.clear();
    t.device.script = {{InputWait::bytes, "\x1b[5;5R"}};
    const ChangedScreen change = t.display.take_screen_change();
    EXPECT_EQ(change.change, ScreenChange::resized);
    EXPECT_EQ(change.cursor.row, 5);
    EXPECT_EQ(change.cursor.column, 5);
    EXPECT_EQ(t.display.rows(), 7);
    EXPECT_FALSE(t.display.screen_changed());
    // Asked without moving the cursor first; the key line, three rows up
    // with the text, cleared there.
    EXPECT_EQ(t.device.writes.front(), "\x1b[6n");
    t.display.flush();
    EXPECT_NE(t.device.written().find("\x1b[7;1H\x1b[J"), std::string::npos) << t.device.written();
    EXPECT_EQ(t.device.hand_back, "");  // no key line until it is drawn again

    // A terminal that cannot tell keeps the cursor on its row, where that
    // still is.
    ScriptedTerminal silent;
    silent.device.askable = false;
    silent.display.set_cursor({8, 5});
    silent.display.flush();
    silent.device.reported = {40, 6};
    ++silent.device.resize_count;
    EXPECT_EQ(silent.display.take_screen_change().cursor.row, 6);
}

// Narrower than the text: a row's cells past the terminal's edge are not
// drawn, so that the row does not run on into the next.
TEST(TerminalOverTransport, ANarrowerTerminalGetsNothingPastItsEdge) {
    ScriptedTerminal t;
    t.device.askable = false;
    t.device.reported = {20, 10};
    ++t.device.resize_count;
    t.display.take_screen_change();
    t.display.put_run({2, 18}, chars_of("abcdef"), CellStyle::normal);
    t.display.put_run({2, 25}, chars_of("ghi"), CellStyle::normal);
    t.display.flush();
    EXPECT_EQ(t.device.written(), "\x1b[0m\x1b[2;18Habc");
}

// After a stop, where the shell wrote meanwhile, the change says so and
// where the cursor is; where nothing was written, the output goes on in
// place.
TEST(TerminalOverTransport, AfterAStopTheChangeSaysWhereTheShellLeftTheCursor) {
    const struct {
        const char* what;
        std::string answer;
        ScreenChange change;
    } cases[] = {
        {"the shell wrote below", "\x1b[9;1R", ScreenChange::taken_back},
        {"nothing was written", "\x1b[4;6R", ScreenChange::none},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        t.device.script = {{InputWait::bytes, "\x1b[3;5R"}};
        EXPECT_EQ(t.display.start_cursor().row, 3) << c.what;
        t.display.set_cursor({4, 6});
        t.display.flush();
        ++t.device.resume_count;
        t.device.script = {{InputWait::bytes, c.answer}};
        EXPECT_TRUE(t.display.screen_changed()) << c.what;
        EXPECT_EQ(t.display.take_screen_change().change, c.change) << c.what;
    }
}

// A signal that ends the program while the probe waits on the alternate
// screen leaves it, or the shell would go on there.
TEST(TerminalOverTransport, WhileTheProbeWaitsOnTheAlternateScreenASignalWouldLeaveIt) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::bytes, "\x1b[3;6R"}};
    EXPECT_EQ(t.display.start_cursor().column, 5);
    EXPECT_TRUE(t.utf8());
    EXPECT_EQ(t.device.hand_backs_at_reads, (std::vector<std::string>{"", "\x1b[?1049l"}));
    EXPECT_EQ(t.device.hand_back, "");
}

TEST(TerminalOverTransport, KeysTypedBeforeAnAnswerStayAndALateAnswerNeverBecomesKeys) {
    ScriptedTerminal t;
    // Near the right edge the probe stands as far left as it needs; a cursor
    // moved by two columns is no UTF-8 terminal.
    t.device.script = {{InputWait::bytes, "ab\x1b[2;40R"}, {InputWait::bytes, "c\x1b[2;40R"}};
    EXPECT_EQ(t.display.start_cursor().column, 40);
    EXPECT_FALSE(t.utf8());
    EXPECT_EQ(t.device.written(),
              "\x1b[>c" "\x1b[6n" "\x1bP$q q\x1b\\" "\x1b[0m" "\x1b[?1049h" "\x1b[2;38H" "\xc3\xa9" "\x1b[6n" "\x1b[2;38H" "\x1b[2X" "\x1b[?1049l" "\x1b[2;40H");
    // Keys are then read as the display writes: ISO-8859-1, e acute one byte.
    t.device.script = {{InputWait::bytes, "d\xe9"}};
    EXPECT_EQ(t.keys(), "abcd\x82");

    ScriptedTerminal late;
    late.device.script = {{InputWait::closed, ""}, {InputWait::bytes, "x\x1b[7;1Ry"}, {InputWait::bytes, "\x1b[1;5R"}};
    EXPECT_EQ(late.display.start_cursor().row, 10);  // no answer: the bottom row
    EXPECT_EQ(late.keyboard.read_key().key.code, 'x');
    EXPECT_EQ(late.keyboard.read_key().key.code, 'y');
    // Only the one answer given up on is dropped: a key of the same shape
    // after it (Ctrl-F3) is a key.
    EXPECT_EQ(late.keyboard.read_key().key, (Key{0, 0x60}));

    // Questions given up on one after the other (the probe's, a resize's)
    // whose answers then come in one read: every one of them is dropped.
    ScriptedTerminal overdue;
    overdue.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::closed, ""}};
    EXPECT_EQ(overdue.display.start_cursor().row, 3);
    EXPECT_FALSE(overdue.utf8());
    ++overdue.device.resize_count;
    overdue.device.script = {{InputWait::closed, ""}};
    overdue.display.take_screen_change();
    overdue.device.script = {{InputWait::bytes, "\x1b[3;6R\x1b[5;5Rx"}};
    EXPECT_EQ(overdue.keys(), "x");
}

// An answer that had begun to arrive when its wait ended: its rest is
// dropped as it comes, byte after byte, and what follows is keys. A begun
// answer that does not go on was typed after all (Esc).
TEST(TerminalOverTransport, TheRestOfAnAnswerBegunWhenItsWaitEndedNeverBecomesKeys) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "ab\x1b[1;"}, {InputWait::closed, ""}, {InputWait::bytes, "1"},
                       {InputWait::bytes, "R"}, {InputWait::bytes, "7"}};
    EXPECT_EQ(t.display.start_cursor().row, 10);
    EXPECT_EQ(t.keys(), "ab7");

    ScriptedTerminal esc;
    esc.device.script = {{InputWait::closed, ""}, {InputWait::bytes, "\x1b"}, {InputWait::timeout, ""}};
    EXPECT_EQ(esc.display.start_cursor().row, 10);
    EXPECT_EQ(esc.keys(), "\x1b");
}

// Some terminals answer in their own forms: the primary attributes for the
// secondary ones (pyte), 8-bit introducers. They are answers all the same.
TEST(TerminalOverTransport, AnswersInOtherFormsAreAnswers) {
    const struct {
        const char* what;
        std::string first;
        std::string second;
        std::string asked_shape;  // empty: the shape was not asked
    } cases[] = {
        {"the primary attributes", "\x1b[?6c\x1b[3;5R", "\x1b[3;6R", "\x1bP$q q\x1b\\"},
        {"8-bit position reports", "\x9b" "3;5R", "\x9b" "3;6R", "\x1bP$q q\x1b\\"},
        {"8-bit kind and shape", "\x9b>83;1;0c\x9b" "3;5R", "\x9b" "3;6R", ""},
        {"an 8-bit shape report", "\x1b[3;5R", "\x90" "1$r2 q\x9c\x1b[3;6R", "\x1bP$q q\x1b\\"},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        t.device.script = {{InputWait::bytes, c.first}, {InputWait::bytes, c.second}};
        EXPECT_EQ(t.display.start_cursor().column, 5) << c.what;
        EXPECT_TRUE(t.utf8()) << c.what;
        EXPECT_EQ(t.device.written().find(DCS_START) != std::string::npos, !c.asked_shape.empty()) << c.what;
        EXPECT_EQ(t.keys(), "") << c.what;
    }
    // After a byte above ASCII, 0x9B continues a typed UTF-8 character.
    ScriptedTerminal typed;
    typed.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::bytes, "\x1b[3;6R"},
                           {InputWait::bytes, "\xe2\x95\x9b" "1;1R"}};
    EXPECT_EQ(typed.display.start_cursor().column, 5);
    EXPECT_EQ(typed.keyboard.read_key().key.code, 0xBE);  // a box corner, U+255B
    EXPECT_EQ(typed.keys(), "1;1R");
}

// A terminal that never answers costs one bounded wait at start, never more,
// and the outstanding answer is noted for the end to drop.
TEST(TerminalOverTransport, ASilentTerminalIsWaitedForOnceAndBriefly) {
    struct SilentTransport : ScriptedTransport {
        using ScriptedTransport::ScriptedTransport;
        InputWait read(std::string&, int timeout_ms, bool) override {
            waits.push_back(timeout_ms);
            if (timeout_ms < 0 || waits.size() > 100) return InputWait::closed;
            now_ms += timeout_ms;
            return InputWait::timeout;
        }
        std::vector<int> waits;
    };
    SilentTransport device(TerminalSize{40, 10});
    Terminal terminal{device, 127, &device};
    TerminalDisplay& display = terminal.display();
    EXPECT_EQ(display.start_cursor().row, 10);
    EXPECT_LT(device.now_ms, 3000);
    ASSERT_FALSE(device.waits.empty());
    EXPECT_LE(device.waits.size(), 3u);
    for (const int w : device.waits) EXPECT_GE(w, 0);
    display.flush();
    EXPECT_EQ(device.outstanding, 1);
}

TEST(TerminalOverTransport, AnAnsweredQuestionIsNoLongerOutstanding) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::bytes, "\x1b[3;6R"}};
    EXPECT_EQ(t.display.start_cursor().column, 5);
    EXPECT_TRUE(t.utf8());
    EXPECT_EQ(t.device.outstanding_at_reads, (std::vector<int>{1, 1}));
    EXPECT_EQ(t.device.outstanding, 0);
}

TEST(TerminalOverTransport, AnUnaskableTerminalIsNotAskedAndShowsAsciiOnly) {
    ScriptedTerminal t(TerminalSize{});  // a device that reports no size
    t.device.askable = false;
    EXPECT_EQ(t.display.start_cursor().row, 25);
    EXPECT_EQ(t.display.columns(), 80);
    EXPECT_TRUE(t.device.writes.empty());
    EXPECT_TRUE(t.device.answer_modes.empty());
    const std::uint8_t text[] = {'F', '1', 0xDB};
    t.display.put_run({25, 1}, text, CellStyle::reverse);
    t.display.flush();
    // The shell's colours are reset before the first thing drawn, once.
    EXPECT_EQ(t.device.written(), "\x1b[0m" "\x1b[25;1H\x1b[7mF1?\x1b[27m");
}

TEST(TerminalOverTransport, ScrollingAndTheCursorAreOneWriteEachFlushAndTheCursorIsNoted) {
    // The cursor's place, visibility and shape are settled at the flush: only
    // the last state asked for is written.
    ScriptedTerminal t;
    t.display.scroll_up(2, 9);
    t.display.set_cursor({3, 99});
    t.display.show_cursor(CursorShape::block);
    t.display.hide_cursor();
    t.display.show_cursor(CursorShape::underline);
    t.display.give_back();
    t.display.bell();
    t.display.flush();
    ASSERT_EQ(t.device.writes.size(), 1u);
    EXPECT_EQ(t.device.writes[0], "\x1b[0m" "\x1b[2;9r\x1b[9;1H\x1b" "D\x1b[r" "\x1b[3;40H" "\x1b[0 q\x1b[?25h" "\a");
    using Note = ScriptedTransport::CursorNote;
    EXPECT_EQ(t.device.cursor_notes, (std::vector<Note>{{false, 0}}));
}

// One step of editing as the line editor drives the display: the mark hidden
// after a key, the change drawn, the mark shown at its new place.
struct EditStep {
    const char* what;
    std::vector<std::pair<CellPosition, std::string>> runs;
    CellPosition mark;
    CursorShape shape;
    std::string written;  // what reaches the terminal at the flush
};

TEST(TerminalOverTransport, EachEditWritesOnlyWhatChangedAndMovesTheCursorOnlyWhereItMust) {
    using enum CursorShape;
    const std::string HIDE = "\x1b[?25l";
    const std::string SHOW = "\x1b[?25h";
    const std::vector<EditStep> steps = {
        {"the first mark: hidden until now, placed, shaped, shown", {}, {2, 5}, underline,
         "\x1b[2;5H\x1b[4 q" + SHOW},
        {"a key typed at the cursor: the character alone (the shell's colours reset before the first)",
         {{{2, 5}, "a"}}, {2, 6}, underline, "\x1b[0m" "a"},
        {"a key that changes nothing: nothing", {}, {2, 6}, underline, ""},
        {"Backspace at the end: back, blank, back", {{{2, 5}, " "}}, {2, 5}, underline, "\b \b"},
        {"Left: one step back", {}, {2, 4}, underline, "\b"},
        {"Home: a move on the row, the cursor shown", {}, {2, 1}, underline, "\x1b[3D"},
        {"Ins: the shape alone", {}, {2, 1}, block, "\x1b[2 q"},
        {"an insertion: the cursor hidden while the rest is rewritten", {{{2, 1}, "xabc"}}, {2, 2}, block,
         HIDE + "xabc\x1b[3D" + SHOW},
        {"the last column: the cursor waits there, so it is placed again", {{{2, 40}, "z"}}, {2, 41}, block,
         HIDE + "\x1b[38Cz\x1b[2;40H" + SHOW},
        {"onto the next row", {{{3, 1}, "q"}}, {3, 2}, block, "\x1b[3;1Hq"},
        {"two keys drawn at once: the cursor hidden while they are", {{{3, 2}, "rs"}}, {3, 4}, block,
         HIDE + "rs" + SHOW},
        {"two keys drawn one after the other: hidden all the same", {{{3, 4}, "t"}, {{3, 5}, "u"}}, {3, 6}, block,
         HIDE + "tu" + SHOW},
    };
    ScriptedTerminal t;
    t.display.hide_cursor();
    t.display.flush();
    EXPECT_EQ(t.device.written(), HIDE);
    for (const EditStep& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = t.device.writes.size();
        t.display.hide_cursor();
        for (const auto& [at, text] : step.runs) {
            const std::vector<std::uint8_t> chars(text.begin(), text.end());
            t.display.put_run(at, chars, CellStyle::normal);
        }
        t.display.set_cursor(step.mark);
        t.display.show_cursor(step.shape);
        t.display.flush();
        const std::string written = t.device.writes.size() > before ? t.device.writes.back() : "";
        EXPECT_EQ(written, step.written);
        EXPECT_LE(t.device.writes.size(), before + 1);
    }
}

TEST(TerminalOverTransport, AfterAStopTheCursorIsPlacedAgainBeforeAnythingIsWritten) {
    ScriptedTerminal t;
    const std::uint8_t a[] = {'a'};
    t.display.put_run({2, 5}, a, CellStyle::normal);
    t.display.flush();
    ++t.device.resume_count;  // whoever had the terminal meanwhile moved its cursor
    t.display.put_run({2, 6}, a, CellStyle::normal);
    t.display.flush();
    EXPECT_EQ(t.device.writes.back(), "\x1b[2;6Ha");
}

// What a stop clears and the shell writes over meanwhile, the continue shows
// again: the key line as it was drawn, in the default colours. The cursor
// stays where the shell left it, below its lines, for the output to go on.
TEST(TerminalOverTransport, AfterAStopTheKeyLineIsDrawnAgainAndTheCursorLeftWhereTheShellLeftIt) {
    ScriptedTerminal t;
    const std::uint8_t label[] = {'1'};
    const std::uint8_t field[] = {' ', ' '};
    const std::uint8_t gap[] = {' '};
    t.display.set_key_line(10, true);
    t.display.put_run({10, 1}, label, CellStyle::normal);
    t.display.put_run({10, 2}, field, CellStyle::reverse);
    t.display.put_run({10, 4}, gap, CellStyle::normal);
    t.display.put_run({10, 9}, label, CellStyle::normal);
    t.display.set_cursor({3, 5});
    t.display.show_cursor(CursorShape::underline);
    t.display.flush();
    EXPECT_EQ(t.device.take_back, "\x1b[0m\x1b" "7\x1b[10;1H1\x1b[7m  \x1b[27m \x1b[10;9H1\x1b" "8");
    t.display.set_key_line(10, false);
    t.display.put_run({10, 1}, field, CellStyle::normal);
    t.display.set_cursor({3, 6});
    t.display.flush();
    EXPECT_EQ(t.device.take_back, "\x1b[0m");
}

// The shape is asked together with the probe's position and answered first,
// if at all; it is what the end gives back, in the normal end and in the
// bytes a signal writes, with the key line cleared.
TEST(TerminalOverTransport, TheCursorShapeIsAskedWithThePositionAndGivenBackAtTheEnd) {
    const struct {
        const char* what;
        std::string answers;
        int shape;
    } cases[] = {
        {"a steady bar", "\x1bP1$r6 q\x1b\\\x1b[3;6R", 6},
        {"the flags of older xterms", "\x1bP0$r2 q\x1b\\\x1b[3;6R", 2},
        {"cannot tell", "\x1bP0$r\x1b\\\x1b[3;6R", 0},
        {"no answer", "\x1b[3;6R", 0},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        t.device.script = {{InputWait::bytes, "\x1b[>41;390;0c\x1b[3;5R"}, {InputWait::bytes, c.answers}};
        EXPECT_EQ(t.display.start_cursor().column, 5) << c.what;
        EXPECT_TRUE(t.utf8()) << c.what;
        t.display.hide_cursor();
        t.display.flush();  // hidden on the terminal: now it has to be given back
        const std::string found = "\x1b[" + std::to_string(c.shape) + " q\x1b[?25h";
        EXPECT_EQ(t.device.hand_back, found) << c.what;
        t.display.set_key_line(10, true);
        const std::string clear_key_line = "\x1b" "7\x1b[0m\x1b[10;1H\x1b[2K\x1b" "8";
        EXPECT_EQ(t.device.hand_back, clear_key_line + found) << c.what;
        t.display.flush();
        t.device.writes.clear();
        t.display.give_back();
        t.display.flush();
        EXPECT_EQ(t.device.written(), clear_key_line + found) << c.what;
        EXPECT_EQ(t.device.hand_back, "") << c.what;  // nothing is left to give back
        t.device.script = {{InputWait::bytes, "k"}};
        EXPECT_EQ(t.keys(), "k") << c.what;
    }
}

TEST(TerminalOverTransport, AKindOrShapeAnswerAfterTheWaitNeverBecomesKeys) {
    ScriptedTerminal t;
    // The probe's wait ends without an answer (here: the device says it is
    // gone), and the answers come late.
    t.device.script = {{InputWait::bytes, "\x1b[3;5R"}, {InputWait::closed, ""}, {InputWait::bytes, "a"},
                       {InputWait::bytes, "\x1bP1$r4 q\x1b\\b"}, {InputWait::bytes, "\x1b[3;6Rc"}};
    EXPECT_EQ(t.display.start_cursor().row, 3);
    EXPECT_FALSE(t.utf8());
    EXPECT_EQ(t.keys(), "abc");
    // The shape came too late to count: the terminal's own is given back.
    t.display.hide_cursor();
    t.display.flush();
    EXPECT_EQ(t.device.hand_back, "\x1b[0 q\x1b[?25h");

    ScriptedTerminal kind_late;
    kind_late.device.script = {{InputWait::closed, ""}, {InputWait::bytes, "x\x1b[>83;40903;0cy"}};
    EXPECT_EQ(kind_late.display.start_cursor().row, 10);  // no answer: the bottom row
    EXPECT_EQ(kind_late.keys(), "xy");
}

// GNU screen writes the text of a device control string to the terminal it
// runs in, where the shape's question would show as "$q q": there the shape
// is not asked, and the terminal's own is given back.
TEST(TerminalOverTransport, TheShapeIsNotAskedInGnuScreen) {
    const struct {
        const char* what;
        std::string kind_answer;
        bool asked;
    } cases[] = {
        {"GNU screen", "\x1b[>83;40903;0c", false},
        {"tmux", "\x1b[>84;0;0c", true},
        {"xterm", "\x1b[>41;390;0c", true},
        {"no answer", "", true},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        t.device.script = {{InputWait::bytes, c.kind_answer + "\x1b[3;5R"}, {InputWait::bytes, "\x1b[3;6R"}};
        EXPECT_EQ(t.display.start_cursor().column, 5) << c.what;
        EXPECT_TRUE(t.utf8()) << c.what;
        EXPECT_EQ(t.device.written().find(DCS_START) != std::string::npos, c.asked) << c.what;
        t.display.hide_cursor();
        t.display.flush();
        EXPECT_EQ(t.device.hand_back, "\x1b[0 q\x1b[?25h") << c.what;
    }
}

TEST(TerminalOverTransport, TheKeyboardTakesBreaksDiscardsAndEndsWhenTheTerminalIsGone) {
    ScriptedTerminal t;
    t.device.script = {{InputWait::bytes, "1"}};
    t.device.break_requested = true;
    EXPECT_EQ(t.keyboard.read_key().status, KeyStatus::brk);
    EXPECT_TRUE(t.keyboard.key_waiting());
    t.keyboard.flush_keys();
    EXPECT_EQ(t.device.discards, 1);
    // A begun sequence that the hang-up cuts is complete as it stands.
    t.device.script = {{InputWait::bytes, "\x1b"}, {InputWait::timeout, ""}, {InputWait::bytes, "\x1b"}};
    EXPECT_EQ(t.keys(), "\x1b\x1b");
    EXPECT_EQ(t.keyboard.read_key().status, KeyStatus::gone);
    EXPECT_FALSE(t.keyboard.key_waiting());
}

}  // namespace
}  // namespace zarvell::platform::terminal
