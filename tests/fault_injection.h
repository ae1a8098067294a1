#pragma once

// Faults injected into the steps by which outputs reach the disk, on either
// platform: the n-th use of one step fails with an error number, and every
// step taken is recorded in order. The outputs run fault-free again when the
// object goes away.

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/platform/disk_faults.h"

namespace cuewright::testing {

// Whether this platform's outputs take the step at all.
#ifdef _WIN32
constexpr bool taken_here(DiskStep step) {
    return step == DiskStep::CreateNamed || step == DiskStep::Write || step == DiskStep::FlushFile ||
           step == DiskStep::KeepOld || step == DiskStep::Replace;
}
#else
constexpr bool taken_here(DiskStep /*step*/) {
    return true;
}
#endif

class InjectedFaults {
public:
    InjectedFaults() {
        disk_fault() = [this](DiskStep step, std::intptr_t file) {
            if (step == DiskStep::CreateUnnamed && !unnamed_files_) return EOPNOTSUPP;
            if (step == DiskStep::Write && on_write) on_write(file);
            if (on_step) on_step(step);
            log_.push_back(step);
            const int count = ++counts_[step];
            const auto fault = faults_.find(step);
            if (fault == faults_.end()) return 0;
            const auto [nth, error] = fault->second;
            return nth == count || nth == kEvery ? error : 0;
        };
    }
    ~InjectedFaults() { disk_fault() = nullptr; }
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    // The `nth` use (from 1) of `step` fails with `error`.
    void fail(DiskStep step, int nth, int error) { faults_[step] = {nth, error}; }
    void fail_every(DiskStep step, int error) { faults_[step] = {kEvery, error}; }
    // As on a file system without unnamed temporary files (all of Windows).
    void without_unnamed_files() { unnamed_files_ = false; }

    const std::vector<DiskStep>& log() const { return log_; }
    // Called before every write, with its file's descriptor or handle.
    std::function<void(std::intptr_t file)> on_write;
    // Called before every step.
    std::function<void(DiskStep step)> on_step;

private:
    static constexpr int kEvery = 0;
    std::map<DiskStep, std::pair<int, int>> faults_;
    std::map<DiskStep, int> counts_;
    std::vector<DiskStep> log_;
    bool unnamed_files_ = true;
};

}  // namespace cuewright::testing
