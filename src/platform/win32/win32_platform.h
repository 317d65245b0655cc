#pragma once
// The Win32 backend as one object: window system, screen, input and shell over USER32 and
// GDI32, with the launcher (threads) and random generator of the program. The event loop is
// the front end's (a Win32EventLoop on the UI thread). This header includes no Windows
// headers.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace corvane::platform::win32 {

// Makes the process per-monitor DPI aware (v2 where the system has it, else per-monitor,
// else system aware), so rectangles, captures and input are physical pixels. Call once,
// before any window is created; returns what was obtained, e.g. "per-monitor v2".
std::string makeDpiAware();

class Win32Platform {
  public:
    explicit Win32Platform(EventLoop& loop);
    ~Win32Platform();
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    Platform& platform();
    WindowSystem& windows();
    Screen& screen();
    Input& input();
    Shell& shell();
    // One line for the start-up report.
    std::string description() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace corvane::platform::win32
