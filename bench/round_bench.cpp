// Whole-process rounds of 10^3 to 10^5 tickets in stream mode, against a
// minimal program that makes the same operating-system calls. Prints the time
// ratio and the peak memory of each; memory must not grow with the count.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Run {
    double seconds = 0;
    long peak_kib = 0;
};

std::string make_dir() {
    std::string templ = "/tmp/zarvell-bench-XXXXXX";
    if (!mkdtemp(templ.data())) std::exit(1);
    return templ;
}

// Runs a program in a fresh folder with the text as its standard input and
// its output thrown away.
Run run(const char* program, const char* arg, const std::string& input) {
    const std::string dir = make_dir();
    const std::string in_path = dir + "/input";
    FILE* f = std::fopen(in_path.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        dup2(in, 0);
        dup2(out, 1);
        execl(program, program, arg, static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

Run best_of(int times, const char* program, const char* arg, const std::string& input) {
    Run best = run(program, arg, input);
    for (int i = 1; i < times; ++i) {
        const Run r = run(program, arg, input);
        if (r.seconds < best.seconds) best = r;
    }
    return best;
}

}  // namespace

int main() {
    // Draws made by the real clock may win early and skip the rest of the
    // check; a clock shim, when given, makes every round check every ticket.
    std::printf("%-8s %12s %12s %8s %12s %12s\n", "tickets", "game s", "baseline s", "ratio", "game KiB", "base KiB");
    for (const long tickets : {1000L, 10000L, 100000L}) {
        const std::string count = std::to_string(tickets);
        const Run game = best_of(3, ZARVELL_BINARY, nullptr, count + "\r");
        const Run base = best_of(3, ZARVELL_BASELINE, count.c_str(), "");
        std::printf("%-8ld %12.4f %12.4f %8.2f %12ld %12ld\n", tickets, game.seconds, base.seconds,
                    game.seconds / base.seconds, game.peak_kib, base.peak_kib);
    }
    return 0;
}
