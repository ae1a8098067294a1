#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

namespace cuewright {

class OutputFile;

// Writes the full blocks of one output on a thread of its own, one block at a
// time, so that copying a block into the system's cache overlaps the work
// that fills the next one. What a write throws (the Failure naming the file
// and its folder) is thrown again by the next call, and by every one after.
class BlockWriter {
public:
    // Throws std::system_error when no thread can be had.
    explicit BlockWriter(OutputFile& file);
    // Waits for the block in hand; what it met goes with the output.
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Waits for the block before, then starts on `bytes`, which stay
    // untouched until the next call.
    void write(std::string_view bytes);
    // Waits for the block in hand, after which the file is the caller's
    // again.
    void wait();

private:
    // Waits until no block is in hand.
    void wait_idle(std::unique_lock<std::mutex>& lock);
    void run();

    OutputFile& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view block_;  // the block in hand
    bool busy_ = false;       // a block is in hand
    bool ending_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts once the rest is set
};

}  // namespace cuewright
