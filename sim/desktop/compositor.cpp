// Compositor: composing the screen and capturing it.

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sim/desktop/compositor.h"

namespace corvane::sim {

using platform::colourToPixel;
using platform::makeColour;
using platform::Pixel;

namespace {

constexpr Pixel kDesktopBackground = colourToPixel(makeColour(20, 70, 110));
constexpr Pixel kFrameActive = colourToPixel(makeColour(222, 225, 230));
constexpr Pixel kFrameInactive = colourToPixel(makeColour(240, 242, 244));
constexpr Pixel kToolbar = colourToPixel(makeColour(255, 255, 255));
constexpr Pixel kAddressBox = colourToPixel(makeColour(241, 243, 244));
constexpr Pixel kToolbarIcon = colourToPixel(makeColour(95, 99, 104));
constexpr Pixel kToolbarSeparator = colourToPixel(makeColour(218, 220, 224));
constexpr Pixel kStartButton = colourToPixel(makeColour(0, 120, 215));
constexpr std::int32_t kTabStripHeight = 41;

bool isEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Whether `inner` lies entirely in `outer` (both right/bottom exclusive).
bool contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Fills the part of `r` inside `clip` (both right/bottom exclusive; clip lies on the image).
void fill(platform::Image& img, const Rect& r, const Rect& clip, Pixel p) {
    const Rect c = intersect(r, clip);
    if (isEmpty(c))
        return;
    for (std::int32_t y = c.top; y < c.bottom; ++y) std::fill(img.row(y) + c.left, img.row(y) + c.right, p);
}

// Copies `src` to `img` with its top-left corner at `at`, only inside `clip`.
void blit(platform::Image& img, const platform::Image& src, Point at, const Rect& clip) {
    const Rect c = intersect({at.x, at.y, at.x + src.width(), at.y + src.height()}, clip);
    if (isEmpty(c))
        return;
    const auto count = static_cast<std::size_t>(c.right - c.left) * sizeof(Pixel);
    for (std::int32_t y = c.top; y < c.bottom; ++y)
        std::memcpy(img.row(y) + c.left, src.row(y - at.y) + (c.left - at.x), count);
}

// splitmix64: small, fast and good enough for noise.
std::uint64_t nextNoise(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// bytes[i] = clamp(bytes[i] + up[i] - down[i], 0, 255), where up or down is 0 for each i.
void addSaturated(std::uint8_t* bytes, const std::uint8_t* up, const std::uint8_t* down, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        auto* p = reinterpret_cast<__m128i*>(bytes + i);
        const __m128i added =
            _mm_adds_epu8(_mm_loadu_si128(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i)));
        _mm_storeu_si128(p,
                         _mm_subs_epu8(added, _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + i))));
    }
#endif
    for (; i < n; ++i) {
        const int v = bytes[i] + up[i] - down[i];
        bytes[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
}

}  // namespace

Compositor::Compositor(WindowTree& tree, Size screenSize, int noiseLevel, std::uint32_t noiseSeed)
    : tree_(tree),
      screenSize_(screenSize),
      screen_(screenSize.width, screenSize.height),
      dirty_(screenRect()) {
    setNoise(noiseLevel, noiseSeed);
}

void Compositor::setNoise(int level, std::uint32_t seed) {
    noiseLevel_ = std::clamp(level, 0, 255);
    noiseState_ = seed;
    noiseUp_.clear();
    noiseDown_.clear();
    if (noiseLevel_ == 0)
        return;
    // Blue, green and red deltas uniform in -level..+level, split into what is added and
    // what is taken away; the unused byte stays 0. Sized for the widest capture row and then
    // some (four rows one pixel wider than the widest), so row windows overlap little.
    const std::size_t size = 4 * (std::size_t{platform::kMaxCaptureExtent} + 1) * sizeof(Pixel);
    noiseUp_.assign(size, 0);
    noiseDown_.assign(size, 0);
    const auto span = static_cast<std::uint64_t>(2 * noiseLevel_ + 1);
    for (std::size_t i = 0; i < size; i += sizeof(Pixel)) {
        const std::uint64_t r = nextNoise(noiseState_);
        for (std::size_t c = 0; c < 3; ++c) {
            const int delta = static_cast<int>((((r >> (16 * c)) & 0xFFFF) * span) >> 16) - noiseLevel_;
            (delta > 0 ? noiseUp_ : noiseDown_)[i + c] =
                static_cast<std::uint8_t>(delta > 0 ? delta : -delta);
        }
    }
}

