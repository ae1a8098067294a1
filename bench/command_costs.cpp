// What each command of cuewright-cli costs against the honest floor: a
// durable copy of the same output bytes (cp of the outputs, then sync of the
// copies). Generates its files, times paired runs in alternating order and
// prints medians with the peak resident memory of each command.
//
// Run: make bench, or
//   command_costs --cli build/cuewright-cli [--window build/bench/window_format_bench]
//                 --data build/bench-data [--pairs 7] [--sizes 100000,1000000]
//   command_costs generate COUNT SEED realistic|varied FILE

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/subtitle_generator.h"

namespace {

namespace fs = std::filesystem;
using cuewright::bench::Shape;

constexpr std::uint32_t kSeed = 16;
// Sync points that stretch the times a little: no time leaves the range.
const std::vector<std::string> kSyncTexts = {"00:00:12,000", "00:00:10,000", "50:03:00,000", "50:00:00,000"};

struct Run {
    double seconds = 0;
    long peak_kib = 0;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "command_costs: %s\n", what.c_str());
    std::exit(1);
}

// Runs a program in `folder` with its output to `out` (or nowhere), and
// returns its wall time and peak resident memory.
Run run(const std::vector<std::string>& argv, const fs::path& folder, std::string* out = nullptr) {
    int pipe_ends[2] = {-1, -1};
    if (out && ::pipe(pipe_ends) != 0) fail("cannot make a pipe");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) fail("cannot fork");
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        if (out) {
            ::dup2(pipe_ends[1], STDOUT_FILENO);
            ::close(pipe_ends[0]);
            ::close(pipe_ends[1]);
        } else if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            ::_exit(126);
        }
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    if (out) {
        ::close(pipe_ends[1]);
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
            out->append(buffer, std::size_t(got));
        ::close(pipe_ends[0]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) fail("lost a child");
    const auto ended = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(argv[0] + " " + argv.back() + " failed");
    return {std::chrono::duration<double>(ended - started).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Command {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;
};

std::vector<Command> commands() {
    std::vector<std::string> synchro = {"synchro"};
    synchro.insert(synchro.end(), kSyncTexts.begin(), kSyncTexts.end());
    return {{"format", {"format"}, {"subtitle.txt", "subtitle.dat"}},
            {"build", {"build"}, {"sous-titres.srt"}},
            {"synchro",
             synchro,
             {"titres-dur\xC3\xA9"
              "e.srt"}}};
}

// cp of the outputs into a folder of their own, then sync of the copies.
// The copies of the run before are overwritten, as each command replaces
// its outputs of the run before: both pay for the old blocks they free.
double durable_copy(const fs::path& folder, const std::vector<std::string>& outputs) {
    const fs::path copies = folder / "copies";
    fs::create_directories(copies);
    std::vector<std::string> cp = {"cp", "--"};
    std::vector<std::string> sync = {"sync", "--"};
    for (const auto& name : outputs) {
        cp.push_back(name);
        sync.push_back((copies / name).string());
    }
    cp.push_back(copies.string());
    return run(cp, folder).seconds + run(sync, folder).seconds;
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file.flush()) fail("cannot write " + path.string());
}

struct Row {
    std::string command;
    std::size_t subtitles = 0;
    double seconds = 0;
    long peak_kib = 0;
    std::string against;
    double against_seconds = 0;
    double target = 0;
    double ratio() const { return seconds / against_seconds; }
};

std::string mib(long kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", double(kib) / 1024);
    return text;
}

struct Options {
    std::string cli;
    std::string window;
    fs::path data;
    int pairs = 7;
    std::vector<std::size_t> sizes = {100000, 1000000};
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--cli")
            options.cli = fs::absolute(value).string();
        else if (flag == "--window")
            options.window = fs::absolute(value).string();
        else if (flag == "--data")
            options.data = fs::absolute(value);
        else if (flag == "--pairs")
            options.pairs = std::stoi(value);
        else if (flag == "--sizes") {
            options.sizes.clear();
            std::stringstream list(value);
            for (std::string size; std::getline(list, size, ',');) options.sizes.push_back(std::stoul(size));
        } else
            fail("unknown option " + flag);
    }
    if (options.cli.empty() || options.data.empty()) fail("give --cli and --data");
    return options;
}

