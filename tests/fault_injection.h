#pragma once

// Faults injected into the system calls the outputs are written through: the
// n-th use of one call fails with an error number, and every use is recorded
// in order. The real calls are back when the object goes away.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/platform/posix/system_calls.h"

namespace cuewright::testing {

class InjectedFaults {
public:
    InjectedFaults() {
        auto& calls = system_calls();
        const auto& real = real_system_calls();
        calls.openat = [this, &real](int dir, const char* name, int flags, mode_t mode) {
            const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
            if (unnamed && !unnamed_files_) return errno = EOPNOTSUPP, -1;
            return fails(unnamed ? "openat unnamed" : "openat named") ? -1
                                                                      : real.openat(dir, name, flags, mode);
        };
        calls.write = [this, &real](int fd, const void* bytes, std::size_t size) -> ssize_t {
            if (on_write) on_write(fd);
            return fails("write") ? -1 : real.write(fd, bytes, size);
        };
        calls.fsync = [this, &real](int fd) {
            const bool folder = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY && is_folder(fd);
            return fails(folder ? "fsync folder" : "fsync file") ? -1 : real.fsync(fd);
        };
        calls.fchmod = [this, &real](int fd, mode_t mode) {
            return fails("fchmod") ? -1 : real.fchmod(fd, mode);
        };
        calls.close = [this, &real](int fd) {
            const int closed = real.close(fd);
            return fails("close") ? -1 : closed;
        };
        calls.linkat = [this, &real](int from_dir, const char* from, int to_dir, const char* to, int flags) {
            return fails(flags & AT_SYMLINK_FOLLOW ? "linkat name" : "linkat keep")
                       ? -1
                       : real.linkat(from_dir, from, to_dir, to, flags);
        };
        calls.renameat = [this, &real](int from_dir, const char* from, int to_dir, const char* to) {
            return fails("renameat") ? -1 : real.renameat(from_dir, from, to_dir, to);
        };
    }
    ~InjectedFaults() { system_calls() = real_system_calls(); }
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    // The `nth` use (from 1) of `call` fails with `error`.
    void fail(const std::string& call, int nth, int error) { faults_[call] = {nth, error}; }
    // As on a file system without unnamed temporary files.
    void without_unnamed_files() { unnamed_files_ = false; }

    const std::vector<std::string>& log() const { return log_; }
    // Called before every write, with its file.
    std::function<void(int fd)> on_write;

private:
    static bool is_folder(int fd) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    }
    bool fails(const std::string& call) {
        log_.push_back(call);
        const int count = ++counts_[call];
        const auto fault = faults_.find(call);
        if (fault == faults_.end() || fault->second.first != count) return false;
        errno = fault->second.second;
        log_.back() += " failed";
        return true;
    }

    std::map<std::string, std::pair<int, int>> faults_;
    std::map<std::string, int> counts_;
    std::vector<std::string> log_;
    bool unnamed_files_ = true;
};

}  // namespace cuewright::testing
