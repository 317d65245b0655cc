#include "app/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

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

}  // namespace

QPoint logicalFromDevice(platform::Point device, const ScreenScale& screen) {
    const QPoint origin = screen.logical.topLeft();
    const double ratio = screen.ratio > 0 ? screen.ratio : 1.0;
    return {origin.x() + static_cast<int>(std::floor((device.x - origin.x()) / ratio)),
            origin.y() + static_cast<int>(std::floor((device.y - origin.y()) / ratio))};
}

QPoint logicalFromDevice(platform::Point device) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (holds(scaleOf(*screen), device))
            return logicalFromDevice(device, scaleOf(*screen));
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return logicalFromDevice(device, scaleOf(*primary));
    return {device.x, device.y};
}

}  // namespace corvane::app