// The window's click on Format, timed by the window program itself.
Run window_click(const Options& options, const fs::path& folder) {
    std::string out;
    const Run process = run({options.window, folder.string()}, folder, &out);
    Run click;
    if (std::sscanf(out.c_str(), "%lf %ld", &click.seconds, &click.peak_kib) != 2)
        fail("the window benchmark gave no time");
    click.peak_kib = process.peak_kib;
    return click;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "generate") {
        const Shape shape = std::string(argv[4]) == "varied" ? Shape::Varied : Shape::Realistic;
        write_file(argv[5], cuewright::bench::generate_subtitles(std::stoul(argv[2]),
                                                                 std::uint32_t(std::stoul(argv[3])), shape));
        return 0;
    }
    const Options options = parse(argc, argv);
    fs::create_directories(options.data);

    // The floor of a process that does next to nothing: Format on 3 subtitles.
    const fs::path tiny = options.data / "tiny";
    fs::create_directories(tiny);
    write_file(tiny / "subtitle.srt", cuewright::bench::generate_subtitles(3, kSeed, Shape::Realistic));
    long tiny_peak = 0;
    long tiny_window_peak = 0;
    for (int i = 0; i < 3; ++i) tiny_peak = run({options.cli, "format"}, tiny).peak_kib;
    if (!options.window.empty()) tiny_window_peak = window_click(options, tiny).peak_kib;

    std::vector<Row> rows;
    std::vector<std::string> notes;
    // The peak of each command of the command line at each size.
    std::map<std::string, std::map<std::size_t, long>> peaks;
    for (const std::size_t size : options.sizes) {
        const fs::path folder = options.data / std::to_string(size);
        fs::create_directories(folder);
        write_file(folder / "subtitle.srt",
                   cuewright::bench::generate_subtitles(size, kSeed, Shape::Realistic));
        const auto input_size = fs::file_size(folder / "subtitle.srt");
        fs::remove_all(folder / "copies");
        for (const auto& command : commands()) {
            std::vector<std::string> call = {options.cli};
            call.insert(call.end(), command.arguments.begin(), command.arguments.end());
            run(call, folder);  // makes the inputs of the next command, and warms the cache
            durable_copy(folder, command.outputs);
            std::vector<double> times, copies;
            long peak = 0;
            for (int pair = 0; pair < options.pairs; ++pair) {
                if (pair % 2) copies.push_back(durable_copy(folder, command.outputs));
                const Run timed = run(call, folder);
                times.push_back(timed.seconds);
                peak = std::max(peak, timed.peak_kib);
                if (pair % 2 == 0) copies.push_back(durable_copy(folder, command.outputs));
            }
            const double target = command.name == "format" ? 1.5 : command.name == "build" ? 1.0 : 1.3;
            rows.push_back({command.name, size, median(times), peak, "durable copy", median(copies), target});
            peaks[command.name][size] = peak;
        }
        if (!options.window.empty()) {
            std::vector<double> clicks, cli;
            long peak = 0;
            for (int pair = 0; pair < options.pairs; ++pair) {
                if (pair % 2) cli.push_back(run({options.cli, "format"}, folder).seconds);
                const Run click = window_click(options, folder);
                clicks.push_back(click.seconds);
                peak = std::max(peak, click.peak_kib);
                if (pair % 2 == 0) cli.push_back(run({options.cli, "format"}, folder).seconds);
            }
            rows.push_back({"window format", size, median(clicks), peak, "cli format", median(cli), 1.3});
            // The window keeps the tables: what it holds above a tiny file's
            // peak is to stay within the input's size.
            const long above = peak - tiny_window_peak;
            notes.push_back("window format, " + std::to_string(size) + " subtitles: peak " + mib(above) +
                            " above a tiny file's (" + mib(tiny_window_peak) + "), subtitle.srt " +
                            mib(long(input_size / 1024)) +
                            (above * 1024 <= long(input_size) ? ": met" : ": MISSED"));
        }
    }
    notes.push_back("tiny file: the command line's Format peaks at " + mib(tiny_peak));
    // The command line keeps nothing per subtitle: its memory is flat in the
    // file's size.
    for (const auto& [name, by_size] : peaks) {
        const long small = by_size.begin()->second;
        for (const auto& [size, peak] : by_size) {
            if (size == by_size.begin()->first) continue;
            notes.push_back(name + ", " + std::to_string(size) + " subtitles: peak " + mib(peak - small) +
                            " above that at " + std::to_string(by_size.begin()->first) +
                            (peak - small <= 2048 ? " (within 2 MiB): met" : ": MISSED"));
        }
    }

    std::printf("| command | subtitles | median wall time | peak resident | against | its median | ratio | "
                "target |\n");
    std::printf("|---|---:|---:|---:|---|---:|---:|---:|\n");
    for (const Row& row : rows) {
        std::printf("| %s | %zu | %.3f s | %s | %s | %.3f s | %.2f | %s %.1f |\n", row.command.c_str(),
                    row.subtitles, row.seconds, mib(row.peak_kib).c_str(), row.against.c_str(),
                    row.against_seconds, row.ratio(),
                    row.ratio() <= row.target ? "met, <=" : "MISSED, <=", row.target);
    }
    std::printf("\nMedians of %d paired runs, alternated.\n", options.pairs);
    for (const auto& note : notes) std::printf("- %s\n", note.c_str());
    return 0;
}
