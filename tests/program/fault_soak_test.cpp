// Whole games on the fake platform, once for every platform call that can
// fail, with that call failing: each run must end as the failure calls for,
// with every channel closed and the terminal given back.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fakes/counting_platform.h"
#include "fakes/fake_platform.h"
#include "program/program.h"

namespace zarvell {
namespace {

using fakes::CallRecord;
using fakes::Failure;
using fakes::PlatformCall;
using platform::Reason;

struct Game {
    std::string input;          // the bytes of standard input, or the keys typed
    platform::TimeOfDay start;  // the clock moves on by `step` hundredths per reading
    int step;
    bool on_console = false;    // typed on the keyboard, shown on the screen, ended by Ctrl-C
};

struct FailureCase {
    const char* name;
    Reason reason;
    Failure how;
};

constexpr FailureCase REFUSED{"refused", Reason::other, Failure::refuse};
constexpr FailureCase NOT_READY{"drive not ready", Reason::drive_not_ready, Failure::refuse};
constexpr FailureCase WRITE_FAULT{"write fault", Reason::write_fault, Failure::refuse};
constexpr FailureCase CUT_SHORT{"cut short", Reason::ok, Failure::short_count};
constexpr FailureCase NO_FAILURE{"none", Reason::ok, Failure::refuse};

// The failures each kind of call is put through.
const std::map<PlatformCall, std::vector<FailureCase>> FAILURES = {
    {PlatformCall::resolve, {REFUSED, NOT_READY}},
    {PlatformCall::open, {REFUSED, NOT_READY}},
    {PlatformCall::create, {REFUSED, NOT_READY}},
    {PlatformCall::close, {REFUSED, NOT_READY}},
    {PlatformCall::seek, {REFUSED, NOT_READY}},
    {PlatformCall::read, {REFUSED, NOT_READY, CUT_SHORT}},
    {PlatformCall::write, {REFUSED, NOT_READY, CUT_SHORT}},
    {PlatformCall::write_stdout, {REFUSED, WRITE_FAULT, CUT_SHORT}},
    {PlatformCall::read_stdin, {REFUSED}},
    {PlatformCall::read_key, {REFUSED}},
};

// The messages as the player reads them, written out here so that a wrong
// entry of the program's own table shows.
const std::map<int, std::string> MESSAGES = {
    {25, "Device fault"}, {61, "Disk full"},       {62, "Input past end of file"}, {63, "Bad record number"},
    {64, "Bad file name"}, {71, "Disk not ready"}, {75, "Path/File access error"},
};

std::string report(int error) {
    return "\r\n" + MESSAGES.at(error) + " in module ZARVELL  at address XXXX:XXXX\r\n";
}

std::string without_addresses(const std::string& text) {
    static const std::regex address(" at address [0-9A-F]{4}:[0-9A-F]{4}");
    return std::regex_replace(text, address, " at address XXXX:XXXX");
}

struct GameRun {
    int exit_code = -1;
    std::string out;
    std::vector<CallRecord> calls;
    bool failed = false;
    int open_handles = 0;
    int give_backs = 0;
    int pauses = 0;
    bool display_restored = false;
    std::vector<std::string> rows;
};

GameRun play(const Game& game, int fail_at, const FailureCase& failure, bool from_then_on = false) {
    fakes::FakePlatform p;
    p.clock.time = game.start;
    p.clock.step_hundredths = game.step;
    if (game.on_console) {
        p.streams.stdin_console = p.streams.stdout_console = true;
        p.keyboard.type(game.input);
        p.keyboard.press({3, 0x2E});  // Ctrl-C
    } else {
        p.streams.in = game.input;
    }
    fakes::CountingPlatform counting(p);
    counting.failures().fail_any(fail_at, {failure.reason, failure.how},
                                 from_then_on ? fakes::Times::from_then_on : fakes::Times::once);
    GameRun run;
    {
        Program program(counting.view());
        run.exit_code = program.run();
    }
    run.out = without_addresses(p.streams.out);
    run.calls = counting.calls();
    run.failed = counting.failed();
    run.open_handles = p.files.open_handles();
    run.give_backs = p.process.give_backs;
    run.pauses = p.process.pauses;
    run.display_restored = p.display.given_back();
    for (int r = 1; r <= p.display.rows(); ++r) run.rows.push_back(without_addresses(p.display.row_trimmed(r)));
    return run;
}

// The error a refused or faulty file call raises.
int file_error(PlatformCall call, const FailureCase& failure) {
    if (failure.how == Failure::short_count) return 61;  // only a cut write is an error
    if (failure.reason == Reason::drive_not_ready) return 71;
    if (call == PlatformCall::resolve) return 64;
    if (call == PlatformCall::seek) return 63;
    return 75;
}

bool is_file_call(PlatformCall call) { return call <= PlatformCall::write; }

// What a run on redirected streams must give: its exit code and its whole
// output, or none where the game goes on in a way the failure decides (a
// cut read changes a ticket).
struct Expected {
    int exit_code;
    std::optional<std::string> out;
};

// A call that fails while the ticket file is open leaves it to the end to
// close, and a file system that fails from then on refuses that close too.
bool leaves_channel_open(PlatformCall call) {
    return call == PlatformCall::seek || call == PlatformCall::read || call == PlatformCall::write;
}

// A failed write to standard output loses its text and the game goes on,
// unless the failure is a device fault; the report of the end itself is
// written unchecked.
Expected expected_after_stdout_failure(const GameRun& base, std::size_t n, const FailureCase& failure,
                                       bool from_then_on) {
    const CallRecord& call = base.calls[n - 1];
    const std::string before = base.out.substr(0, call.stdout_before);
    const std::string rest = from_then_on ? "" : base.out.substr(call.stdout_before + call.bytes);
    const bool report_write = base.exit_code == 255 && n == base.calls.size();
    if (failure.how == Failure::short_count)
        return {base.exit_code, before + base.out.substr(call.stdout_before, call.bytes / 2) + rest};
    if (failure.reason == Reason::write_fault && !report_write)
        return {255, before + (from_then_on ? "" : report(25))};
    return {base.exit_code, before + rest};
}

Expected expected_on_streams(const GameRun& base, std::size_t n, const FailureCase& failure, bool from_then_on) {
    const CallRecord& call = base.calls[n - 1];
    const std::string before = base.out.substr(0, call.stdout_before);
    if (call.call == PlatformCall::write_stdout) return expected_after_stdout_failure(base, n, failure, from_then_on);
    if (call.call == PlatformCall::read_stdin) return {255, before + report(62)};
    if (call.call == PlatformCall::read && failure.how == Failure::short_count) return {-1, std::nullopt};
    std::string out = before + report(file_error(call.call, failure));
    if (from_then_on && leaves_channel_open(call.call)) out += report(file_error(PlatformCall::close, failure));
    return {255, out};
}

const std::string GAME_OVER = "out of money!! game over!! :(\r\n";

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void check_given_back(const GameRun& run, const std::string& where) {
    EXPECT_EQ(run.open_handles, 0) << where;
    EXPECT_GE(run.give_backs, 1) << where;
}

std::string describe(std::size_t n, const CallRecord& call, const FailureCase& failure) {
    return "call " + std::to_string(n) + " (kind " + std::to_string(static_cast<int>(call.call)) + "), " +
           failure.name;
}

// Plays the game once for each of the chosen calls of its run without
// failures and each way the call can fail; returns the number of runs made.
template <typename Check>
int soak(const Game& game, const GameRun& base, const std::vector<std::size_t>& calls, Check check,
         bool from_then_on = false) {
    int runs = 0;
    for (const std::size_t n : calls) {
        if (n < 1 || n > base.calls.size()) continue;
        for (const FailureCase& failure : FAILURES.at(base.calls[n - 1].call)) {
            // A device that dies refuses; it does not go on cutting transfers short.
            if (from_then_on && failure.how == Failure::short_count) continue;
            const GameRun run = play(game, static_cast<int>(n), failure, from_then_on);
            const std::string where = describe(n, base.calls[n - 1], failure) + (from_then_on ? " from then on" : "");
            EXPECT_TRUE(run.failed) << where;
            check_given_back(run, where);
            check(base, run, n, failure, from_then_on, where);
            ++runs;
        }
    }
    return runs;
}

void check_on_streams(const GameRun& base, const GameRun& run, std::size_t n, const FailureCase& failure,
                      bool from_then_on, const std::string& where) {
    const Expected expected = expected_on_streams(base, n, failure, from_then_on);
    EXPECT_FALSE(run.display_restored) << where << ": the screen was never used";
    if (expected.out) {
        EXPECT_EQ(run.exit_code, expected.exit_code) << where;
        EXPECT_EQ(run.out, *expected.out) << where;
        return;
    }
    const bool over = run.exit_code == 0 && ends_with(run.out, GAME_OVER);
    const bool input_ended = run.exit_code == 255 && ends_with(run.out, "enter amount of tickets? " + report(62));
    EXPECT_TRUE(over || input_ended) << where << ": " << run.exit_code << "\n" << run.out;
}

std::vector<std::size_t> every_call(const GameRun& base) {
    std::vector<std::size_t> all(base.calls.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i + 1;
    return all;
}

const Game TWO_ROUNDS_THEN_END_OF_INPUT{"3\r2\r", {13, 0, 0, 0}, 1};
const Game REFUSED_LINE_THEN_END_MID_LINE{"x\r1\r2", {13, 0, 0, 0}, 1};

TEST(FaultSoak, EveryFailingCallOfAShortGameOnRedirectedStreamsEndsAsItShould) {
    for (const Game& game : {TWO_ROUNDS_THEN_END_OF_INPUT, REFUSED_LINE_THEN_END_MID_LINE}) {
        const GameRun base = play(game, 0, NO_FAILURE);
        ASSERT_EQ(base.exit_code, 255);
        ASSERT_TRUE(ends_with(base.out, report(62)));
        EXPECT_GT(soak(game, base, every_call(base), check_on_streams), 200) << game.input;
    }
}

TEST(FaultSoak, AServiceThatFailsForGoodFromAnyCallOnEndsTheGameAsItShould) {
    const Game game = TWO_ROUNDS_THEN_END_OF_INPUT;
    const GameRun base = play(game, 0, NO_FAILURE);
    EXPECT_GT(soak(game, base, every_call(base), check_on_streams, true), 200);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t END_CALLS = 8;
#else
constexpr std::size_t END_CALLS = 40;
#endif

TEST(FaultSoak, FailingCallsAtTheEndOfAGameThatIsPlayedOut) {
    const Game game{"5000\r", {15, 0, 0, 0}, 3};
    const GameRun base = play(game, 0, NO_FAILURE);
    ASSERT_EQ(base.exit_code, 0) << "this clock won a prize";
    ASSERT_TRUE(ends_with(base.out, GAME_OVER));
    // Its start is that of the short games; here the calls of its end (the
    // last ticket read back, the close, the game-over line) and a few
    // between. Each run is a round of 5000 tickets, slow under the sanitizers.
    std::vector<std::size_t> calls;
    const std::size_t total = base.calls.size();
    for (const std::size_t n : {total / 3, total * 2 / 3}) calls.push_back(n);
    for (std::size_t n = total - END_CALLS; n <= total; ++n) calls.push_back(n);
    EXPECT_GE(soak(game, base, calls, check_on_streams), static_cast<int>(calls.size()));
}

// On the console a report shows on the screen, on a row of its own, with the
// request for a key two rows below it.
bool screen_shows_report(const GameRun& run, int error) {
    const std::string line = MESSAGES.at(error) + " in module ZARVELL  at address XXXX:XXXX";
    for (std::size_t r = 0; r + 2 < run.rows.size(); ++r)
        if (run.rows[r] == line && run.rows[r + 2] == "Hit any key to return to system") return true;
    return false;
}

void check_on_console(const GameRun& base, const GameRun& run, std::size_t n, const FailureCase& failure,
                      bool /*from_then_on*/, const std::string& where) {
    EXPECT_TRUE(run.display_restored) << where;
    EXPECT_EQ(run.out, "") << where << ": nothing goes to standard output";
    const CallRecord& call = base.calls[n - 1];
    if (call.call == PlatformCall::read_key) {
        // The keyboard gone while a line is typed ends the game as a hang-up;
        // the key awaited at the end is not needed.
        const bool awaited_key = n == base.calls.size();
        EXPECT_EQ(run.exit_code, awaited_key ? 0 : 129) << where;
        return;
    }
    ASSERT_TRUE(is_file_call(call.call)) << where;
    if (call.call == PlatformCall::read && failure.how == Failure::short_count) {
        EXPECT_EQ(run.exit_code, 0) << where;
        return;
    }
    EXPECT_EQ(run.exit_code, 255) << where;
    EXPECT_EQ(run.pauses, 1) << where;
    EXPECT_TRUE(screen_shows_report(run, file_error(call.call, failure))) << where;
}

TEST(FaultSoak, EveryFailingCallOfAShortGameOnTheConsoleEndsAsItShould) {
    const Game game{"3\r2\r", {13, 0, 0, 0}, 1, true};
    const GameRun base = play(game, 0, NO_FAILURE);
    ASSERT_EQ(base.exit_code, 0);
    ASSERT_TRUE(base.display_restored);
    EXPECT_GT(soak(game, base, every_call(base), check_on_console), 100);
}

}  // namespace
}  // namespace zarvell
