// Throughput of the three commands on a large generated subtitle file.
// Run: build/bench/commands_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "tests/subtitle_files.h"

namespace {

using namespace cuewright;

constexpr int kSubtitles = 100000;

// One working folder for the whole run, filled once by Format and Build so
// each benchmark has its input.
class Folder {
public:
    // Writes cues that start 2.5 seconds apart and last 2 seconds; the last, number 100000, ends
    // at 250002 seconds, or 69:26:42, which still fits two digits of hours.
    Folder() {
        // The random suffix keeps runs apart, as the destructor deletes the whole folder.
        path_ = std::filesystem::temp_directory_path() /
                ("cuewright-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directory(path_);
        std::vector<testing::Cue> cues;
        for (int i = 1; i <= kSubtitles; ++i)
            cues.push_back(
                {testing::time_line(std::int64_t{i} * 2500, std::int64_t{i} * 2500 + 2000),
                 "The subtitle number " + std::to_string(i) + " says something,\r\nand then a little more."});
        // Binary mode keeps each \r\n as written, and the temporary stream closes at the end of
        // the statement, so the file is complete before a command reads it.
        std::ofstream(path_ / kSubtitleSrt, std::ios::binary) << testing::subtitle_file(cues);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::size_t size_of(const char* name) const { return std::filesystem::file_size(path_ / name); }

private:
    std::filesystem::path path_;
};

Folder& folder() {
    // Built on the first call and destroyed at normal exit, so all benchmarks share one folder.
    static Folder instance;
    return instance;
}

void BM_Format(benchmark::State& bench) {
    for (auto _ : bench) {
        // A fresh state each time, so that no iteration starts from what the one before left in
        // it.
        WorkState state;
        benchmark::DoNotOptimize(format_command(state, folder().path()));
    }
    bench.SetBytesProcessed(bench.iterations() * std::int64_t(folder().size_of(kSubtitleSrt)));
}
BENCHMARK(BM_Format)->Unit(benchmark::kMillisecond);

void BM_Build(benchmark::State& bench) {
    WorkState setup;
    // Build's input is what Format writes, so Format runs first, outside the timed loop.
    format_command(setup, folder().path());
    for (auto _ : bench) {
        benchmark::DoNotOptimize(build_command(folder().path()));
    }
    // Build reads two files, so its throughput counts the bytes of both.
    bench.SetBytesProcessed(bench.iterations() *
                            std::int64_t(folder().size_of(kSubtitleTxt) + folder().size_of(kSubtitleDat)));
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_Synchro(benchmark::State& bench) {
    WorkState setup;
    // The order matters: Format makes Build's input, and Build makes the file that Synchro
    // re-times.
    format_command(setup, folder().path());
    build_command(folder().path());
    // The same four times as in the help of cuewright-cli: 3590 real seconds against 3593 in the
    // file, a scale of about 0.99917.
    const SyncTexts texts{"00:00:10,000", "00:00:12,000", "01:00:00,000", "01:00:05,000"};
    for (auto _ : bench) {
        WorkState state;
        benchmark::DoNotOptimize(synchro_command(state, folder().path(), texts));
    }
    bench.SetBytesProcessed(bench.iterations() * std::int64_t(folder().size_of(kSousTitresSrt)));
}
BENCHMARK(BM_Synchro)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
