/*
 * Serves one still picture as a Chromium window that holds a page view, and answers window queries
 * and captures from that picture. setPicture stores the picture and finds where the page starts.
 * windowRect uses that position for the page view, and windowFromPoint and capture rely on those
 * rectangles.
 */
#include "sim/screenshot/screenshot_desktop.h"

#include "platform/chromium_geometry.h"

namespace corvane::sim {

using platform::Rect;
using platform::WindowId;

namespace chromium = platform::chromium;

// The constructor goes through setPicture so that pageTop_ is found for the first picture too.
ScreenshotDesktop::ScreenshotDesktop(platform::Image picture, bool appMode) : appMode_(appMode) {
    setPicture(std::move(picture));
}

void ScreenshotDesktop::setPicture(platform::Image picture) {
    picture_ = std::move(picture);
    // When the top chrome is not found, the default chrome height is used instead.
    pageTop_ = chromium::findPageTop(picture_).value_or(chromium::kTopChrome);
}

platform::Platform ScreenshotDesktop::platform() {
    return {*this, *this, *this, loop_, *this, launcher_, random_};
}

std::vector<WindowId> ScreenshotDesktop::descendants(WindowId w) const {
    return w == kBrowser ? std::vector<WindowId>{kPageView} : std::vector<WindowId>{};
}

std::string ScreenshotDesktop::title(WindowId w) const {
    return w == kBrowser ? "Screenshot - Chromium" : w == kPageView ? "Chrome Legacy Window" : "";
}

std::string ScreenshotDesktop::className(WindowId w) const {
    return w == kBrowser ? chromium::kFrameClass : w == kPageView ? chromium::kPageViewClass : "";
}

Rect ScreenshotDesktop::windowRect(WindowId w) const {
    // The rectangle is inclusive: an 800x600 picture gives (0, 0)-(799, 599).
    const Rect outer{0, 0, picture_.width() - 1, picture_.height() - 1};
    if (w == kBrowser)
        return outer;
    if (w == kPageView)
        return appMode_ ? outer
                        : Rect{chromium::kBorder, pageTop_, outer.right - chromium::kBorder,
                               outer.bottom - chromium::kBorder};
    return {};
}

WindowId ScreenshotDesktop::windowFromPoint(platform::Point p) const {
    // Points outside the picture belong to the desktop; points inside it that are not in the page
    // view belong to the browser frame.
    if (!picture_.contains(p.x, p.y))
        return kDesktop;
    const Rect v = windowRect(kPageView);
    return p.x >= v.left && p.x < v.right && p.y >= v.top && p.y < v.bottom ? kPageView : kBrowser;
}

bool ScreenshotDesktop::capture(const Rect& r, platform::Image& out) {
    // The output has the size of the inclusive rectangle. Pixels outside the picture are left as a
    // new Image holds them, and the call always reports success.
    out = platform::Image(r.right - r.left + 1, r.bottom - r.top + 1);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (picture_.contains(r.left + x, r.top + y))
                out.setPixel(x, y, picture_.pixel(r.left + x, r.top + y));
    return true;
}

}  // namespace corvane::sim
