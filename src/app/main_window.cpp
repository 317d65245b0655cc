/*
 * Builds the main window from the caller's parts. The parts are split into the program's core
 * references and the dialog's services. The program is wired to the dialog as its view, and start
 * shows the dialog before the controller starts.
 */
#include "app/main_window.h"

namespace corvane::app {

namespace {

program::CoreParts coreParts(MainWindowParts& parts) {
    return {parts.loop,   parts.input,   parts.windows,    parts.run,        parts.board,
            parts.reader, parts.chooser, parts.hintReason, parts.gameWindow, parts.random};
}

MainDialogServices dialogServices(MainWindowParts& parts, display::ZindleDisplay& display) {
    // The lambda keeps references to the caller's board and reader, not to `parts`.
    return {parts.resources,
            parts.run,
            display,
            parts.shell,
            parts.settings,
            [&board = parts.board, &reader = parts.reader, window = parts.gameWindow] {
                return program::currentGameLayout(board, reader, window ? window() : platform::kNoWindow);
            },
            parts.random,
            &parts.loop};
}

}  // namespace

// Member order matters: program_ is built first, so its display exists when the dialog's services
// are made, and windows_ wraps the backend's window system before connect receives its address.
MainWindow::MainWindow(MainWindowParts parts, MainDialogOptions options)
    : program_(coreParts(parts), parts.resources),
      windows_(parts.windows),
      dialog_(dialogServices(parts, program_.display()), std::move(options)) {
    program_.useSettings(parts.settings);
    program_.connect(dialog_, {.windows = &windows_});
    dialog_.setCommands(&program_.commands());
    if (parts.hintReason)
        dialog_.hintPanel().setToolTipSource(
            [reason = std::move(parts.hintReason)] { return QString::fromStdString(reason()); });
}

MainWindow::~MainWindow() {
    // Cleared before the disconnect, so the dialog holds no pointer to the program's commands
    // while they are taken down.
    dialog_.setCommands(nullptr);
    program_.disconnect();  // the controller goes before its view
}

void MainWindow::start() {
    dialog_.show();
    program_.controller().start();
}

}  // namespace corvane::app
