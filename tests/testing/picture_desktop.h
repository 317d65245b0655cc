/*
 * Builds a fake desktop from one picture: PictureScreen copies rectangles out of the picture, and
 * RectWindows gives window rectangles by id. Desktop wires both, with a resource store, into a
 * CaptureContext for the capture primitives. coordinatePicture fills a picture so that each pixel
 * shows its own position.
 */
#pragma once
// A desktop of one picture and a few window rectangles, for the capture primitives.

#include <map>

#include "imaging/capture.h"
#include "platform/screen.h"
#include "platform/window_system.h"

namespace corvane::testing {

class PictureScreen : public platform::Screen {
  public:
    platform::Image picture;
    bool fail = false;
    int captures = 0;

    bool capture(const platform::Rect& r, platform::Image& out) override {
        ++captures;
        // Rectangles are inclusive here: {0, 0, 9, 9} yields a 10 by 10 image. Pixels outside the
        // picture keep whatever the new Image holds.
        out = platform::Image(r.right - r.left + 1, r.bottom - r.top + 1);
        for (std::int32_t y = r.top; y <= r.bottom; ++y)
            for (std::int32_t x = r.left; x <= r.right; ++x)
                if (picture.contains(x, y))
                    out.setPixel(x - r.left, y - r.top, picture.pixel(x, y));
        // With fail set the image is still filled; only the return value reports failure.
        return !fail;
    }
    // The screen size follows the picture, so assigning a picture also resizes the screen.
    platform::Size primarySize() const override { return picture.size(); }
    platform::Size dotsPerInch() const override { return {96, 96}; }
};

class RectWindows : public platform::WindowSystem {
  public:
    static constexpr platform::WindowId kDesktop = 1;
    // Only this map carries state; titles, class names, focus and hit tests answer empty or 0.
    std::map<platform::WindowId, platform::Rect> rects;

    std::vector<platform::WindowId> topLevelWindows() const override { return {}; }
    std::vector<platform::WindowId> descendants(platform::WindowId) const override { return {}; }
    bool isWindow(platform::WindowId w) const override { return rects.count(w) != 0; }
    bool isVisible(platform::WindowId w) const override { return isWindow(w); }
    bool isMinimised(platform::WindowId) const override { return false; }
    std::string title(platform::WindowId) const override { return {}; }
    std::string className(platform::WindowId) const override { return {}; }
    platform::Rect windowRect(platform::WindowId w) const override {
        auto it = rects.find(w);
        return it == rects.end() ? platform::Rect{} : it->second;
    }
    platform::WindowId desktopWindow() const override { return kDesktop; }
    platform::WindowId foregroundWindow() const override { return 0; }
    bool setForegroundWindow(platform::WindowId) override { return false; }
    platform::WindowId windowFromPoint(platform::Point) const override { return 0; }
    platform::WindowId parent(platform::WindowId) const override { return 0; }
    bool resizeWindow(platform::WindowId, std::int32_t, std::int32_t) override { return false; }
    platform::WindowId findTopLevel(const std::string&, const std::string&) const override { return 0; }
};

// A picture whose pixel (x, y) has red x, green y and blue x ^ y (all modulo 256), so any
// misplaced copy shows.
inline platform::Image coordinatePicture(std::int32_t width, std::int32_t height) {
    // For example pixel (300, 5) gets red 44, green 5 and blue 300 ^ 5 = 297, so 41.
    platform::Image img(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            img.setColour(x, y,
                          platform::makeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                               static_cast<std::uint8_t>(x ^ y)));
    return img;
}

// A screen, windows and resources with a context over them.
struct Desktop {
    PictureScreen screen;
    RectWindows windows;
    imaging::ResourceStore resources;
    // Declared last, so the members it is built over already exist when it is constructed.
    imaging::CaptureContext context{windows, screen, resources};
};

}  // namespace corvane::testing
