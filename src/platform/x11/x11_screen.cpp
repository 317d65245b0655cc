#include "platform/x11/x11_screen.h"

#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "log/log.h"

namespace corvane::platform::x11 {

namespace {

// An XImage whose pixel memory belongs to someone else (the shared segment) keeps its data
// pointer out of XDestroyImage.
struct SharedImageDeleter {
    void operator()(XImage* image) const {
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
};
struct ImageDeleter {
    void operator()(XImage* image) const {
        if (image)
            XDestroyImage(image);
    }
};
using SharedImagePtr = std::unique_ptr<XImage, SharedImageDeleter>;
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

struct Channel {
    int shift = 0;
    int bits = 0;
};

Channel channelOf(unsigned long mask) {
    if (mask == 0)
        return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

std::uint32_t scaleTo8(std::uint32_t value, int bits) {
    if (bits >= 8)
        return value >> (bits - 8);
    const std::uint32_t max = (1u << bits) - 1;
    return (value * 255u + max / 2) / max;
}

bool isStandardBgrx(const PixelLayout& l) {
    return l.bitsPerPixel == 32 && !l.msbFirst && l.redMask == 0xFF0000 && l.greenMask == 0xFF00 &&
           l.blueMask == 0xFF && std::endian::native == std::endian::little;
}

bool trueColourRoot(Display* d, int screen) {
    const Visual* v = DefaultVisual(d, screen);
    return v && (v->c_class == TrueColor || v->c_class == DirectColor);
}

void copyImage(const XImage& image, int w, int h, Image& out, int dx, int dy) {
    const PixelLayout layout = layoutOf(image);
    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const std::uint8_t*>(image.data) +
                          static_cast<std::ptrdiff_t>(row) * image.bytes_per_line;
        convertRow(src, out.row(dy + row) + dx, w, layout);
    }
}

// One System V shared memory segment attached to this process and to the X server.
class Segment {
  public:
    static std::unique_ptr<Segment> create(Display* d, std::size_t bytes) {
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0)
            return nullptr;
        void* addr = shmat(id, nullptr, 0);
        if (addr == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return nullptr;
        }
        std::unique_ptr<Segment> s(new Segment(d, bytes));
        s->info_.shmid = id;
        s->info_.shmaddr = static_cast<char*>(addr);
        s->info_.readOnly = False;
        {
            ErrorTrap trap(d);
            s->attached_ = XShmAttach(d, &s->info_) && !trap.syncFailed();
        }
        // Marked for removal now: the system frees it once both sides have detached, even if
        // this process dies.
        shmctl(id, IPC_RMID, nullptr);
        return s->attached_ ? std::move(s) : nullptr;
    }