void Compositor::markDirty(const Rect& r) {
    const Rect c = intersect(r, screenRect());
    if (isEmpty(c))
        return;
    dirty_ = isEmpty(dirty_) ? c
                             : Rect{std::min(dirty_.left, c.left), std::min(dirty_.top, c.top),
                                    std::max(dirty_.right, c.right), std::max(dirty_.bottom, c.bottom)};
}

void Compositor::refreshFrames() {
    // A closed browser's frame goes with it (a reopened one is a new window).
    std::erase_if(frames_, [this](const auto& entry) { return tree_.find(entry.first) == nullptr; });
    for (const auto& [id, w] : tree_.windows()) {
        if (w.kind != WindowTree::Kind::Browser || !WindowTree::drawable(w))
            continue;
        Frame& f = frames_[id];
        const Rect pv = tree_.pageViewRectOf(w);
        const Size size{pv.width(), pv.height()};
        const std::uint64_t version = w.page->frameVersion();
        const int zoom = w.drawnZoom();
        if (f.valid && f.version == version && f.zoom == zoom && f.image.size() == size)
            continue;
        if (f.image.size() != size)
            f.image = platform::Image(size.width, size.height);
        if (!f.image.empty())
            w.page->render(f.image, zoom);
        f.valid = true;
        f.version = version;
        f.zoom = zoom;
        markDirty(pv);
    }
}

void Compositor::composeDirty() {
    markDirty(tree_.takeDamage());
    const Rect clip = intersect(dirty_, screenRect());
    dirty_ = {};
    if (isEmpty(clip))
        return;
    // Every window is opaque: drawing starts at the front-most one that covers the whole
    // stale area (usually the browser under a changed page), else at the desktop.
    const std::vector<WindowId>& zOrder = tree_.zOrder();
    auto first = zOrder.rend();
    for (auto it = zOrder.begin(); it != zOrder.end(); ++it) {
        const WindowTree::Window& w = tree_.window(*it);
        if (WindowTree::drawable(w) && contains(w.rect, clip)) {
            first = std::make_reverse_iterator(std::next(it));
            break;
        }
    }
    if (first == zOrder.rend()) {
        fill(screen_, clip, clip, kDesktopBackground);
        first = zOrder.rbegin();
    }
    for (auto it = first; it != zOrder.rend(); ++it) {
        const WindowTree::Window& w = tree_.window(*it);
        if (WindowTree::drawable(w))
            drawWindow(w, clip);
    }
}

void Compositor::drawWindow(const WindowTree::Window& w, const Rect& clip) {
    using Kind = WindowTree::Kind;
    const Rect& r = w.rect;
    switch (w.kind) {
        case Kind::Browser: {
            const Rect pv = tree_.pageViewRectOf(w);
            if (!w.appMode && !contains(pv, clip))
                drawBrowserChrome(w, intersect(clip, r));
            if (auto f = frames_.find(w.id); f != frames_.end())
                blit(screen_, f->second.image, {pv.left, pv.top}, intersect(clip, pv));
            break;
        }
        case Kind::Taskbar:
            fill(screen_, r, clip, colourToPixel(w.colour));
            fill(screen_, {r.left + 4, r.top + 4, r.left + 4 + (r.height() - 8), r.bottom - 4}, clip,
                 kStartButton);
            break;
        case Kind::Plain:
            fill(screen_, r, clip, colourToPixel(w.colour));
            break;
        case Kind::PageView:
            break;  // drawn with its browser
    }
}

