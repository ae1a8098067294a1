#pragma once

// A window on a temporary working folder, with a feedback that counts beeps
// and keeps messages, and small builders for subtitle files.

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "subtitle_files.h"
#include "test_support.h"
#include "ui/feedback.h"
#include "ui/main_window.h"

namespace cuewright::testing {

struct Message {
    QString kind;  // "failed", "warned" or "done"
    QString command;
    QString text;
    QString captions;  // the three "Go" captions when the message came
};

inline const QString kDuree = QStringLiteral("Dur\u00e9e");
inline const QString kReinit = QStringLiteral("R\u00e9initialise");

template <class Control>
Control* control(const QWidget& window, const QString& name) {
    auto* found = window.findChild<Control*>(name);
    if (found == nullptr) qFatal("no control named %s", qPrintable(name));
    return found;
}

inline QString go_captions(const QWidget& window) {
    return control<QPushButton>(window, "Formatage")->text() + " " +
           control<QPushButton>(window, "Construire")->text() + " " +
           control<QPushButton>(window, kDuree)->text();
}

// A refused choice's explanation: the control it was shown at, and why.
struct Refusal {
    QString control;
    QString why;
};

class RecordingFeedback : public Feedback {
public:
    int beeps = 0;
    std::vector<Refusal> refusals;
    std::vector<Message> messages;
    // What a file dialog answers, and the folders the dialogs opened in.
    QString chosen_file;
    std::vector<QString> dialog_folders;

    void beep() override { ++beeps; }
    void explain(QWidget* control, const QString& why) override {
        refusals.push_back({control->objectName(), why});
    }
    void command_failed(QWidget* window, const QString& command, const QString& text) override {
        messages.push_back({"failed", command, text, go_captions(*window)});
    }
    void command_warned(QWidget* window, const QString& command, const QString& text) override {
        messages.push_back({"warned", command, text, go_captions(*window)});
    }
    void command_done(QWidget* window, const QString& command, const QString& text) override {
        messages.push_back({"done", command, text, go_captions(*window)});
    }
    QString choose_file(QWidget*, const QString&, const QString& folder) override {
        dialog_folders.push_back(folder);
        return chosen_file;
    }
};

// Subtitle i of the generated files: on screen from 2i s for 1.5 s.
inline std::string start_of(int i) {
    return timecode(std::int64_t{i} * 2000);
}
inline std::string time_line_of(int i) {
    return time_line(std::int64_t{i} * 2000, std::int64_t{i} * 2000 + 1500);
}

// n subtitles, subtitle i reading "Line i".
inline std::string subtitle_file(int n) {
    std::vector<Cue> cues;
    for (int i = 1; i <= n; ++i) cues.push_back({time_line_of(i), "Line " + std::to_string(i)});
    return subtitle_file(cues);
}

// Runs the test inside `folder` as the current working folder.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// The action reading `text`, before any shortcut shown after a tab.
QAction* action_named(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text().section('\t', 0, 0) == text) return action;
    return nullptr;
}

// Opens the context menu of `box` as a right click does, and hands the menu
// shown to `use` while it is open; the menu is closed after.
void with_context_menu(QLineEdit* box, const std::function<void(QMenu&)>& use) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        shown = true;
        use(*menu);
        menu->close();
    });
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    if (!shown) qFatal("no context menu was shown");
}

struct Harness {
    TempFolder folder;
    RecordingFeedback feedback;
    // The window's folder lookup; a test may point it elsewhere or make it throw.
    std::function<std::filesystem::path()> lookup = [this] { return folder.path(); };
    MainWindow window{feedback, [this] { return lookup(); }};

    QPushButton* button(const QString& name) const { return control<QPushButton>(window, name); }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(window, name); }
    QLabel* label(const QString& name) const { return control<QLabel>(window, name); }
    QScrollBar* scroll() const { return control<QScrollBar>(window, "Scroll"); }
    QString text(const QString& name) const { return box(name)->text(); }
    QString caption(const QString& name) const { return label(name)->text(); }

    void write(const std::string& name, const std::string& bytes) const { write_file(folder / name, bytes); }
    std::string read(const std::string& name) const { return read_file(folder / name); }

    // subtitle.srt := bytes, then Format's "Go".
    void format(const std::string& bytes) const {
        write("subtitle.srt", bytes);
        button("Formatage")->click();
    }
    void browse_to(int value) const { scroll()->setValue(value); }
};

}  // namespace cuewright::testing
