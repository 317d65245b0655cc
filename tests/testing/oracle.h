/*
 * Gives slow, literal versions of the loose template match and the blob search, which tests and
 * benchmarks compare with the fast ones. findImageLoose counts, at each candidate offset, the
 * template pixels that fail within. Blobs copies the image when constructed, and run scans that
 * copy, growing each blob by a recursive fill that marks pixels for a while and then restores
 * them, and appends accepted bounding rectangles to the caller's list.
 */
#pragma once
// Straightforward implementations of the loose template match and the blob search, written as
// plainly as their definitions, to hold the fast ones to (tests and benchmarks).

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/image.h"

namespace corvane::testing {

using platform::Image;
using platform::Point;
using platform::Rect;

inline bool within(platform::Pixel p, platform::Pixel q, std::int32_t tolerance) {
    // Only the three low bytes are compared; e.g. with tolerance 10, channels 100 and 111 differ
    // by 11 and fail.
    for (int shift = 0; shift < 24; shift += 8) {
        const auto a = static_cast<std::int32_t>((p >> shift) & 0xFF);
        const auto b = static_cast<std::int32_t>((q >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// Every candidate in row-major order, every template pixel in row-major order, giving up on a
// candidate as soon as its count of differing pixels exceeds the allowance.
inline std::optional<Point> findImageLoose(const Image& image, const Image& templ, std::int32_t percent,
                                           std::int32_t tolerance) {
    const std::int32_t W = image.width(), H = image.height(), w = templ.width(), h = templ.height();
    if (w > W || h > H || image.empty() || templ.empty())
        return std::nullopt;
    // Truncated toward zero: a 10 by 10 template at 5 percent allows 5 differing pixels, and a
    // sixth rejects the candidate.
    const auto allowance =
        static_cast<std::int32_t>(static_cast<float>(percent) / 100.0f * static_cast<float>(w * h));
    for (std::int32_t Y = 0; Y <= H - h; ++Y) {
        for (std::int32_t X = 0; X <= W - w; ++X) {
            std::int32_t differing = 0;
            bool rejected = false;
            for (std::int32_t j = 0; j < h && !rejected; ++j)
                for (std::int32_t i = 0; i < w && !rejected; ++i)
                    if (!within(image.pixel(X + i, Y + j), templ.pixel(i, j), tolerance) &&
                        ++differing > allowance)
                        rejected = true;
            // The result is the template's centre in image coordinates: a 10-wide template at X 20
            // gives x 25.
            if (!rejected)
                return Point{X + w / 2, Y + h / 2};
        }
    }
    return std::nullopt;
}

// The blob search with the recursive fill and the pixel marking (+1 on each channel) of its
// definition, on a copy of the image.
class Blobs {
  public:
    Blobs(const Image& image, platform::Colour colour, std::int32_t maxWidth, std::int32_t maxHeight,
          bool diagonal)
        : copy_(image),
          target_(platform::colourToPixel(colour)),
          maxW_(maxWidth),
          maxH_(maxHeight),
          diagonal_(diagonal) {}

    void run(std::int32_t minW, std::int32_t minH, std::vector<Rect>& list, std::int32_t maxCount) {
        // flag turns true on a non-target pixel and is not reset at row ends, so a target pixel
        // starts a blob only right after a non-target pixel in scan order.
        bool flag = false;
        for (std::int32_t y = 0; y < copy_.height(); ++y) {
            for (std::int32_t x = 0; x < copy_.width(); ++x) {
                if ((copy_.pixel(x, y) & 0xFFFFFF) != target_) {
                    flag = true;
                    continue;
                }
                if (!flag)
                    continue;
                flag = false;
                bool inside = false;
                // Bounds count as inclusive here, and rectangles the caller passed in count too.
                for (const Rect& r : list)
                    inside = inside || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
                if (inside)
                    continue;
                rect_ = Rect{x, y, x, y};
                visited_.clear();
                fill(x, y);
                // The copy shows the blob in the target colour again; starts inside accepted blobs
                // are then caught by the inside test.
                for (const Point& p : visited_) copy_.setPixel(p.x, p.y, target_);
                // Width and height are differences of bounds, so a single pixel gives 0 and 0 and
                // is dropped, and a run of three pixels across has width 2.
                const std::int32_t w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
                if ((w == 0 && h == 0) || w < minW || w > maxW_ || h < minH || h > maxH_)
                    continue;
                list.push_back(rect_);
                // 0 means no limit; otherwise the scan stops once the list holds more than
                // maxCount entries.
                if (maxCount != 0 && static_cast<std::int32_t>(list.size()) > maxCount)
                    return;
            }
        }
    }

  private:
    void fill(std::int32_t x, std::int32_t y) {
        if (!copy_.contains(x, y)) {
            // Leaving the image sets bounds twice the maxima wide and tall, so when maxW_ is
            // positive the width check below stops further growth and run rejects the blob.
            rect_ = Rect{-maxW_, -maxH_, maxW_, maxH_};
            return;
        }
        if ((copy_.pixel(x, y) & 0xFFFFFF) != target_)
            return;
        rect_.left = std::min(rect_.left, x);
        rect_.right = std::max(rect_.right, x);
        rect_.top = std::min(rect_.top, y);
        rect_.bottom = std::max(rect_.bottom, y);
        if (rect_.right - rect_.left > maxW_ || rect_.bottom - rect_.top > maxH_ || depth_ >= 7000)
            return;
        visited_.push_back(Point{x, y});
        const platform::Pixel p = copy_.pixel(x, y);
        platform::Pixel marked = 0;
        // Adding 1 to each channel, 255 wrapping to 0, always changes the pixel, so the target
        // test above prevents revisits.
        for (int shift = 0; shift < 24; shift += 8) marked |= ((((p >> shift) & 0xFF) + 1) & 0xFF) << shift;
        copy_.setPixel(x, y, marked);
        ++depth_;
        fill(x + 1, y);
        fill(x - 1, y);
        fill(x, y + 1);
        fill(x, y - 1);
        if (diagonal_) {
            fill(x + 1, y + 1);
            fill(x - 1, y + 1);
            fill(x + 1, y - 1);
            fill(x - 1, y - 1);
        }
        --depth_;
    }

    Image copy_;
    platform::Pixel target_;
    std::int32_t maxW_, maxH_;
    bool diagonal_;
    Rect rect_;
    std::vector<Point> visited_;
    std::int32_t depth_ = 0;
};

}  // namespace corvane::testing
