#pragma once

#include <sys/types.h>

#include <utility>
#include <vector>

#include "core/files/working_folder.h"
#include "core/platform/linux/descriptor.h"

namespace cuewright {

struct WorkingFolder::Native {
    Descriptor dir;       // the folder, opened once; empty when it cannot be
    int error = 0;        // why it cannot be
    bool locked = false;  // whether this holds locks at all

    // Each folder locked, by device and inode, in that order.
    struct Held {
        std::pair<dev_t, ino_t> key;
        Descriptor fd;
    };
    std::vector<Held> held;
    int relocks = 0;

    // Locks the folder open as `folder` as well, unless it is held already
    // or this holds no locks:
    // at once, or after every folder it comes before in the order, which
    // may mean letting all go and taking them again.
    void lock_also(int folder);
};

}  // namespace cuewright
