#include "platform/win32/win32_input.h"

#include <windows.h>

#include <algorithm>

namespace corvane::platform::win32 {

namespace {

void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
}

void sendKey(int virtualKey, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(virtualKey);
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(INPUT));
}

DWORD buttonFlag(Button b, bool up) {
    switch (b) {
        case Button::Left:
            return up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
        case Button::Right:
            return up ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_RIGHTDOWN;
        case Button::Middle:
            return up ? MOUSEEVENTF_MIDDLEUP : MOUSEEVENTF_MIDDLEDOWN;
    }
    return 0;
}

}  // namespace

Point Win32Input::cursorPos() const {
    POINT p{};
    if (!GetCursorPos(&p))
        return {};
    return {p.x, p.y};
}

void Win32Input::setCursorPos(Point screen) {
    SetCursorPos(screen.x, screen.y);
}

void Win32Input::moveAbsolute(std::int32_t normX, std::int32_t normY) {
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, std::clamp(normX, 0, 65535),
              std::clamp(normY, 0, 65535));
}

void Win32Input::buttonDown(Button b) {
    sendMouse(buttonFlag(b, false));
}

void Win32Input::buttonUp(Button b) {
    sendMouse(buttonFlag(b, true));
}

void Win32Input::keyDown(int virtualKey) {
    sendKey(virtualKey, false);
}

void Win32Input::keyUp(int virtualKey) {
    sendKey(virtualKey, true);
}

bool Win32Input::isButtonDown(Button b) const {
    const int vk = b == Button::Left ? VK_LBUTTON : b == Button::Right ? VK_RBUTTON : VK_MBUTTON;
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

bool Win32Input::buttonsSwapped() const {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

}  // namespace corvane::platform::win32
