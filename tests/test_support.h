#pragma once

// Small helpers shared by the tests: a temporary working folder and byte-exact
// file access.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/temporary_files.h"
#include "core/messages/failure.h"
#include "core/text/paths.h"
#include "subtitle_files.h"

namespace cuewright::testing {

// Every element of one of the work state's tables, in order.
template <class Table>
std::vector<std::string> entries_of(const Table& table) {
    std::vector<std::string> entries;
    for (std::size_t i = 1; i <= table.count(); ++i) entries.emplace_back(table.entry(i));
    return entries;
}

// A fresh, empty folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = base / ("cuewright-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // `name` is UTF-8, as the program's own names are.
    std::filesystem::path operator/(const std::string& name) const { return path_ / path_from_utf8(name); }

private:
    std::filesystem::path path_;
};

// A TempFolder in memory where the machine has such a file system, so that
// thousands of flushed outputs stay fast.
class InMemoryFolder : public TempFolder {
public:
    InMemoryFolder() : TempFolder(base()) {}

private:
    static std::filesystem::path base() {
        return std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                         : std::filesystem::temp_directory_path();
    }
};

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines each ended by CR LF, as the program writes them.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// A subtitle file of `count` subtitles whose texts carry `tag` and whose
// times are shifted by `hours`, so outputs of two such files never match.
inline std::string subtitles(int count, char tag, int hours) {
    std::vector<Cue> cues;
    for (int i = 1; i <= count; ++i) {
        const std::int64_t ms = std::int64_t{hours} * 3'600'000 + std::int64_t{i} * 2500;
        cues.push_back({time_line(ms, ms + 1000), "Subtitle " + std::string(1, tag) + std::to_string(i) +
                                                      " says something,\r\nand a little more."});
    }
    return subtitle_file(cues);
}

// Names each case of a table after its `name` field, so CTest names and
// failures say which case it is.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

// The temporary files in a folder, each name followed by a space; empty
// when a command left none.
inline std::string temporaries_in(const std::filesystem::path& folder) {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (is_temporary_name(entry.path().filename().string()))
            found += entry.path().filename().string() + " ";
    return found;
}

// The names in a folder, sorted, to check that nothing was left behind.
inline std::string list_folder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(utf8_of(entry.path().filename()));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names) joined += name + "\n";
    return joined;
}

// The names in a folder with each file's modification time and the
// folder's, to show that nothing was written there. On Windows the folder
// lock's file comes and goes, so the folder's own time is left out there.
inline std::string folder_state(const std::filesystem::path& folder) {
    std::string state = list_folder(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        state += std::to_string(entry.last_write_time().time_since_epoch().count()) + "\n";
#ifndef _WIN32
    state += std::to_string(std::filesystem::last_write_time(folder).time_since_epoch().count());
#endif
    return state;
}

// What an action fails with, or "no failure".
inline std::string failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

}  // namespace cuewright::testing
