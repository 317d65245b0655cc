#include "imaging/search.h"

#include "imaging/template_match.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>

namespace corvane::imaging {

namespace {

using platform::Pixel;

constexpr Pixel kColourBits = 0x00FFFFFF;

// The set of pixels within a tolerance of a colour as one byte range per channel, so the test
// is two comparisons per channel and never sums channels.
class ColourRange {
  public:
    ColourRange(Colour colour, std::int32_t tolerance) {
        const Pixel p = platform::colourToPixel(colour);
        empty_ = tolerance < 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::int32_t c = static_cast<std::int32_t>((p >> shift) & 0xFF);
            lo_ |= static_cast<Pixel>(std::clamp(c - std::max(tolerance, 0), 0, 255)) << shift;
            hi_ |= static_cast<Pixel>(std::clamp(c + std::max(tolerance, 0), 0, 255)) << shift;
        }
    }
    bool empty() const { return empty_; }
    // The ranges for the SIMD test: bytes lo..hi per channel, 0..255 on the unused byte.
    __m128i low() const { return _mm_set1_epi32(static_cast<int>(lo_)); }
    __m128i high() const { return _mm_set1_epi32(static_cast<int>(hi_ | 0xFF000000u)); }

    bool contains(Pixel p) const {
        if (empty_)
            return false;
        for (int shift = 0; shift < 24; shift += 8) {
            const Pixel v = (p >> shift) & 0xFF;
            if (v < ((lo_ >> shift) & 0xFF) || v > ((hi_ >> shift) & 0xFF))
                return false;
        }
        return true;
    }

  private:
    Pixel lo_ = 0;
    Pixel hi_ = 0;
    bool empty_ = false;
};

bool insideAny(const std::vector<BlobRect>& list, std::int32_t x, std::int32_t y) {
    return std::any_of(list.begin(), list.end(), [x, y](const BlobRect& r) {
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    });
}

// The fill of one blob, with the recursion of the natural formulation kept on an explicit
// stack: each frame is one visited pixel and the index of the next neighbour to try, so the
// pixels are visited, and the rectangle grows, in exactly the recursive order.
class BlobFill {
  public:
    static constexpr std::size_t kMaxDepth = 7000;

    BlobFill(const Image& image, Pixel target, std::int32_t maxWidth, std::int32_t maxHeight, bool diagonal)
        : image_(image),
          target_(target),
          maxWidth_(maxWidth),
          maxHeight_(maxHeight),
          directions_(diagonal ? 8 : 4),
          marked_(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()), 0) {
        stack_.reserve(64);
        visited_.reserve(64);
    }

    BlobRect fill(std::int32_t x, std::int32_t y) {
        rect_ = BlobRect{x, y, x, y};
        enter(x, y);
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            if (frame.next == directions_) {
                stack_.pop_back();
                continue;
            }
            const auto d = static_cast<std::size_t>(frame.next++);
            enter(frame.x + kDx[d], frame.y + kDy[d]);
        }
        // Unmark, so the next blob starts from the unmarked picture.
        for (std::size_t i : visited_) marked_[i] = 0;
        visited_.clear();
        return rect_;
    }

  private:
    struct Frame {
        std::int32_t x;
        std::int32_t y;
        std::int32_t next;
    };
    static constexpr std::array<std::int32_t, 8> kDx{1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr std::array<std::int32_t, 8> kDy{0, 0, 1, -1, 1, 1, -1, -1};

    void enter(std::int32_t x, std::int32_t y) {
        if (!image_.contains(x, y)) {
            // Reaching the edge makes the blob too wide for good, which also stops the fill.
            rect_ = BlobRect{-maxWidth_, -maxHeight_, maxWidth_, maxHeight_};
            return;
        }
        const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width()) +
                                  static_cast<std::size_t>(x);
        if (marked_[index] || (image_.pixel(x, y) & kColourBits) != target_)
            return;
        rect_.left = std::min(rect_.left, x);
        rect_.right = std::max(rect_.right, x);
        rect_.top = std::min(rect_.top, y);
        rect_.bottom = std::max(rect_.bottom, y);
        if (static_cast<std::int64_t>(rect_.right) - rect_.left > maxWidth_ ||
            static_cast<std::int64_t>(rect_.bottom) - rect_.top > maxHeight_ || stack_.size() >= kMaxDepth)
            return;
        marked_[index] = 1;
        visited_.push_back(index);
        stack_.push_back(Frame{x, y, 0});
    }

    const Image& image_;
    Pixel target_;
    std::int32_t maxWidth_;
    std::int32_t maxHeight_;
    std::int32_t directions_;
    std::vector<std::uint8_t> marked_;
    std::vector<std::size_t> visited_;
    std::vector<Frame> stack_;
    BlobRect rect_;
};

}  // namespace

