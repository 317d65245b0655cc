#include "platform/win32/win32_window_system.h"

#include <windows.h>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"

namespace corvane::platform::win32 {

namespace {

BOOL CALLBACK collect(HWND w, LPARAM list) {
    reinterpret_cast<std::vector<WindowId>*>(list)->push_back(windowId(w));
    return TRUE;
}

}  // namespace

std::vector<WindowId> Win32WindowSystem::topLevelWindows() const {
    std::vector<WindowId> out;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&out));
    return out;
}

std::vector<WindowId> Win32WindowSystem::descendants(WindowId parent) const {
    std::vector<WindowId> out;
    if (parent != kNoWindow && IsWindow(hwnd(parent)))
        EnumChildWindows(hwnd(parent), collect, reinterpret_cast<LPARAM>(&out));
    return out;
}

bool Win32WindowSystem::isWindow(WindowId w) const {
    return w != kNoWindow && IsWindow(hwnd(w));
}

bool Win32WindowSystem::isVisible(WindowId w) const {
    return w != kNoWindow && IsWindowVisible(hwnd(w));
}

bool Win32WindowSystem::isMinimised(WindowId w) const {
    return w != kNoWindow && IsIconic(hwnd(w));
}

std::string Win32WindowSystem::title(WindowId w) const {
    if (w == kNoWindow)
        return {};
    const int length = GetWindowTextLengthW(hwnd(w));
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int n = GetWindowTextW(hwnd(w), text.data(), length + 1);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return narrow(text);
}

std::string Win32WindowSystem::className(WindowId w) const {
    if (w == kNoWindow)
        return {};
    wchar_t name[257] = {};
    const int n = GetClassNameW(hwnd(w), name, 257);
    return n > 0 ? narrow(std::wstring_view(name, static_cast<std::size_t>(n))) : std::string();
}

Rect Win32WindowSystem::windowRect(WindowId w) const {
    RECT r{};
    if (w == kNoWindow || !GetWindowRect(hwnd(w), &r))
        return {};
    return {r.left, r.top, r.right, r.bottom};
}

WindowId Win32WindowSystem::desktopWindow() const {
    return windowId(GetDesktopWindow());
}

WindowId Win32WindowSystem::foregroundWindow() const {
    return windowId(GetForegroundWindow());
}

bool Win32WindowSystem::setForegroundWindow(WindowId w) {
    if (!isWindow(w))
        return false;
    const bool ok = SetForegroundWindow(hwnd(w)) != 0;
    BringWindowToTop(hwnd(w));
    return ok;
}

WindowId Win32WindowSystem::windowFromPoint(Point screen) const {
    return windowId(WindowFromPoint(POINT{screen.x, screen.y}));
}

WindowId Win32WindowSystem::parent(WindowId w) const {
    if (!isWindow(w))
        return kNoWindow;
    HWND p = GetAncestor(hwnd(w), GA_PARENT);
    return p == nullptr || p == GetDesktopWindow() ? kNoWindow : windowId(p);
}

bool Win32WindowSystem::resizeWindow(WindowId w, std::int32_t width, std::int32_t height) {
    if (!isWindow(w) || width < 1 || height < 1)
        return false;
    return SetWindowPos(hwnd(w), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) !=
           0;
}

WindowId Win32WindowSystem::findTopLevel(const std::string& className, const std::string& title) const {
    const std::wstring c = widen(className);
    const std::wstring t = widen(title);
    return windowId(FindWindowW(c.c_str(), t.c_str()));
}

}  // namespace corvane::platform::win32
