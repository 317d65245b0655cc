#include "app/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <optional>

namespace corvane::app {

namespace {

ScreenScale scaleOf(const QScreen& screen) {
    return {screen.geometry(), screen.devicePixelRatio()};
}

bool holds(const ScreenScale& s, platform::Point device) {
    const QPoint origin = s.logical.topLeft();
    const double dx = (device.x - origin.x()) / s.ratio;
    const double dy = (device.y - origin.y()) / s.ratio;
    return dx >= 0 && dy >= 0 && dx < s.logical.width() && dy < s.logical.height();
}

// The scale of the screen whose device rectangle holds `device`; the primary screen's when none
// does; none without screens.
std::optional<ScreenScale> scaleAt(platform::Point device) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (holds(scaleOf(*screen), device))
            return scaleOf(*screen);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return scaleOf(*primary);
    return std::nullopt;
}

}  // namespace

QPoint logicalFromDevice(platform::Point device, const ScreenScale& screen) {
    const QPoint origin = screen.logical.topLeft();
    const double ratio = screen.ratio > 0 ? screen.ratio : 1.0;
    return {origin.x() + static_cast<int>(std::floor((device.x - origin.x()) / ratio)),
            origin.y() + static_cast<int>(std::floor((device.y - origin.y()) / ratio))};
}

QPoint logicalFromDevice(platform::Point device) {
    const std::optional<ScreenScale> scale = scaleAt(device);
    return scale ? logicalFromDevice(device, *scale) : QPoint(device.x, device.y);
}

QRect logicalFromDevice(const platform::Rect& device) {
    const ScreenScale scale = scaleAt({device.left, device.top}).value_or(ScreenScale{});
    // The logical pixels that hold the first and the last device pixel (QRect's bottom-right
    // is inclusive).
    return QRect(logicalFromDevice(platform::Point{device.left, device.top}, scale),
                 logicalFromDevice(platform::Point{device.right - 1, device.bottom - 1}, scale));
}

}  // namespace corvane::app
