#pragma once
// X11Backend: the desktop program on the user's X11 desktop. The X display is opened first,
// before Qt starts (X11Session), so that a missing display ends in a clear message instead of
// inside Qt's start-up; the backend then puts the program's core (program::Core) on the session's services.
//
// The session brings its own QtEventLoop, which the X11 services and the controller share;
// it is created before the QApplication and is used only once the application runs.

#include <chrono>
#include <memory>
#include <string>

#include "app/gui_main.h"
#include "app/qt_event_loop.h"
#include "platform/x11/x11_platform.h"
#include "program/core.h"

namespace corvane::app {

class X11Session {
  public:
    // Opens the display of `options` (empty: DISPLAY). Null, with `error` set to a message
    // for the user that names the fallbacks, when it cannot be opened.
    static std::unique_ptr<X11Session> open(const platform::x11::X11Options& options, std::string& error);

    // One line for the start-up report, e.g. "X11 display :0 (MIT-SHM capture, XTEST input)".
    std::string description() const { return x11_->description(); }
    std::string displayName() const { return x11_->displayName(); }
    QtEventLoop& loop() { return *loop_; }
    platform::x11::X11Platform& x11() { return *x11_; }

  private:
    X11Session() = default;

    std::unique_ptr<QtEventLoop> loop_;  // before x11_, which refers to it
    std::unique_ptr<platform::x11::X11Platform> x11_;
};

class X11Backend final : public GuiBackend {
  public:
    // How long the end of the program waits for a move search still running on its thread.
    static constexpr std::chrono::milliseconds kSearchWaitLimit{2000};

    // The program's windows, sounds and dialogs use the services' shell (Qt's); reading,
    // input and timers the session's X11 services and loop.
    X11Backend(std::unique_ptr<X11Session> session, GuiServices& services);
    ~X11Backend() override;

    GuiCore core() override { return core_.parts(); }
    bool sharesScreenWithGame() const override { return true; }
    X11Session& session() { return *session_; }

  private:
    std::unique_ptr<X11Session> session_;
    program::Core core_;
};

}  // namespace corvane::app
