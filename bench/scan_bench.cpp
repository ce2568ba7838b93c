// Reading typed number fields into a Single, against the standard library's
// reading of the same texts into a Double.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numbers/scan_number.h"

namespace {

// Both the length of the list and the item count the benchmarks report, so the rates stay per
// field.
constexpr int FIELDS = 1'000'000;

// Leading zeros can occur, and a count of 0 gives an empty text.
std::string digits(std::mt19937_64& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}

// Texts both readers accept, all within the range of a Single: small and
// large whole numbers, decimals, exponents, long mantissas, signs.
std::string random_field(std::mt19937_64& rng) {
    // One field in four is negative. A plus is never written, since from_chars does not accept one
    // in front.
    const std::string sign = rng() % 4 == 0 ? "-" : "";
    switch (rng() % 5) {
        case 0: return sign + digits(rng, 1 + static_cast<int>(rng() % 3));
        case 1: return sign + digits(rng, 1 + static_cast<int>(rng() % 10));
        case 2: return sign + digits(rng, 1 + static_cast<int>(rng() % 6)) + "." + digits(rng, 1 + static_cast<int>(rng() % 6));
        // The exponent runs from -35 to 34, which keeps the extremes inside a Single: at most
        // 9.99999999e34, and at least 0.00000001e-35, or 1e-43, when not zero. With no decimals
        // drawn the text is like 7.e12, which is still a valid number.
        case 3: return sign + digits(rng, 1) + "." + digits(rng, static_cast<int>(rng() % 9)) + "e" +
                       std::to_string(static_cast<int>(rng() % 70) - 35);
        // From 9 to 34 digits in all, more than a Double can hold exactly in general, so the
        // readers must also deal with digits beyond their precision.
        default: return sign + digits(rng, 1 + static_cast<int>(rng() % 12)) + "." + digits(rng, 8 + static_cast<int>(rng() % 15));
    }
}

const std::vector<std::string>& fields() {
    static const std::vector<std::string> all = [] {
        std::mt19937_64 rng(1987);
        std::vector<std::string> v;
        v.reserve(FIELDS);
        for (int i = 0; i < FIELDS; ++i) v.push_back(random_field(rng));
        return v;
    }();
    return all;
}

void BM_ScanNumberToSingle(benchmark::State& state) {
    const auto& texts = fields();
    for (auto _ : state) {
        float sum = 0;
        // Scanning and the conversion to a Single are timed together. Adding up the results keeps
        // each call in use.
        for (const std::string& t : texts) sum += zarvell::store_single(zarvell::scan_number(t, 0).field);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FIELDS);
}
BENCHMARK(BM_ScanNumberToSingle)->Unit(benchmark::kMillisecond);

void BM_FromCharsToDouble(benchmark::State& state) {
    const auto& texts = fields();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& t : texts) {
            // from_chars leaves its target alone when it fails, so starting from 0 keeps an
            // earlier field's value out of the sum.
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FIELDS);
}
BENCHMARK(BM_FromCharsToDouble)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    // Gives 0 for a benchmark that did not run, which main takes as no measurement, so it never
    // divides by zero.
    double time(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the million texts before the first benchmark starts; the calls in the benchmarks then
    // just fetch the finished list.
    fields();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.time("BM_ScanNumberToSingle");
    const double theirs = reporter.time("BM_FromCharsToDouble");
    if (ours > 0 && theirs > 0) {
        std::printf("scan_number + store_single / from_chars(double): %.2f\n", ours / theirs);
    }
    return 0;
}
