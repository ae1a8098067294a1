// One click on Format's "Go" in the real window, offscreen, on the folder
// given: the command and the browser's set-up after it. Prints the click's
// wall time in seconds and the process's peak resident memory in KiB; a
// command that fails ends the program with status 1.
// Run by command_costs, or: window_format_bench FOLDER

#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ui/feedback.h"
#include "ui/main_window.h"

namespace {

class QuietFeedback : public cuewright::Feedback {
public:
    bool failed = false;
    void beep() override {}
    void explain(QWidget*, const QString&) override {}
    void command_failed(QWidget*, const QString&, const QString& message) override {
        std::fprintf(stderr, "window_format_bench: %s\n", qPrintable(message));
        failed = true;
    }
    void command_warned(QWidget*, const QString&, const QString&) override {}
    void command_done(QWidget*, const QString&, const QString&) override {}
    QString choose_file(QWidget*, const QString&, const QString&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: window_format_bench FOLDER\n", stderr);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::filesystem::path folder = std::filesystem::absolute(argv[1]);  // outlives the window
    QuietFeedback feedback;
    cuewright::MainWindow window(feedback, [&folder] { return folder; });
    window.show();
    QApplication::processEvents();
    auto* go = window.findChild<QPushButton*>(QStringLiteral("Formatage"));
    if (go == nullptr) return 1;

    const auto started = std::chrono::steady_clock::now();
    go->click();
    const auto ended = std::chrono::steady_clock::now();
    if (feedback.failed) return 1;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%.6f %ld\n", std::chrono::duration<double>(ended - started).count(), usage.ru_maxrss);
    return 0;
}
