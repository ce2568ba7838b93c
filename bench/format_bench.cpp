// The exact seven-digit number text against the standard library's shortest-path
// formatter at the same precision, on the same million Singles.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text.h"

namespace {

// Half game-like values (balances, counts, drawn numbers, some halves), half
// random finite bit patterns over the whole range.
const std::vector<float>& inputs() {
    // The list is built on the first call from a fixed seed and then shared, so both benchmarks
    // time the same numbers and neither pays for the building inside its loop.
    static const std::vector<float> values = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> whole(0, 110000);
        std::uniform_int_distribution<std::uint32_t> bits;
        std::vector<float> v;
        v.reserve(1'000'000);
        // The size is the loop's counter: a NaN or infinity is dropped and the slot drawn again,
        // so the halves stay equal and exactly a million values come out.
        while (v.size() < 1'000'000) {
            if (v.size() % 2 == 0) {
                const float x = static_cast<float>(whole(rng));
                // One in four of the whole numbers gets a half: at size 8 a drawn 37 becomes 37.5,
                // at size 10 it stays 37.
                v.push_back(v.size() % 8 == 0 ? x + 0.5f : x);
            } else {
                const float x = std::bit_cast<float>(bits(rng));
                if (std::isfinite(x)) v.push_back(x);
            }
        }
        return v;
    }();
    return values;
}

void BM_format_single(benchmark::State& state) {
    const auto& values = inputs();
    for (auto _ : state) {
        std::size_t total = 0;
        for (float x : values) total += zarvell::format_single(x).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_format_single)->Unit(benchmark::kMillisecond);

void BM_to_chars(benchmark::State& state) {
    const auto& values = inputs();
    char buffer[32];
    for (auto _ : state) {
        std::size_t total = 0;
        for (float x : values) {
            // Works like printf's %.7g: 1234567 stays as it is, 12345678 becomes 1.234568e+07. The
            // longest texts have 13 characters, as -1.234567e-38 does, so the buffer cannot run
            // out.
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 7);
            total += static_cast<std::size_t>(r.ptr - buffer);
            // The total depends on the lengths alone; this makes the characters count as used too,
            // so that writing them cannot be optimized away.
            benchmark::DoNotOptimize(buffer);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_to_chars)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // A later run of the same name replaces the earlier time. Both benchmarks report in
        // milliseconds, so the units cancel in the ratio.
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ours = reporter.times.find("BM_format_single");
    const auto theirs = reporter.times.find("BM_to_chars");
    // A filter on the command line can leave either benchmark out, and then there is no ratio to
    // print. Below 1 means format_single was faster.
    if (ours != reporter.times.end() && theirs != reporter.times.end()) {
        std::printf("format_single / to_chars time ratio: %.2f\n", ours->second / theirs->second);
    }
    return 0;
}
