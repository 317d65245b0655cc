#pragma once
// Input through SendInput, SetCursorPos and GetAsyncKeyState. Absolute moves use the
// normalised 0..65535 coordinates of the primary screen as they are.

#include "platform/input.h"

namespace corvane::platform::win32 {

class Win32Input final : public Input {
  public:
    Point cursorPos() const override;
    void setCursorPos(Point screen) override;
    void moveAbsolute(std::int32_t normX, std::int32_t normY) override;
    void buttonDown(Button b) override;
    void buttonUp(Button b) override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    // GetAsyncKeyState reports the physical buttons, as this contract asks.
    bool isButtonDown(Button b) const override;
    bool buttonsSwapped() const override;
};

}  // namespace corvane::platform::win32
