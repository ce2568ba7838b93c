// Whole-process rounds of 10^3 to 10^5 tickets in stream mode, against a
// minimal program that makes the same operating-system calls. Prints the time
// ratio and the peak memory of each; memory must not grow with the count.
//
// The clock shim makes the draws known: a first round of one ticket wins the
// prize (so that the balance covers 10^5 tickets), and in the measured round
// no ticket wins, so every ticket is checked.
//
// "round_bench wine" instead measures the round of 10^4 of zarvell.exe under
// Wine (ZARVELL_BENCH_WINE_EXE names it; scripts/bench wine sets up Wine)
// against the same round of the native game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/draw_schedule.h"
#include "support/run_binary.h"

namespace {

using zarvell::testing::RunResult;

// Runs a program in a fresh folder with the text as its standard input, its
// output in a file, and the clock shim reading the given clock.
RunResult run(const char* program, const char* arg, const std::string& input, const std::string& clock) {
    zarvell::testing::RunOptions options;
    options.cwd = zarvell::testing::make_temp_dir();
    options.stdout_path = options.cwd + "/output";
    if (program) options.program = program;
    if (arg) options.args = {arg};
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env = {{"ZARVELL_TEST_CLOCK", clock}};
    options.timeout_ms = 600000;
    RunResult r = zarvell::testing::run_binary(input, options);
    r.out = zarvell::testing::read_file(options.stdout_path);
    std::filesystem::remove_all(options.cwd);
    return r;
}

RunResult best_of(int times, const char* program, const char* arg, const std::string& input, const std::string& clock) {
    RunResult best = run(program, arg, input, clock);
    for (int i = 1; i < times; ++i) {
        RunResult r = run(program, arg, input, clock);
        if (r.seconds < best.seconds) best = std::move(r);
    }
    return best;
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A clock under which the measured round has no winner.
std::string losing_clock(const std::string& input) {
    for (const int step : {3, 7, 11, 13, 17, 19, 23}) {
        const std::string clock = zarvell::fakes::clock_where_the_first_ticket_wins(step);
        const std::string out = run(ZARVELL_BINARY, nullptr, input, clock).out;
        if (count_of(out, "YOU ARE A WINNER") == 1 && count_of(out, "sorry you lose!!") == 1) return clock;
    }
    std::fprintf(stderr, "no clock found under which the round is lost\n");
    std::exit(1);
}

int wine_round() {
    const char* exe = std::getenv("ZARVELL_BENCH_WINE_EXE");
    if (exe == nullptr) {
        std::fprintf(stderr, "ZARVELL_BENCH_WINE_EXE does not name zarvell.exe\n");
        return 1;
    }
    const std::string input = "1\r10000\r";
    const std::string clock = losing_clock(input);
    const RunResult native = best_of(3, ZARVELL_BINARY, nullptr, input, clock);
    // From here on the game the runs start is zarvell.exe under Wine.
    setenv("ZARVELL_E2E_WINE_EXE", exe, 1);
    const RunResult wine = best_of(3, nullptr, nullptr, input, clock);
    // The same up to the address of the end's report, which is the code's own.
    const auto before_address = [](const std::string& out) { return out.substr(0, out.rfind(" at address ")); };
    if (before_address(wine.out) != before_address(native.out)) {
        std::fprintf(stderr, "the round under Wine wrote other output than the native one\n");
        return 1;
    }
    std::printf("%-8s %10s %10s %8s\n", "tickets", "native s", "Wine s", "ratio");
    std::printf("%-8d %10.4f %10.4f %8.2f\n", 10000, native.seconds, wine.seconds, wine.seconds / native.seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "wine") return wine_round();
    std::printf("%-8s %10s %12s %8s %10s %10s\n", "tickets", "game s", "baseline s", "ratio", "game KiB", "base KiB");
    std::vector<long> game_memory;
    for (const long tickets : {1000L, 10000L, 100000L}) {
        const std::string count = std::to_string(tickets);
        const std::string input = "1\r" + count + "\r";
        const std::string clock = losing_clock(input);
        const RunResult game = best_of(5, ZARVELL_BINARY, nullptr, input, clock);
        const RunResult base = best_of(5, ZARVELL_BASELINE, count.c_str(), "", clock);
        std::printf("%-8ld %10.4f %12.4f %8.2f %10ld %10ld\n", tickets, game.seconds, base.seconds,
                    game.seconds / base.seconds, game.peak_kib, base.peak_kib);
        game_memory.push_back(game.peak_kib);
    }
    std::printf("game peak memory, 10^5 / 10^3 tickets: %.2f\n",
                static_cast<double>(game_memory.back()) / static_cast<double>(game_memory.front()));
    return 0;
}
