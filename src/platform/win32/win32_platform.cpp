#include "platform/win32/win32_platform.h"

#include <windows.h>

#include "platform/win32/win32_input.h"
#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_window_system.h"

namespace corvane::platform::win32 {

namespace {

std::string& dpiAwareness() {
    static std::string obtained = "not set";
    return obtained;
}

}  // namespace

std::string makeDpiAware() {
    if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        dpiAwareness() = "per-monitor v2";
    else if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
        dpiAwareness() = "per-monitor";
    else if (SetProcessDPIAware())
        dpiAwareness() = "system";
    else
        dpiAwareness() = "unaware";
    return dpiAwareness();
}

struct Win32Platform::Parts {
    explicit Parts(EventLoop& loop) : platform{windows, screen, input, loop, shell, launcher, random} {}

    Win32WindowSystem windows;
    Win32Screen screen;
    Win32Input input;
    Win32Shell shell;
    ThreadLauncher launcher;
    Random random;
    Platform platform;
};

Win32Platform::Win32Platform(EventLoop& loop) : parts_(std::make_unique<Parts>(loop)) {}
Win32Platform::~Win32Platform() = default;

Platform& Win32Platform::platform() {
    return parts_->platform;
}
WindowSystem& Win32Platform::windows() {
    return parts_->windows;
}
Screen& Win32Platform::screen() {
    return parts_->screen;
}
Input& Win32Platform::input() {
    return parts_->input;
}
Shell& Win32Platform::shell() {
    return parts_->shell;
}

std::string Win32Platform::description() const {
    const Size s = parts_->screen.primarySize();
    const Size dpi = parts_->screen.dotsPerInch();
    return "Win32 desktop " + std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
           std::to_string(dpi.width) + " dpi (DPI awareness: " + dpiAwareness() +
           ", screen-DC capture, SendInput)";
}

}  // namespace corvane::platform::win32
