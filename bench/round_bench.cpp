// Whole-process rounds of 10^3 to 10^5 tickets in stream mode, against a
// minimal program that makes the same operating-system calls. Prints the time
// ratio and the peak memory of each; memory must not grow with the count.
//
// The clock shim makes the draws known: a first round of one ticket wins the
// prize (so that the balance covers 10^5 tickets), and in the measured round
// no ticket wins, so every ticket is checked.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/draw_schedule.h"

namespace {

struct Run {
    double seconds = 0;
    long peak_kib = 0;
    std::string out;
};

std::string make_dir() {
    std::string templ = "/tmp/zarvell-bench-XXXXXX";
    if (!mkdtemp(templ.data())) std::exit(1);
    return templ;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a program in a fresh folder with the text as its standard input, its
// output in a file, and the clock shim reading the given clock.
Run run(const char* program, const char* arg, const std::string& input, const std::string& clock) {
    const std::string dir = make_dir();
    const std::string in_path = dir + "/input";
    const std::string out_path = dir + "/output";
    std::ofstream(in_path, std::ios::binary) << input;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        dup2(open(in_path.c_str(), O_RDONLY), 0);
        dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        setenv("LD_PRELOAD", ZARVELL_CLOCK_SHIM, 1);
        setenv("ZARVELL_TEST_CLOCK", clock.c_str(), 1);
        execl(program, program, arg, static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    Run r{std::chrono::duration<double>(end - start).count(), usage.ru_maxrss, read_file(out_path)};
    std::filesystem::remove_all(dir);
    return r;
}

Run best_of(int times, const char* program, const char* arg, const std::string& input, const std::string& clock) {
    Run best = run(program, arg, input, clock);
    for (int i = 1; i < times; ++i) {
        Run r = run(program, arg, input, clock);
        if (r.seconds < best.seconds) best = std::move(r);
    }
    return best;
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The readings that make the first ticket win, then a clock that moves on by
// `step` hundredths per reading.
std::string clock_for(int step) {
    std::string list;
    for (const auto& t : zarvell::fakes::readings_for_draws({1, 2, 3, 4, 5, 1, 2, 3, 4, 5})) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d,", t.hour, t.minute, t.second, t.hundredths);
        list += buf;
    }
    list.back() = '+';
    return list + std::to_string(step);
}

// A clock under which the measured round has no winner.
std::string losing_clock(const std::string& input) {
    for (const int step : {3, 7, 11, 13, 17, 19, 23}) {
        const std::string clock = clock_for(step);
        const std::string out = run(ZARVELL_BINARY, nullptr, input, clock).out;
        if (count_of(out, "YOU ARE A WINNER") == 1 && count_of(out, "sorry you lose!!") == 1) return clock;
    }
    std::fprintf(stderr, "no clock found under which the round is lost\n");
    std::exit(1);
}

}  // namespace

int main() {
    std::printf("%-8s %10s %12s %8s %10s %10s\n", "tickets", "game s", "baseline s", "ratio", "game KiB", "base KiB");
    std::vector<long> game_memory;
    for (const long tickets : {1000L, 10000L, 100000L}) {
        const std::string count = std::to_string(tickets);
        const std::string input = "1\r" + count + "\r";
        const std::string clock = losing_clock(input);
        const Run game = best_of(5, ZARVELL_BINARY, nullptr, input, clock);
        const Run base = best_of(5, ZARVELL_BASELINE, count.c_str(), "", clock);
        std::printf("%-8ld %10.4f %12.4f %8.2f %10ld %10ld\n", tickets, game.seconds, base.seconds,
                    game.seconds / base.seconds, game.peak_kib, base.peak_kib);
        game_memory.push_back(game.peak_kib);
    }
    std::printf("game peak memory, 10^5 / 10^3 tickets: %.2f\n",
                static_cast<double>(game_memory.back()) / static_cast<double>(game_memory.front()));
    return 0;
}