// Four pixels at a time: a pixel is in range when clamping its bytes to the range leaves it
// unchanged. Calls `four(mask, pixels)` per group of four with -1 lanes for pixels in range,
// and `one(in, pixel)` for the last few.
template <typename Four, typename One>
void forEachInRange(Pixel* pixels, std::size_t count, const ColourRange& range, Four four, One one) {
    const __m128i lo = range.low();
    const __m128i hi = range.high();
    std::size_t i = 0;
    if (!range.empty()) {
        for (; i + 4 <= count; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
            four(_mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, lo), hi), v), pixels + i);
        }
    }
    for (; i < count; ++i) one(range.contains(pixels[i]), pixels + i);
}

std::int32_t countColourPixels(const Image& image, Colour colour, std::int32_t tolerance) {
    const ColourRange range(colour, tolerance);
    std::int32_t count = 0;
    // Read only, though the helper is written for the mask as well.
    auto* pixels = const_cast<Pixel*>(image.pixels().data());
    forEachInRange(
        pixels, image.pixels().size(), range,
        [&count](__m128i in, Pixel*) {
            count += __builtin_popcount(static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(in))));
        },
        [&count](bool in, Pixel*) { count += in ? 1 : 0; });
    return count;
}

std::int32_t countAreaColour(CaptureContext& context, WindowId window, Colour colour, std::int32_t x1,
                             std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t tolerance) {
    return countColourPixels(captureArea(context, window, x1, y1, x2, y2), colour, tolerance);
}

bool makeColourMaskInPlace(Image& image, Colour keyColour, Colour otherColour, std::int32_t tolerance) {
    const ColourRange range(keyColour, tolerance);
    const Pixel key = platform::colourToPixel(keyColour);
    const Pixel other = platform::colourToPixel(otherColour);
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i others = _mm_set1_epi32(static_cast<int>(other));
    __m128i any = _mm_setzero_si128();
    bool matched = false;
    forEachInRange(
        image.pixels().data(), image.pixels().size(), range,
        [&](__m128i in, Pixel* p) {
            any = _mm_or_si128(any, in);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                             _mm_or_si128(_mm_and_si128(in, keys), _mm_andnot_si128(in, others)));
        },
        [&](bool in, Pixel* p) {
            matched |= in;
            *p = in ? key : other;
        });
    return matched || _mm_movemask_epi8(any) != 0;
}

ColourMask makeColourMask(const Image& source, Colour keyColour, Colour otherColour, std::int32_t tolerance) {
    ColourMask result{source, false};
    result.matched = makeColourMaskInPlace(result.mask, keyColour, otherColour, tolerance);
    return result;
}

