#pragma once

// A working folder for the command targets, one per fuzzing process, on a
// memory file system where there is one so that flushes cost nothing.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace cuewright::fuzzing {

inline const std::filesystem::path& folder();

inline void remove_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}

inline const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "cuewright-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    // Registered after the path, so it runs before the path goes away.
    [[maybe_unused]] static const bool removed_at_exit = std::atexit(remove_folder) == 0;
    return path;
}

inline void put(const char* name, std::string_view bytes) {
    std::ofstream out(folder() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) std::abort();
}

// Splits the fuzzer's bytes at NUL bytes into `count` parts, the last one
// taking the rest.
inline std::vector<std::string_view> parts(const uint8_t* data, size_t size, std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> split;
    while (split.size() + 1 < count) {
        const auto end = rest.find('\0');
        split.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    split.push_back(rest);
    return split;
}

}  // namespace cuewright::fuzzing
