#pragma once
// Input: the pointer and keyboard of the desktop, as a user would drive them.

#include "platform/types.h"

namespace corvane::platform {

// Physical mouse buttons.
enum class Button { Left = 0, Right = 1, Middle = 2 };

class Input {
  public:
    virtual ~Input() = default;

    // Pointer position in screen coordinates.
    virtual Point cursorPos() const = 0;
    // Moves the pointer without any button event (SetCursorPos).
    virtual void setCursorPos(Point screen) = 0;
    // One absolute pointer move to normalised coordinates: 0..65535 span the primary screen
    // from its first to its last pixel on each axis.
    virtual void moveAbsolute(std::int32_t normX, std::int32_t normY) = 0;
    // Press or release a physical button at the current pointer position (no swapping is
    // applied here: the caller has already mapped logical to physical buttons).
    virtual void buttonDown(Button b) = 0;
    virtual void buttonUp(Button b) = 0;
    // Key events by Windows virtual-key code (0x11 Control, 0x30 the 0 key, ...).
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;
    // Whether the physical button is held at this moment (GetAsyncKeyState).
    virtual bool isButtonDown(Button b) const = 0;
    // Whether the user has swapped the primary and secondary buttons.
    virtual bool buttonsSwapped() const = 0;
};

}  // namespace corvane::platform
