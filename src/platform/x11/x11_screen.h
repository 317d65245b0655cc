#pragma once
// Screen over Xlib: captures of the root window through MIT-SHM (one shared segment reused
// from capture to capture) with XGetImage as the fallback, converted to BGRX pixels.
//
// Capture contract details: the screen is the root window of the default screen; parts of
// the requested rectangle outside it come out black. Rectangles larger than kMaxCaptureExtent pixels
// on an axis are refused (false, empty image) rather than allocated. Only TrueColor and
// DirectColor visuals of 16, 24 or 32 bits per pixel are read; others make capture fail.

#include <cstdint>
#include <memory>

#include "platform/screen.h"
#include "platform/x11/connection.h"

namespace corvane::platform::x11 {

// How one row of an X image stores its pixels.
struct PixelLayout {
    int bitsPerPixel = 32;
    bool msbFirst = false;  // byte order of multi-byte pixels
    unsigned long redMask = 0xFF0000;
    unsigned long greenMask = 0x00FF00;
    unsigned long blueMask = 0x0000FF;
};

bool isSupported(const PixelLayout& layout);
// How `image` stores its pixels.
PixelLayout layoutOf(const XImage& image);
// Converts `width` pixels of one row into BGRX with the unused byte 0. Channels narrower than
// 8 bits are scaled to the full range (31 -> 255), wider ones keep their top 8 bits.
void convertRow(const std::uint8_t* source, Pixel* target, std::int32_t width, const PixelLayout& layout);

class X11Screen final : public Screen {
  public:
    // With `useSharedMemory` false, or when the server cannot share memory with this process
    // (a remote display, no MIT-SHM), every capture uses XGetImage.
    X11Screen(Connection& connection, bool useSharedMemory);
    ~X11Screen() override;
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    bool capture(const Rect& inclusive, Image& out) override;
    Size primarySize() const override;
    Size dotsPerInch() const override;

    // Whether captures currently go through MIT-SHM.
    bool usingSharedMemory() const { return shm_ != nullptr; }

  private:
    class SharedCapture;

    // Copies the on-screen rectangle (x, y, w, h) into `out` at (dx, dy).
    bool grabShared(int x, int y, int w, int h, Image& out, int dx, int dy);
    bool grabPlain(int x, int y, int w, int h, Image& out, int dx, int dy);

    Connection& c_;
    std::unique_ptr<SharedCapture> shm_;
    mutable Size size_;  // the root window's size, kept current from its ConfigureNotify events
};

}  // namespace corvane::platform::x11
