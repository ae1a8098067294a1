// Sync points found between a film's subtitles and a disturbed reference made
// from them, at a film's size and far beyond it.
// Run: build/bench/matching_bench

#include <benchmark/benchmark.h>

#include "core/matching/sync_points.h"
#include "matching_pairs.h"

namespace {

using namespace cuewright;

void find_points(benchmark::State& state) {
    const auto lines = testing::film_subtitles(static_cast<std::size_t>(state.range(0)), 7);
    const testing::SubtitlePair pair =
        testing::disturbed_pair(lines, {24000.0 / 1001.0 / 25.0, 93.5}, {0.1, 0.1, 0.05, 0.05, 0.2}, 8);
    for (auto _ : state) {
        const MatchOutcome outcome = find_sync_points(pair.file, pair.real);
        if (outcome.refusal != MatchRefusal::None) state.SkipWithError("the pair did not match");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(find_points)->Arg(1500)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
