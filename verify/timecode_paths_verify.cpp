// The proof behind the quick timecode paths: over their whole domain they
// give the general paths' bits. Every 32-bit pattern goes through both ways
// of writing a time, and every dd:dd:dd,ddd and dd:dd:dd.ddd text through
// both ways of reading one and through Conv_Single, which reads the same
// text at its fixed positions. Takes a minute or so on all cores; the tests run
// a sample of the same comparison.
// Run: make verify, or verify/timecode_paths_verify [threads]

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/time/timecode.h"

namespace {

using namespace cuewright;

struct Tally {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> quick{0};
    std::atomic<std::uint64_t> mismatches{0};
};

// Runs `work(part)` for parts 0 to parts - 1 on `threads` threads.
template <class Work>
void in_parallel(unsigned threads, unsigned parts, Work work) {
    std::atomic<unsigned> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (unsigned part; (part = next++) < parts;) work(part);
        });
    for (auto& thread : pool) thread.join();
}

void report_mismatch(Tally& tally, const std::string& what) {
    if (tally.mismatches++ < 10) std::fprintf(stderr, "MISMATCH: %s\n", what.c_str());
}

// Every float: the quick writer, where it answers, gives the general one's
// twelve characters, and it answers for every time in the range.
void verify_writer(unsigned threads, Tally& tally) {
    constexpr unsigned kParts = 4096;
    in_parallel(threads, kParts, [&](unsigned part) {
        std::uint64_t checked = 0, quick = 0;
        const std::uint64_t first = std::uint64_t{part} << 20;
        for (std::uint64_t bits = first; bits < first + (std::uint64_t{1} << 20); ++bits) {
            const float seconds = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            char general[12];
            char fast[12];
            timecode_paths::general_hhmmss(seconds, general);
            ++checked;
            if (!timecode_paths::quick_hhmmss(seconds, fast)) {
                if (in_timecode_range(seconds))
                    report_mismatch(tally, "the quick writer refused " + std::to_string(bits));
                continue;
            }
            ++quick;
            if (std::memcmp(general, fast, 12) != 0)
                report_mismatch(tally, "bits " + std::to_string(bits) + ": " + std::string(general, 12) +
                                           " against " + std::string(fast, 12));
        }
        tally.checked += checked;
        tally.quick += quick;
    });
}

// Every text of the quick reader's domain: both separators, every digit.
void verify_reader(unsigned threads, Tally& tally) {
    in_parallel(threads, 200, [&](unsigned part) {
        const char separator = part < 100 ? ',' : '.';
        const unsigned hours = part % 100;
        char text[] = "00:00:00,000";
        text[0] = static_cast<char>('0' + hours / 10);
        text[1] = static_cast<char>('0' + hours % 10);
        text[8] = separator;
        std::uint64_t checked = 0;
        for (unsigned rest = 0; rest < 10'000'000; ++rest) {
            unsigned n = rest;
            for (const int at : {11, 10, 9, 7, 6, 4, 3}) {
                text[at] = static_cast<char>('0' + n % 10);
                n /= 10;
            }
            const std::string_view view(text, 12);
            const std::optional<float> general = timecode_paths::general_read(view);
            const std::optional<float> fast = timecode_paths::quick_read(view);
            const float fixed = Conv_Single(view);
            ++checked;
            // Both refuse minutes or seconds beyond 59, and agree to the bit
            // with each other and with Conv_Single elsewhere.
            if (general.has_value() != fast.has_value() ||
                (general && (std::bit_cast<std::uint32_t>(*general) != std::bit_cast<std::uint32_t>(*fast) ||
                             std::bit_cast<std::uint32_t>(fixed) != std::bit_cast<std::uint32_t>(*fast))))
                report_mismatch(tally, std::string(view));
        }
        tally.checked += checked;
        tally.quick += checked;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                      : std::max(1u, std::thread::hardware_concurrency());
    Tally writer;
    verify_writer(threads, writer);
    std::printf("Conv_hhmmss: %llu floats, %llu by the quick way, %llu mismatches\n",
                static_cast<unsigned long long>(writer.checked.load()),
                static_cast<unsigned long long>(writer.quick.load()),
                static_cast<unsigned long long>(writer.mismatches.load()));
    Tally reader;
    verify_reader(threads, reader);
    std::printf("read_timecode: %llu texts, %llu mismatches\n",
                static_cast<unsigned long long>(reader.checked.load()),
                static_cast<unsigned long long>(reader.mismatches.load()));
    return writer.mismatches == 0 && reader.mismatches == 0 ? 0 : 1;
}
