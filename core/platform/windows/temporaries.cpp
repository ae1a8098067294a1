#include "core/platform/windows/temporaries.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cwchar>

#include "core/files/temporary_files.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> named{false};
    wchar_t path[1024] = {};
};
std::array<Slot, 16> registered;

}  // namespace

// A writer keeps its temporary file open, with write access, until it is in
// place. Opening it without sharing anything fails while any such handle
// exists, so a file this open gets was left by a killed command; it is
// opened to be deleted on close.
void remove_stale_temporaries(const WorkingFolder& working) {
    const std::filesystem::path& folder = working.path();
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder / L"*.cuewright-tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const std::filesystem::path name(found.cFileName);
        if (!is_temporary_name(utf8_of(name))) continue;
        const HANDLE stale = ::CreateFileW((folder / name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (stale != INVALID_HANDLE_VALUE) ::CloseHandle(stale);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

int register_temporary(const std::filesystem::path& path) {
    const std::wstring& name = path.native();
    if (name.size() >= std::size(Slot{}.path)) return -1;
    for (std::size_t i = 0; i < registered.size(); ++i) {
        Slot& slot = registered[i];
        bool expected = false;
        if (!slot.taken.compare_exchange_strong(expected, true)) continue;
        std::wmemcpy(slot.path, name.c_str(), name.size() + 1);
        slot.named.store(true);
        return int(i);
    }
    return -1;
}

void unregister_temporary(int slot) {
    if (slot < 0) return;
    registered[std::size_t(slot)].named.store(false);
    registered[std::size_t(slot)].taken.store(false);
}

// The writer's handle shares deletion, so the file goes as soon as the
// process has ended and its handles are closed.
void remove_registered_temporaries() {
    for (Slot& slot : registered)
        if (slot.named.load()) ::DeleteFileW(slot.path);
}

}  // namespace cuewright
