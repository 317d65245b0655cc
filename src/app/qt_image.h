#pragma once
// Conversions between the program's Image and Qt's pictures.

#include <QImage>
#include <QPixmap>

#include "platform/image.h"

namespace corvane::app {

// Image stores BGRX words (0x00RRGGBB read little-endian); QImage::Format_RGB32 is the same
// layout with the unused byte required to be 0xFF, which is set here.
inline QImage toQImage(const platform::Image& image) {
    if (image.empty())
        return {};
    QImage out(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const platform::Pixel* src = image.row(y);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x) dst[x] = src[x] | 0xFF000000u;
    }
    return out;
}

inline QPixmap toQPixmap(const platform::Image* image) {
    return image == nullptr ? QPixmap() : QPixmap::fromImage(toQImage(*image));
}

// A grab of a widget as an Image (tests and bug reports look at pixels through this).
inline platform::Image fromQImage(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    platform::Image out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const platform::Pixel*>(rgb.constScanLine(y));
        platform::Pixel* dst = out.row(y);
        for (int x = 0; x < rgb.width(); ++x) dst[x] = src[x] & 0x00FFFFFFu;
    }
    return out;
}

}  // namespace corvane::app
