#pragma once
// MainWindow: the desktop program's main window on the program (program::Program, which
// wires the hint display, the controller and the settings). The window is the controller's
// view, the buttons and the minimise go to the controller, the controller's timers run on
// the given event loop (Qt's in the program), and the main tick sees the program's own
// windows (the bug report) through OwnWindows.
//
// Everything the controller reads and plays through (backend, reader, engine, run state)
// belongs to the caller and must outlive this object.

#include <functional>
#include <memory>
#include <string>

#include "app/base_template_dlg.h"
#include "app/own_windows.h"
#include "controller/controller.h"
#include "display/zindle_display.h"
#include "program/program.h"

namespace corvane::app {

struct MainWindowParts {
    model::RunState& run;
    model::BoardState& board;
    platform::EventLoop& loop;
    platform::Input& input;
    platform::WindowSystem& windows;  // the backend's
    model::GameReader& reader;
    model::ActionChooser& chooser;
    imaging::ResourceStore& resources;
    SettingsAccess& settings;
    platform::Shell& shell;  // the user's desktop (web pages, sounds)
    // Why the engine chose the hint on the panel, for its tooltip; none when not given.
    std::function<std::string()> hintReason;
    // The game's browser window, for the bug report; none when not given.
    std::function<platform::WindowId()> gameWindow;
    // The program's pseudo-random generator, seeded at start-up; may be null.
    platform::Random* random = nullptr;
};

class MainWindow final {
  public:
    MainWindow(MainWindowParts parts, MainDialogOptions options = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window and starts the controller (main tick and clock enable).
    void start();

    CBaseTemplateDlg& dialog() { return dialog_; }
    program::Program& program() { return program_; }
    controller::Controller& controller() { return program_.controller(); }
    display::ZindleDisplay& display() { return program_.display(); }

  private:
    program::Program program_;
    OwnWindows windows_;
    CBaseTemplateDlg dialog_;
};

}  // namespace corvane::app
