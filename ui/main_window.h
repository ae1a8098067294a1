#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command.h"
#include "core/files/folder_path.h"
#include "core/subtitles/work_state.h"
#include "ui/browser.h"
#include "ui/feedback.h"
#include "ui/player_actions.h"
#include "ui/speech_points.h"
#include "ui/sync_box_menu.h"
#include "ui/window_controls.h"

class QPushButton;

namespace cuewright {

// The window "Subtitle": it owns the work state for the life of the process,
// runs a command on each "Go" and the reset on "Reinit.", and hands the
// scroll bar and the Start and End buttons to the browser.
class MainWindow : public QWidget {
public:
    // Where the commands find their files, asked at the start and at every
    // click. May throw; the program's own (the current folder, followed when
    // moved and found again when made anew after a deletion) throws Failure.
    using FolderSource = std::function<std::filesystem::path()>;

    explicit MainWindow(Feedback& feedback, FolderSource folder = current_folder);

    const WorkState& state() const { return state_; }

    // Reaches the mpv listening at `socket` rather than starting one.
    void attach_player(const QString& socket) { player_.attach(socket); }

private:
    // The title and the tooltips name `folder`, found anew at every click, so
    // a folder that was moved is followed; Synchro's also names the map of
    // its last run.
    void show_folder(const std::filesystem::path& folder);

    void format_clicked();
    void build_clicked();
    void synchro_clicked();
    void reset();
    // Asks for a subtitle file in time with the film and fills the boxes
    // with the two sync points found from it; Synchro is left to the user.
    void sync_points_from_reference();
    // Sync points found (from a reference or the film's speech): the boxes,
    // the two subtitles in the labels and the browser, and the summary.
    void show_found_points(const QString& title, const PointsResult& points);
    void show_go_captions();
    // The four boxes, Start Real, Start File, End Real, End File.
    void fill_sync_boxes(const SyncTexts& texts);

    // Runs `command` with `operands` on the working folder, asked anew (the
    // tooltips follow it); only when it ran to its end does `go` read "OK",
    // and its notice (empty when all is well) is returned with the folder.
    // Any exception of the lookup or the command is shown, and the window
    // goes on: nothing is returned.
    struct Completed {
        Message notice;
        std::filesystem::path folder;
    };
    std::optional<Completed> run_command(QPushButton* go, const Command& command,
                                         std::vector<std::string> operands = {});
    void focus_named_box(std::string_view message);
    // Shows the notice of a completed command, if it has one.
    void tell(const Command& command, const Message& notice);

    WorkState state_;
    Feedback& feedback_;
    FolderSource folder_;
    WindowControls controls_;
    Browser browser_;
    PlayerActions player_;
    SpeechPoints speech_points_;
    SyncBoxMenu sync_menu_;
    QString last_map_;  // what the last Synchro's map does, in words
};

}  // namespace cuewright
