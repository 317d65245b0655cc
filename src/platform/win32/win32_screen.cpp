#include "platform/win32/win32_screen.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace corvane::platform::win32 {

namespace {

// The screen's DC for one scope.
class ScreenDc {
  public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

}  // namespace

struct Win32Screen::Surface {
    Surface(HDC screen, std::int32_t w, std::int32_t h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(screen);
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dc && bitmap)
            previous = SelectObject(dc, bitmap);
    }
    ~Surface() {
        if (dc && previous)
            SelectObject(dc, previous);
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool ok() const { return dc && bitmap && bits && previous; }

    std::int32_t width;
    std::int32_t height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
};

Win32Screen::Win32Screen() = default;
Win32Screen::~Win32Screen() = default;

bool Win32Screen::capture(const Rect& r, Image& out) {
    const std::int64_t w64 = std::int64_t{r.right} - r.left + 1;
    const std::int64_t h64 = std::int64_t{r.bottom} - r.top + 1;
    if (w64 < 1 || h64 < 1 || w64 > 32768 || h64 > 32768) {
        out = Image();
        return w64 < 1 || h64 < 1;
    }
    const auto w = static_cast<std::int32_t>(w64);
    const auto h = static_cast<std::int32_t>(h64);
    if (out.width() != w || out.height() != h)
        out = Image(w, h);
    ScreenDc screen;
    if (!screen.get())
        return false;
    if (!surface_ || surface_->width != w || surface_->height != h) {
        surface_.reset();
        auto s = std::make_unique<Surface>(screen.get(), w, h);
        if (!s->ok())
            return false;
        surface_ = std::move(s);
    }
    auto* bits = static_cast<Pixel*>(surface_->bits);
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Only the part on the screens is copied; the rest stays black.
    const std::int32_t vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const std::int32_t vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const std::int32_t left = std::max(r.left, vx);
    const std::int32_t top = std::max(r.top, vy);
    const std::int32_t right = std::min(r.right, vx + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
    const std::int32_t bottom = std::min(r.bottom, vy + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
    const bool whole = left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    if (!whole)
        std::memset(bits, 0, count * sizeof(Pixel));
    GdiFlush();
    bool ok = true;
    if (left <= right && top <= bottom)
        ok = BitBlt(surface_->dc, left - r.left, top - r.top, right - left + 1, bottom - top + 1,
                    screen.get(), left, top, SRCCOPY | CAPTUREBLT) != 0;
    GdiFlush();
    std::memcpy(out.pixels().data(), bits, count * sizeof(Pixel));
    for (Pixel& p : out.pixels()) p &= 0x00FFFFFFu;
    return ok;
}

Size Win32Screen::primarySize() const {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Size Win32Screen::dotsPerInch() const {
    ScreenDc screen;
    if (!screen.get())
        return {96, 96};
    return {GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
}

}  // namespace corvane::platform::win32
