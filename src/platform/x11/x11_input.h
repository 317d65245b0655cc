#pragma once
// Input over the XTEST extension: pointer moves, button and key events as if from the
// physical devices, and the pointer's state from XQueryPointer.
//
// Buttons are physical (1 left, 2 middle, 3 right): the server applies the user's pointer
// mapping to XTEST events as it does to the real mouse, which is what the caller expects after
// it has exchanged left and right itself for a user with swapped buttons. Without XTEST the
// pointer is still moved (XWarpPointer) but button and key events are not sent.

#include <X11/X.h>

#include <cstdint>

#include "platform/input.h"
#include "platform/screen.h"
#include "platform/x11/connection.h"

namespace corvane::platform::x11 {

// The pixel whose normalised coordinate trunc(65535.0 / (extent - 1) * pixel) is `normalised`,
// or the last pixel below it when no pixel maps there exactly. Values outside 0..65535 are
// clamped; an extent of 1 or less gives 0.
std::int32_t denormalise(std::int32_t normalised, std::int32_t extent);

// The keysym of a Windows virtual-key code, or NoSymbol for codes without one here.
KeySym keysymForVirtualKey(int virtualKey);

class X11Input final : public Input {
  public:
    // `screen` gives the primary screen size that the normalised coordinates span.
    X11Input(Connection& connection, const Screen& screen);

    Point cursorPos() const override;
    void setCursorPos(Point screen) override;
    void moveAbsolute(std::int32_t normX, std::int32_t normY) override;
    void buttonDown(Button b) override;
    void buttonUp(Button b) override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    bool isButtonDown(Button b) const override;
    bool buttonsSwapped() const override;

    bool hasXTest() const { return xtest_; }

  private:
    void movePointer(Point screen);
    void button(Button b, bool press);
    void key(int virtualKey, bool press);

    Connection& c_;
    const Screen& screen_;
    bool xtest_ = false;
};

}  // namespace corvane::platform::x11