void findColourBlobs(const Image& image, Colour colour, std::int32_t minWidth, std::int32_t minHeight,
                     std::int32_t maxWidth, std::int32_t maxHeight, std::vector<BlobRect>& list,
                     std::int32_t maxCount, bool diagonal) {
    // A negative maximum admits no blob (even the seed alone has width and height 0), and the
    // edge rule's rectangle must not be formed from it.
    if (image.empty() || maxWidth < 0 || maxHeight < 0)
        return;
    const Pixel target = platform::colourToPixel(colour);
    std::optional<BlobFill> fill;  // made on the first seed: most scans of an empty area have none
    bool previousDiffered = false;
    for (std::int32_t y = 0; y < image.height(); ++y) {
        const Pixel* row = image.row(y);
        for (std::int32_t x = 0; x < image.width(); ++x) {
            if ((row[x] & kColourBits) != target) {
                previousDiffered = true;
                continue;
            }
            if (!previousDiffered)
                continue;
            previousDiffered = false;
            if (insideAny(list, x, y))
                continue;
            if (!fill)
                fill.emplace(image, target, maxWidth, maxHeight, diagonal);
            const BlobRect r = fill->fill(x, y);
            const std::int64_t width = static_cast<std::int64_t>(r.right) - r.left;
            const std::int64_t height = static_cast<std::int64_t>(r.bottom) - r.top;
            const bool singlePoint = width == 0 && height == 0;
            if (singlePoint || width < minWidth || width > maxWidth || height < minHeight ||
                height > maxHeight)
                continue;
            list.push_back(r);
            if (maxCount != 0 && static_cast<std::int64_t>(list.size()) > maxCount)  // signed: see the header
                return;
        }
    }
}

std::optional<Point> findImageInAreaLoose(CaptureContext& context, WindowId window, const Image& templ,
                                          std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                          std::int32_t percent) {
    std::optional<Point> found;
    const Image& capture = context.windowCapture;
    if (window != context.windows().desktopWindow() && x1 >= 0 && y1 >= 0 && x1 <= x2 && y1 <= y2 &&
        x2 < capture.width() && y2 < capture.height()) {
        // Wholly inside the window capture: search its pixels in place instead of a cut-out.
        const PixelView area{capture.row(y1) + x1, x2 - x1 + 1, y2 - y1 + 1, capture.width()};
        found = context.matchPlans.find(area, templ, percent, context.matchTolerance);
    } else {
        found = findImageLoose(captureArea(context, window, x1, y1, x2, y2), templ, percent,
                               context.matchTolerance);
    }
    if (found) {
        found->x += x1;
        found->y += y1;
    }
    return found;
}

std::optional<Point> findResourceImageLoose(CaptureContext& context, WindowId window, std::int32_t id,
                                            std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                            std::int32_t y2, std::int32_t percent) {
    const Image* templ = loadBitmapResource(context, id);
    if (templ == nullptr)
        return std::nullopt;
    return findImageInAreaLoose(context, window, *templ, x1, y1, x2, y2, percent);
}

bool findColourPoint(const Image& image, Colour colour, Point& point, std::int32_t x1, std::int32_t y1,
                     std::int32_t x2, std::int32_t y2, bool fromBottom, std::int32_t tolerance) {
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    x1 = std::clamp(x1, 0, width);
    x2 = std::clamp(x2, 0, width);
    y1 = std::clamp(y1, 0, height);
    y2 = std::clamp(y2, 0, height);
    if (x1 == width || y1 == height)
        return false;
    point = platform::kNoPoint;
    auto scan = [&](auto matches) {
        for (std::int32_t i = 0; i < y2 - y1; ++i) {
            const std::int32_t y = fromBottom ? y2 - 1 - i : y1 + i;
            const Pixel* row = image.row(y);
            for (std::int32_t x = x1; x < x2; ++x) {
                if (matches(row[x])) {
                    point = Point{x, y};
                    return true;
                }
            }
        }
        return false;
    };
    if (tolerance == 0) {
        const Pixel exact = platform::colourToPixel(colour);
        return scan([exact](Pixel p) { return (p & kColourBits) == exact; });
    }
    const ColourRange range(colour, tolerance);
    return scan([&range](Pixel p) { return range.contains(p); });
}

}  // namespace corvane::imaging
