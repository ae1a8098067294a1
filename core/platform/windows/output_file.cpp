#include "core/files/output_file.h"

#include <algorithm>
#include <cerrno>

#include "core/files/file_error.h"
#include "core/files/file_kind.h"
#include "core/files/temporary_files.h"
#include "core/files/working_folder.h"
#include "core/platform/disk_faults.h"
#include "core/platform/windows/device_names.h"
#include "core/platform/windows/handle.h"
#include "core/platform/windows/held_files.h"
#include "core/platform/windows/native.h"
#include "core/platform/windows/temporaries.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

constexpr DWORD kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// The error a step ended with: the one a test injected, or the system's.
int step_error(int injected) {
    return injected ? injected : errno_of(::GetLastError());
}

// Puts `from` over `to`, waiting while another program holds `to`; 0 or
// the error number.
int replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (const int error = injected_fault(DiskStep::Replace)) return error;
    return retry_while_held(to, [&] { return ::MoveFileExW(from.c_str(), to.c_str(), kReplace) != 0; });
}

// The file a link (a symbolic link or a junction) leads to, as the system
// names it, without the "\\?\" that marks a long name.
bool final_path(const std::filesystem::path& link, std::filesystem::path& target) {
    const HANDLE file = ::CreateFileW(link.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    if (length >= name.size()) {
        name.resize(length);
        length = ::GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(file);
    if (length == 0 || length >= name.size()) return false;
    name.resize(length);
    if (name.starts_with(L"\\\\?\\UNC\\"))
        name = L"\\" + name.substr(7);
    else if (name.starts_with(L"\\\\?\\"))
        name = name.substr(4);
    target = name;
    return true;
}

}  // namespace

struct OutputFile::Native {
    std::filesystem::path target;     // the file replaced
    std::filesystem::path temporary;  // the temporary file, while it has its own name
    Handle file;                      // open for writing until the file is in place
    int slot = -1;                    // its entry among the files a console event removes
    // The old target kept aside, while it is. It is not held open: a file
    // open anywhere cannot be replaced, and the kept name is the target's
    // file too. Commands in its folder wait for the lock this command holds.
    std::filesystem::path kept;
    int kept_slot = -1;

    void drop_kept() {
        if (!kept.empty()) ::DeleteFileW(kept.c_str());
        kept.clear();
        unregister_temporary(kept_slot);
        kept_slot = -1;
    }
};

OutputFile::OutputFile(WorkingFolder& working, std::string_view name, std::string_view /*like*/)
    : folder_(working.path()), shown_name_(name), native_(std::make_unique<Native>()) {
    const std::filesystem::path& folder = working.path();
    Native& n = *native_;
    n.target = folder / path_from_utf8(name);
    leaf_ = utf8_of(n.target.filename());
    if (device_name_in(n.target))
        throw not_a_regular_file("Cannot write", shown_name_, folder_, FileKind::Device,
                                 kNotAFileOutputAdvice);
    DWORD attributes = ::GetFileAttributesW(n.target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::filesystem::path real;
        if (!final_path(n.target, real)) fail(errno_of(::GetLastError()));
        n.target = real;
        folder_ = real.parent_path();
        leaf_ = utf8_of(real.filename());
        shown_name_ = leaf_ + " (linked from " + std::string(name) + ")";
        attributes = ::GetFileAttributesW(n.target.c_str());
    }
    if (leaf_.empty() || leaf_ == "." || leaf_ == "..") fail(EISDIR);
    const DWORD folder_attributes = ::GetFileAttributesW(folder_.c_str());
    if (folder_attributes == INVALID_FILE_ATTRIBUTES || !(folder_attributes & FILE_ATTRIBUTE_DIRECTORY))
        fail(ENOTDIR);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) fail(EISDIR);

    // An existing target must be a file on a disk that can be written and
    // replaced: opening it for writing and deletion changes nothing in it,
    // and fails while another program holds it without letting it be
    // replaced, so a command refused for that leaves nothing behind. Device
    // names (NUL, CON...) open as devices.
    Handle probe;
    const int refused = retry_while_held(n.target, [&] {
        probe.reset(::CreateFileW(n.target.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        return bool(probe) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
    });
    if (refused) fail(refused);
    if (probe) {
        const DWORD type = ::GetFileType(probe.get());
        probe.reset();
        if (type != FILE_TYPE_DISK)
            throw not_a_regular_file("Cannot write", shown_name_, folder_,
                                     type == FILE_TYPE_PIPE ? FileKind::NamedPipe : FileKind::Device,
                                     kNotAFileOutputAdvice);
    }

    // Open, with write access, from its creation until it is in place: the
    // next command's clean-up cannot take it for a killed command's.
    while (!n.file) {
        n.temporary = folder_ / path_from_utf8(temporary_name(leaf_));
        n.slot = register_temporary(n.temporary);
        const int injected = injected_fault(DiskStep::CreateNamed);
        if (!injected)
            n.file.reset(::CreateFileW(n.temporary.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (n.file) break;
        const DWORD error = ::GetLastError();
        unregister_temporary(n.slot);
        n.slot = -1;
        n.temporary.clear();
        if (injected || error != ERROR_FILE_EXISTS) fail(injected ? injected : errno_of(error));
    }
}

OutputFile::~OutputFile() {
    Native& n = *native_;
    n.file.reset();
    if (!n.temporary.empty()) ::DeleteFileW(n.temporary.c_str());
    unregister_temporary(n.slot);
    n.drop_kept();
}

void OutputFile::write(std::string_view bytes) {
    const HANDLE file = native_->file.get();
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD size = DWORD(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        const int injected = injected_fault(DiskStep::Write, reinterpret_cast<std::intptr_t>(file));
        if (injected || !::WriteFile(file, bytes.data(), size, &written, nullptr)) fail(step_error(injected));
        if (written == 0) fail(ENOSPC);
        bytes.remove_prefix(written);
    }
}

// The file stays open until it is in place, so that it stays held; the
// system reports no delayed write error at CloseHandle that flushing has
// not reported.
void OutputFile::finish() {
    const HANDLE file = native_->file.get();
    const int injected = injected_fault(DiskStep::FlushFile, reinterpret_cast<std::intptr_t>(file));
    if (injected || !::FlushFileBuffers(file)) fail(step_error(injected));
}

void OutputFile::replace_target() {
    Native& n = *native_;
    if (const int error = replace_file(n.temporary, n.target)) fail(error);
    n.file.reset();
    n.temporary.clear();
    unregister_temporary(n.slot);
    n.slot = -1;
}

std::string OutputFile::identity() const {
    if (std::string file = identity_at(folder_ / path_from_utf8(leaf_)); !file.empty()) return file;
    // Names that differ only in case name one file here.
    std::string name = leaf_;
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const std::string folder = identity_at(folder_);
    return folder.empty() ? std::string() : folder + "/" + name;
}

std::string OutputFile::temporary() const {
    return utf8_of(native_->temporary.filename());
}

void OutputFile::leave_temporary() {
    Native& n = *native_;
    n.file.reset();
    unregister_temporary(n.slot);
    n.slot = -1;
    n.temporary.clear();
}

void OutputFile::drop_old() {
    native_->drop_kept();
}

// MOVEFILE_WRITE_THROUGH returns once the folder's new entry is on the disk;
// Windows lets no program but an administrator's flush a folder itself.
void OutputFile::sync_folder() {}

OutputFile::Old OutputFile::keep_old_aside() {
    Native& n = *native_;
    if (::GetFileAttributesW(n.target.c_str()) == INVALID_FILE_ATTRIBUTES) return Old::None;
    // Hard links need NTFS; elsewhere (FAT, some network shares) nothing
    // can be kept aside, and a failed second replace cannot be undone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        n.kept = folder_ / path_from_utf8(temporary_name(leaf_));
        n.kept_slot = register_temporary(n.kept);
        const int injected = injected_fault(DiskStep::KeepOld);
        const int error = injected ? injected : retry_while_held(n.target, [&] {
            return ::CreateHardLinkW(n.kept.c_str(), n.target.c_str(), nullptr) != 0;
        });
        if (error == 0) return Old::Kept;
        n.kept.clear();
        n.drop_kept();
        if (error != EEXIST) break;
    }
    return Old::NotKept;
}

int OutputFile::undo_replace(Old old) {
    Native& n = *native_;
    switch (old) {
        case Old::Kept:
            if (const int error = replace_file(n.kept, n.target)) return error;
            n.kept.clear();
            return 0;
        case Old::None:
            return retry_while_held(n.target, [&] { return ::DeleteFileW(n.target.c_str()) != 0; });
        case Old::NotKept: break;
    }
    return EPERM;
}

void OutputFile::fail(int error_number) const {
    throw file_error("Cannot write", shown_name_, folder_, error_number, kWriteAdvice);
}

}  // namespace cuewright
