#pragma once

#include <windows.h>

#include <functional>

namespace cuewright {

// The calls through which outputs reach the disk. They hold the real calls;
// tests swap one for a failing version to inject a full disk or a failed
// replace, and put the real one back afterwards.
struct SystemCalls {
    std::function<HANDLE(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)> create_file;
    std::function<BOOL(HANDLE file, const void* bytes, DWORD size, DWORD* written)> write_file;
    std::function<BOOL(HANDLE file)> flush_file_buffers;
    std::function<BOOL(const wchar_t* link, const wchar_t* existing)> create_hard_link;
    std::function<BOOL(const wchar_t* from, const wchar_t* to, DWORD flags)> move_file;
};

// The calls in use; starts as the real ones.
SystemCalls& system_calls();

// The real calls, for a test that fails only some uses of one.
const SystemCalls& real_system_calls();

}  // namespace cuewright
