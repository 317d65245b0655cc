#include "app/main_window.h"

namespace corvane::app {

namespace {

MainDialogServices dialogServices(MainWindowParts& parts, display::ZindleDisplay& display) {
    // The lambda keeps references to the caller's board and reader, not to `parts`.
    return {parts.resources,
            parts.run,
            display,
            parts.shell,
            parts.settings,
            [&board = parts.board, &reader = parts.reader, window = parts.gameWindow] {
                GameLayout layout;
                layout.screenKind = static_cast<int>(board.screenKind);
                layout.anchor = reader.gameAnchor();
                layout.window = window ? window() : platform::kNoWindow;
                return layout;
            }};
}

}  // namespace

MainWindow::MainWindow(MainWindowParts parts, MainDialogOptions options)
    : display_(parts.run, parts.board, parts.resources),
      windows_(parts.windows),
      dialog_(dialogServices(parts, display_), std::move(options)),
      controller_(parts.run, parts.board, controller::ControllerServices(parts.loop, parts.input, windows_),
                  parts.reader, parts.chooser, display_, dialog_) {
    dialog_.setCommands(this);
    if (parts.hintReason)
        dialog_.hintPanel().setToolTipSource(
            [reason = std::move(parts.hintReason)] { return QString::fromStdString(reason()); });
}

MainWindow::~MainWindow() {
    dialog_.setCommands(nullptr);
}

void MainWindow::start() {
    dialog_.show();
    controller_.start();
}

}  // namespace corvane::app
