#pragma once

// Another program's handle on a file, as an indexer, a virus scanner or a
// sync client opens one for a moment, sharing only what `share` lets.

#include <windows.h>

#include <filesystem>

namespace cuewright::testing {

class HeldFile {
public:
    HeldFile(const std::filesystem::path& path, DWORD share)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

}  // namespace cuewright::testing
