/*
 * Swaps in a Qt message handler for the guard's lifetime. The handler is a plain function, so its
 * state sits in file-level variables and one guard at a time may be alive.
 */
#include "launcher/no_display_exit.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace cuewright {

namespace {

const char* exit_message = nullptr;
QtMessageHandler previous_handler = nullptr;
QStringList held_messages;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt finds no platform to run on only as a fatal error, which aborts.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", exit_message);
        // _Exit runs no destructors or exit handlers, so held messages are dropped with the
        // half-built application.
        std::_Exit(1);
    }
    held_messages.append(qFormatLogMessage(type, context, message));
}

}  // namespace

NoDisplayExit::NoDisplayExit(const char* message) {
    exit_message = message;
    previous_handler = qInstallMessageHandler(handle);
}

NoDisplayExit::~NoDisplayExit() {
    qInstallMessageHandler(previous_handler);
    for (const QString& message : held_messages) std::fprintf(stderr, "%s\n", qPrintable(message));
    held_messages.clear();
}

}  // namespace cuewright