    ~Segment() {
        if (attached_) {
            ErrorTrap trap(display_);
            XShmDetach(display_, &info_);
            trap.syncFailed();
        }
        if (info_.shmaddr)
            shmdt(info_.shmaddr);
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    XShmSegmentInfo& info() { return info_; }
    std::size_t size() const { return size_; }

  private:
    Segment(Display* d, std::size_t bytes) : display_(d), size_(bytes) {}

    Display* display_;
    std::size_t size_;
    XShmSegmentInfo info_{};
    bool attached_ = false;
};

}  // namespace

PixelLayout layoutOf(const XImage& image) {
    return {image.bits_per_pixel, image.byte_order == MSBFirst, image.red_mask, image.green_mask,
            image.blue_mask};
}

bool isSupported(const PixelLayout& l) {
    if (l.bitsPerPixel != 16 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32)
        return false;
    const unsigned long all = l.bitsPerPixel == 32 ? 0xFFFFFFFFul : (1ul << l.bitsPerPixel) - 1;
    return l.redMask && l.greenMask && l.blueMask && ((l.redMask | l.greenMask | l.blueMask) & ~all) == 0;
}

void convertRow(const std::uint8_t* src, Pixel* dst, std::int32_t width, const PixelLayout& l) {
    if (isStandardBgrx(l)) {
        // The usual 24-bit depth in 32-bit pixels is already BGRX in memory: copy it and clear
        // the pad byte in one pass, four pixels at a time. The copy runs at memory speed.
        std::int32_t x = 0;
#if defined(__SSE2__)
        const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
        for (; x + 4 <= width; x += 4) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<std::ptrdiff_t>(x) * 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(v, mask));
        }
#endif
        for (; x < width; ++x) {
            Pixel p;
            std::memcpy(&p, src + static_cast<std::ptrdiff_t>(x) * 4, sizeof p);
            dst[x] = p & 0x00FFFFFFu;
        }
        return;
    }
    const Channel r = channelOf(l.redMask);
    const Channel g = channelOf(l.greenMask);
    const Channel b = channelOf(l.blueMask);
    const int bytes = l.bitsPerPixel / 8;
    for (std::int32_t x = 0; x < width; ++x, src += bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            const int shift = l.msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
            v |= static_cast<std::uint32_t>(src[i]) << shift;
        }
        const std::uint32_t red = scaleTo8(static_cast<std::uint32_t>((v & l.redMask) >> r.shift), r.bits);
        const std::uint32_t green =
            scaleTo8(static_cast<std::uint32_t>((v & l.greenMask) >> g.shift), g.bits);
        const std::uint32_t blue = scaleTo8(static_cast<std::uint32_t>((v & l.blueMask) >> b.shift), b.bits);
        dst[x] = blue | (green << 8) | (red << 16);
    }
}

// The shared segment and the XImage over it, both kept for the next capture and regrown
// when a larger area is asked for.
class X11Screen::SharedCapture {
  public:
    static std::unique_ptr<SharedCapture> create(Connection& c) {
        Display* d = c.display();
        int major = 0;
        int minor = 0;
        Bool pixmaps = False;
        if (!XShmQueryVersion(d, &major, &minor, &pixmaps))
            return nullptr;
        auto s = std::unique_ptr<SharedCapture>(new SharedCapture(c));
        // A first small segment proves that the server can attach our memory at all.
        if (!s->ensure(64, 64))
            return nullptr;
        return s;
    }

    // The image of the area, valid until the next grab; nullptr when the copy failed.
    const XImage* grab(int x, int y, int w, int h) {
        if (!ensure(w, h))
            return nullptr;
        ErrorTrap trap(c_.display());
        if (!XShmGetImage(c_.display(), c_.root(), image_.get(), x, y, AllPlanes) || trap.failed())
            return nullptr;
        return image_.get();
    }

  private:
    explicit SharedCapture(Connection& c) : c_(c) {}

    bool ensure(int w, int h) {
        if (image_ && image_->width == w && image_->height == h)
            return true;
        image_.reset();
        Display* d = c_.display();
        const int screen = c_.screen();
        SharedImagePtr image(XShmCreateImage(d, DefaultVisual(d, screen),
                                             static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap, nullptr,
                                             nullptr, static_cast<unsigned>(w), static_cast<unsigned>(h)));
        if (!image)
            return false;
        const std::size_t bytes =
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(h);
        if (!segment_ || segment_->size() < bytes) {
            segment_.reset();
            segment_ = Segment::create(d, bytes);
            if (!segment_)
                return false;
        }
        // XShmCreateImage was given no segment: point the image at ours.
        image->data = segment_->info().shmaddr;
        image->obdata = reinterpret_cast<char*>(&segment_->info());
        image_ = std::move(image);
        return true;
    }

    Connection& c_;
    // Declared before the image, so the image (which points into it) goes first.
    std::unique_ptr<Segment> segment_;
    SharedImagePtr image_;
};

