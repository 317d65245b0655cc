#pragma once
// Fixture of the X11 backend tests: one private X server per test suite (with or without
// openbox), a test-side Xlib connection that creates plain windows, and the backend under
// test on the same display. Closing the test connection at the end of each test destroys its
// windows, so tests do not see each other's.

// GoogleTest goes first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_platform.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/x_server.h"

namespace corvane::testing {

using platform::Rect;
using platform::WindowId;

struct WindowSpec {
    int x = 100;
    int y = 100;
    unsigned width = 400;
    unsigned height = 300;
    unsigned border = 0;
    std::string wmName = "Test window";    // WM_NAME, stored as Latin-1 STRING
    std::optional<std::string> netWmName;  // _NET_WM_NAME, UTF-8
    std::string instance = "test";         // WM_CLASS
    std::string className = "CorvaneTest";
    std::optional<std::string> role;      // WM_WINDOW_ROLE
    unsigned long background = 0x336699;  // 0xRRGGBB on a 24-bit TrueColor screen
    Window parent = None;                 // None: a top-level window
    bool map = true;
};

// A window at (x, y) of the given size; the other fields keep their defaults.
inline WindowSpec at(int x, int y, unsigned width, unsigned height, Window parent = None) {
    WindowSpec s;
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.parent = parent;
    return s;
}

// Waits for `condition`, returning as soon as it holds; the bound only ends a wait that would
// never end (a window manager under a loaded machine may take seconds to map and frame).
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

template <bool WithManager, int Dpi = 0>
class DesktopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!XServer::xvfbInstalled())
            return;
        XServer::Options o;
        o.windowManager = WithManager;
        o.dpi = Dpi;
        server_ = std::make_unique<XServer>(o);
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        if (!XServer::xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        ASSERT_TRUE(server_ && server_->ok()) << (server_ ? server_->error() : "no server");
        dpy_ = XOpenDisplay(server_->display().c_str());
        ASSERT_NE(dpy_, nullptr);
        open(true);
    }

    void TearDown() override {
        if (dpy_)
            XCloseDisplay(dpy_);
        // The next test's connection may be given the same window ids; the manager must have
        // let go of these windows first.
        if (x11_ && WithManager) {
            waitUntil([&] {
                for (Window w : topLevels_)
                    if (listed(w))
                        return false;
                return true;
            });
        }
        x11_.reset();
    }

    void open(bool sharedMemory) {
        x11_.reset();
        platform::x11::X11Options options;
        options.display = server_->display();
        options.sharedMemory = sharedMemory;
        auto opened = platform::x11::makeX11Platform(loop_, options);
        ASSERT_TRUE(opened.platform) << opened.error;
        x11_ = std::move(opened.platform);
    }

    platform::WindowSystem& ws() { return x11_->windows(); }
    Window root() const { return DefaultRootWindow(dpy_); }

    Window create(const WindowSpec& s) {
        XSetWindowAttributes a{};
        a.background_pixel = s.background;
        a.border_pixel = 0xFF00FF;
        const Window parent = s.parent != None ? s.parent : root();
        const Window w = XCreateWindow(dpy_, parent, s.x, s.y, s.width, s.height, s.border, CopyFromParent,
                                       InputOutput, CopyFromParent, CWBackPixel | CWBorderPixel, &a);
        if (s.parent == None) {
            XSizeHints hints{};
            hints.flags = USPosition | USSize;
            hints.x = s.x;
            hints.y = s.y;
            hints.width = static_cast<int>(s.width);
            hints.height = static_cast<int>(s.height);
            XSetWMNormalHints(dpy_, w, &hints);
            XClassHint cls{const_cast<char*>(s.instance.c_str()), const_cast<char*>(s.className.c_str())};
            XSetClassHint(dpy_, w, &cls);
            setText(w, XA_WM_NAME, XA_STRING, s.wmName);
            if (s.netWmName)
                setText(w, XInternAtom(dpy_, "_NET_WM_NAME", False), XInternAtom(dpy_, "UTF8_STRING", False),
                        *s.netWmName);
            if (s.role)
                setText(w, XInternAtom(dpy_, "WM_WINDOW_ROLE", False), XA_STRING, *s.role);
        }
        backgrounds_[w] = s.background;
        if (s.parent == None)
            topLevels_.push_back(w);
        if (s.map)
            XMapWindow(dpy_, w);
        XSync(dpy_, False);
        return w;
    }

    // Creates a top-level window and waits until the backend lists it as a visible window.
    Window createManaged(const WindowSpec& s) {
        const Window w = create(s);
        // Shown, painted, and at its final size: under load the window manager may still be
        // configuring the window when it is first listed.
        const bool shown = waitUntil([&] {
            const Rect r = clientRect(w);
            return listed(w) && ws().isVisible(w) && exposed(w) &&
                   r.right - r.left == static_cast<int>(s.width) &&
                   r.bottom - r.top == static_cast<int>(s.height);
        });
        EXPECT_TRUE(shown) << "window " << w << " was not shown";
        return w;
    }

    bool listed(WindowId w) {
        for (WindowId t : ws().topLevelWindows())
            if (t == w)
                return true;
        return false;
    }

    // Whether the server has painted the window: its centre pixel shows its background.
    bool exposed(Window w) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable)
            return false;
        const Rect r = clientRect(w);
        platform::Image img;
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2;
        if (!x11_->screen().capture({cx, cy, cx, cy}, img))
            return false;
        return (img.pixel(0, 0) & 0xFFFFFFu) == background(w);
    }

    unsigned long background(Window w) {
        auto it = backgrounds_.find(w);
        return it == backgrounds_.end() ? 0 : it->second;
    }

    // The window's area inside its X border in screen coordinates, as the test sees it.
    Rect clientRect(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(dpy_, w, &a);
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(dpy_, w, root(), 0, 0, &x, &y, &child);
        return {x, y, x + a.width, y + a.height};
    }

    // The ancestor directly below the root: the manager's frame of a managed window.
    Window frameOf(Window w) {
        for (;;) {
            Window r = None;
            Window parent = None;
            Window* kids = nullptr;
            unsigned n = 0;
            XQueryTree(dpy_, w, &r, &parent, &kids, &n);
            if (kids)
                XFree(kids);
            if (parent == r || parent == None)
                return w;
            w = parent;
        }
    }

    Rect geometryOf(Window w) {
        Window r = None;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        XGetGeometry(dpy_, w, &r, &x, &y, &width, &height, &border, &depth);
        return {x, y, x + static_cast<int>(width + 2 * border), y + static_cast<int>(height + 2 * border)};
    }

    void setText(Window w, Atom property, Atom type, const std::string& value) {
        XChangeProperty(dpy_, w, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    }

    static inline std::unique_ptr<XServer> server_;
    sim::VirtualEventLoop loop_;
    Display* dpy_ = nullptr;
    std::unique_ptr<platform::x11::X11Platform> x11_;
    std::map<Window, unsigned long> backgrounds_;
    std::vector<Window> topLevels_;
};

}  // namespace corvane::testing
