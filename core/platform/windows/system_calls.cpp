/*
 * Wraps the Windows calls in a table built on first use, and gives out one shared, changeable copy
 * of it.
 */
#include "core/platform/windows/system_calls.h"

namespace cuewright {

const SystemCalls& real_system_calls() {
    // The wrappers fix the arguments that the table's signatures leave out, such as null security
    // attributes, which keep a created handle from being inherited.
    static const SystemCalls calls{
        [](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
            return ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        },
        [](HANDLE file, const void* bytes, DWORD size, DWORD* written) {
            return ::WriteFile(file, bytes, size, written, nullptr);
        },
        [](HANDLE file) { return ::FlushFileBuffers(file); },
        [](const wchar_t* link, const wchar_t* existing) {
            return ::CreateHardLinkW(link, existing, nullptr);
        },
        [](const wchar_t* from, const wchar_t* to, DWORD flags) { return ::MoveFileExW(from, to, flags); },
    };
    return calls;
}

SystemCalls& system_calls() {
    // This is a copy, so swapping a member leaves the table of real calls intact for putting it
    // back.
    static SystemCalls calls = real_system_calls();
    return calls;
}

}  // namespace cuewright
