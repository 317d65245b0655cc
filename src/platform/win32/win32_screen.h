#pragma once
// Screen over GDI: captures copy the screen's DC (what the screen shows, whichever process
// drew it) into a 32-bit top-down DIB section, which is the Image layout already. A window's
// own DC is not used: a GPU-composited window (Chromium's) reads as black through it.

#include <memory>

#include "platform/screen.h"

namespace corvane::platform::win32 {

class Win32Screen final : public Screen {
  public:
    Win32Screen();
    ~Win32Screen() override;
    Win32Screen(const Win32Screen&) = delete;
    Win32Screen& operator=(const Win32Screen&) = delete;

    bool capture(const Rect& inclusive, Image& out) override;
    Size primarySize() const override;
    Size dotsPerInch() const override;

  private:
    // The memory DC and DIB section of the last capture size, kept for the next capture.
    struct Surface;
    std::unique_ptr<Surface> surface_;
};

}  // namespace corvane::platform::win32