// A plain, flat rendering of the browser's frame: border and tab strip in the frame colour
// (lighter when inactive), the active tab and the toolbar in white with three buttons and an
// address box. Nothing of it resembles the game.
void Compositor::drawBrowserChrome(const WindowTree::Window& w, const Rect& clip) {
    const Rect& r = w.rect;
    const Pixel frame = tree_.foregroundWindow() == w.id ? kFrameActive : kFrameInactive;
    fill(screen_, r, clip, frame);
    const std::int32_t toolbarTop = r.top + kTabStripHeight;
    const std::int32_t chromeBottom = r.top + w.topChrome;
    fill(screen_, {r.left + 8, r.top + 8, std::min(r.left + 248, r.right - 140), toolbarTop}, clip, kToolbar);
    fill(screen_, {r.left + kBrowserBorder, toolbarTop, r.right - kBrowserBorder, chromeBottom - 1}, clip,
         kToolbar);
    fill(screen_, {r.left + kBrowserBorder, chromeBottom - 1, r.right - kBrowserBorder, chromeBottom}, clip,
         kToolbarSeparator);
    for (int i = 0; i < 3; ++i) {
        const std::int32_t x = r.left + 14 + 32 * i;
        fill(screen_, {x, toolbarTop + 15, x + 16, toolbarTop + 31}, clip, kToolbarIcon);
    }
    fill(screen_, {r.left + 110, toolbarTop + 6, r.right - 120, toolbarTop + 40}, clip, kAddressBox);
    // The bookmarks bar: a few bookmarks' icons in a row under the toolbar.
    for (int i = 0; w.bookmarksBar && i < 4; ++i) {
        const std::int32_t x = r.left + 14 + 120 * i;
        const std::int32_t y = chromeBottom - kBookmarksBarHeight + 8;
        fill(screen_, {x, y, x + 16, y + 16}, clip, kToolbarIcon);
    }
    // Minimise, maximise and close buttons at the top right.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t x = r.right - 130 + 44 * i;
        fill(screen_, {x, r.top + 14, x + 10, r.top + 24}, clip, kToolbarIcon);
    }
}

// The noise of a row is a window of the tables of deltas at an offset drawn for that row:
// each channel still varies uniformly, and a capture costs one saturating add and one
// saturating subtraction per byte instead of one draw per pixel.
void Compositor::applyNoise(platform::Image& out) {
    if (noiseLevel_ == 0 || out.empty())
        return;
    const auto rowBytes = static_cast<std::size_t>(out.width()) * sizeof(Pixel);
    const std::size_t offsets = (noiseUp_.size() - rowBytes) / sizeof(Pixel) + 1;
    for (std::int32_t y = 0; y < out.height(); ++y) {
        const std::size_t at = (nextNoise(noiseState_) % offsets) * sizeof(Pixel);
        addSaturated(reinterpret_cast<std::uint8_t*>(out.row(y)), noiseUp_.data() + at,
                     noiseDown_.data() + at, rowBytes);
    }
}

void Compositor::drawPending() {
    tree_.syncPages();
    refreshFrames();
    composeDirty();
}

bool Compositor::capture(const Rect& inclusive, platform::Image& out) {
    const std::int64_t width = static_cast<std::int64_t>(inclusive.right) - inclusive.left + 1;
    const std::int64_t height = static_cast<std::int64_t>(inclusive.bottom) - inclusive.top + 1;
    if (width < 1 || height < 1) {
        out = platform::Image();
        return true;
    }
    if (width > platform::kMaxCaptureExtent || height > platform::kMaxCaptureExtent) {
        out = platform::Image();
        return false;
    }
    drawPending();

    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    if (out.width() != w || out.height() != h)
        out = platform::Image(w, h);
    const std::int32_t sw = screenSize_.width;
    const std::int32_t sh = screenSize_.height;
    // Columns of the request that lie on the screen, in request coordinates.
    const std::int64_t firstCol =
        std::clamp<std::int64_t>(-static_cast<std::int64_t>(inclusive.left), 0, width);
    const std::int64_t endCol =
        std::clamp<std::int64_t>(sw - static_cast<std::int64_t>(inclusive.left), firstCol, width);
    for (std::int32_t y = 0; y < h; ++y) {
        Pixel* dst = out.row(y);
        const std::int64_t sy = static_cast<std::int64_t>(inclusive.top) + y;
        if (sy < 0 || sy >= sh || endCol == firstCol) {
            std::fill(dst, dst + w, Pixel{0});
            continue;
        }
        std::fill(dst, dst + firstCol, Pixel{0});
        std::memcpy(dst + firstCol, screen_.row(static_cast<std::int32_t>(sy)) + (inclusive.left + firstCol),
                    static_cast<std::size_t>(endCol - firstCol) * sizeof(Pixel));
        std::fill(dst + endCol, dst + w, Pixel{0});
    }
    applyNoise(out);
    return true;
}

}  // namespace corvane::sim
