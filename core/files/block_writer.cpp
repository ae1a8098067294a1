#include "core/files/block_writer.h"

#include "core/files/output_file.h"
#include "core/files/signals.h"

namespace cuewright {

namespace {

// The thread starts with the signals that end a command held, and keeps
// them so: they are taken by the command's own thread, which holds them off
// across the renames.
std::thread held_thread(BlockWriter* writer, void (BlockWriter::*run)()) {
    const SignalsHeld held;
    return std::thread(run, writer);
}

}  // namespace

BlockWriter::BlockWriter(OutputFile& file) : file_(file), thread_(held_thread(this, &BlockWriter::run)) {}

BlockWriter::~BlockWriter() {
    {
        std::unique_lock lock(mutex_);
        wait_idle(lock);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BlockWriter::write(std::string_view bytes) {
    {
        std::unique_lock lock(mutex_);
        wait_idle(lock);
        if (failure_) std::rethrow_exception(failure_);
        block_ = bytes;
        busy_ = true;
    }
    changed_.notify_all();
}

void BlockWriter::wait() {
    std::unique_lock lock(mutex_);
    wait_idle(lock);
    if (failure_) std::rethrow_exception(failure_);
}

void BlockWriter::wait_idle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return !busy_; });
}

void BlockWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || ending_; });
        if (!busy_) return;
        const std::string_view block = block_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            file_.write(block);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) failure_ = failure;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace cuewright
