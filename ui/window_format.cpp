/*
 * Copies the format command and swaps its run for one that empties the shown tables first and
 * refills them on failure.
 */
#include "ui/window_format.h"

#include "core/subtitles/pair_tables.h"

namespace cuewright {

namespace {

CommandOutcome run_window_format(WorkState& state, const CommandCall& call) {
    // Emptied, the tables lend Format the memory they hold.
    state.Time_Table.clear();
    state.Text_Table.clear();
    try {
        return command_named("format").run(state, call);
    } catch (...) {
        reread_pair_tables(call.folder, state);
        throw;
    }
}

}  // namespace

const Command& window_format() {
    static const Command format = [] {
        Command command = command_named("format");
        // Only this copy changes, so the lookup in run_window_format still finds the plain run.
        command.run = run_window_format;
        return command;
    }();
    return format;
}

}  // namespace cuewright