X11Screen::X11Screen(Connection& connection, bool useSharedMemory) : c_(connection) {
    Display* d = c_.display();
    XSelectInput(d, c_.root(), StructureNotifyMask);
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    ErrorTrap trap(d);
    if (XGetGeometry(d, c_.root(), &root, &x, &y, &w, &h, &border, &depth) && !trap.failed())
        size_ = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    else
        size_ = {DisplayWidth(d, c_.screen()), DisplayHeight(d, c_.screen())};
    if (useSharedMemory) {
        shm_ = SharedCapture::create(c_);
        if (!shm_)
            log::line(log::Category::X11,
                      "MIT-SHM is not available on this display: capturing through XGetImage");
    }
}

X11Screen::~X11Screen() = default;

Size X11Screen::primarySize() const {
    // The root window reports its size changes (RandR) as ConfigureNotify events, which wait
    // in the connection's queue; taking them from there costs no round trip.
    XEvent e;
    while (XCheckTypedWindowEvent(c_.display(), c_.root(), ConfigureNotify, &e))
        size_ = {e.xconfigure.width, e.xconfigure.height};
    return size_;
}

Size X11Screen::dotsPerInch() const {
    Display* d = c_.display();
    auto dpi = [](int pixels, int mm) {
        if (pixels <= 0 || mm <= 0)
            return 96;
        return static_cast<int>(std::lround(pixels * 25.4 / mm));
    };
    return {dpi(DisplayWidth(d, c_.screen()), DisplayWidthMM(d, c_.screen())),
            dpi(DisplayHeight(d, c_.screen()), DisplayHeightMM(d, c_.screen()))};
}

bool X11Screen::capture(const Rect& r, Image& out) {
    const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left + 1;
    const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top + 1;
    if (w < 1 || h < 1) {
        out = Image();
        return true;
    }
    if (w > kMaxCaptureExtent || h > kMaxCaptureExtent) {
        out = Image();
        return false;
    }
    const auto width = static_cast<std::int32_t>(w);
    const auto height = static_cast<std::int32_t>(h);
    if (out.width() != width || out.height() != height)
        out = Image(width, height);

    const Size screen = primarySize();
    const std::int32_t x1 = std::max(r.left, 0);
    const std::int32_t y1 = std::max(r.top, 0);
    const std::int32_t x2 = std::min(r.right, screen.width - 1);
    const std::int32_t y2 = std::min(r.bottom, screen.height - 1);
    const bool whollyInside = x1 == r.left && y1 == r.top && x2 == r.right && y2 == r.bottom;
    if (!whollyInside)
        std::fill(out.pixels().begin(), out.pixels().end(), Pixel{0});
    if (x2 < x1 || y2 < y1)
        return true;  // nothing of the area is on the screen: all black
    if (!trueColourRoot(c_.display(), c_.screen()))
        return false;

    const int dx = x1 - r.left;
    const int dy = y1 - r.top;
    const int cw = x2 - x1 + 1;
    const int ch = y2 - y1 + 1;
    if (shm_) {
        if (grabShared(x1, y1, cw, ch, out, dx, dy))
            return true;
        // The server stopped sharing memory with us; read through the protocol from now on.
        log::line(log::Category::X11, "MIT-SHM capture failed: capturing through XGetImage from now on");
        shm_.reset();
    }
    return grabPlain(x1, y1, cw, ch, out, dx, dy);
}

bool X11Screen::grabShared(int x, int y, int w, int h, Image& out, int dx, int dy) {
    const XImage* image = shm_->grab(x, y, w, h);
    if (!image || !isSupported(layoutOf(*image)))
        return false;
    copyImage(*image, w, h, out, dx, dy);
    return true;
}

bool X11Screen::grabPlain(int x, int y, int w, int h, Image& out, int dx, int dy) {
    ErrorTrap trap(c_.display());
    ImagePtr image(XGetImage(c_.display(), c_.root(), x, y, static_cast<unsigned>(w),
                             static_cast<unsigned>(h), AllPlanes, ZPixmap));
    if (!image || trap.failed() || !isSupported(layoutOf(*image)))
        return false;
    copyImage(*image, w, h, out, dx, dy);
    return true;
}

}  // namespace corvane::platform::x11
