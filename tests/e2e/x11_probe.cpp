// x11-probe: what the end-to-end test needs to see and do on the X display, through the
// program's own X11 backend (so the test also exercises the backend's window list, page view,
// capture and XTest input):
//
//   x11-probe find-browser TITLE SECONDS  waits until a visible Chromium-family window whose
//                                         title contains TITLE has a page view; prints
//                                         "window ID page L T R B" (screen pixels,
//                                         right and bottom exclusive)
//   x11-probe activate ID                 brings the window to the front (as a user's click on
//                                         its title bar would)
//   x11-probe zoom-in ID                  brings the window to the front and presses Ctrl+=
//   x11-probe click-page ID X Y           clicks page pixel X, Y of the window's page view
//   x11-probe screenshot FILE.png         captures the whole screen into a PNG file
//   x11-probe capture-page ID FILE.png    captures the window's page view into a PNG file
//   x11-probe same-image A.png B.png      whether the two images have the same size and
//                                         colours (prints how many pixels differ)
//   x11-probe cover L T W H SECONDS       shows a window that keeps above the others without
//                                         taking the focus (a user's note or video over the
//                                         game) at L, T, W x H for SECONDS, then ends
//
// Exit status 0 on success, 1 when the thing asked for failed, 2 on a bad command line.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "imaging/png.h"
#include "platform/x11/x11_platform.h"
#include "sim/desktop/virtual_event_loop.h"

// After the program's headers: Xlib's macros (None, Bool, Status) would clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace corvane;
using platform::Rect;
using platform::WindowId;

namespace {

constexpr const char* kBrowserClass = "Chrome_WidgetWin_1";
constexpr const char* kPageViewClass = "Chrome_RenderWidgetHostHWND";
constexpr int kVkControl = 0x11;
constexpr int kVkEquals = 0xBB;  // the =/+ key: Chromium's "zoom in" with Control

std::optional<WindowId> parseId(const std::string& text) {
    try {
        std::size_t used = 0;
        const auto v = std::stoull(text, &used, 0);
        if (used == text.size() && v != 0)
            return static_cast<WindowId>(v);
    } catch (...) {
    }
    return std::nullopt;
}

WindowId pageViewOf(platform::WindowSystem& ws, WindowId browser) {
    for (WindowId child : ws.descendants(browser))
        if (ws.className(child) == kPageViewClass)
            return child;
    return platform::kNoWindow;
}

// The browser window whose title contains `title`, with a page view of some size.
std::optional<WindowId> findBrowser(platform::WindowSystem& ws, const std::string& title) {
    for (WindowId w : ws.topLevelWindows()) {
        if (!ws.isVisible(w) || ws.className(w) != kBrowserClass ||
            ws.title(w).find(title) == std::string::npos)
            continue;
        const WindowId view = pageViewOf(ws, w);
        if (view != platform::kNoWindow && ws.windowRect(view).width() > 1)
            return w;
    }
    return std::nullopt;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Screen pixel -> the 0..65535 span of the absolute pointer move.
std::int32_t normalised(std::int32_t pixel, std::int32_t extent) {
    return extent > 1 ? static_cast<std::int32_t>((static_cast<std::int64_t>(pixel) * 65535) / (extent - 1))
                      : 0;
}

int usage() {
    std::cerr << "usage: x11-probe find-browser TITLE SECONDS | activate ID | zoom-in ID | click-page ID X Y "
                 "| screenshot FILE | "
                 "capture-page ID FILE | same-image A B | cover L T W H SECONDS\n";
    return 2;
}

// A window above the others that does not take the focus, with a line of text, for `seconds`.
int cover(int left, int top, int width, int height, int seconds) {
    Display* d = XOpenDisplay(nullptr);
    if (!d || width < 1 || height < 1)
        return 1;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes a{};
    a.background_pixel = 0xFFF3C4;
    const Window w = XCreateWindow(d, RootWindow(d, screen), left, top, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixel, &a);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = left;
    size.y = top;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(d, w, &size);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(d, w, &hints);
    XStoreName(d, w, "A note over the game");
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&above),
                    1);
    XSelectInput(d, w, ExposureMask);
    XMapWindow(d, w);
    const char text[] = "A note over the game (x11-probe cover)";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == Expose)
                XDrawString(d, w, DefaultGC(d, screen), 20, 40, text, static_cast<int>(sizeof text - 1));
        }
        pause(50);
    }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "same-image" && argc == 4) {  // needs no display
        const auto a = imaging::readPngFile(argv[2]), b = imaging::readPngFile(argv[3]);
        if (!a || !b) {
            std::cerr << "x11-probe: cannot read " << (a ? argv[3] : argv[2]) << "\n";
            return 1;
        }
        if (a->size() != b->size()) {
            std::cout << "sizes differ: " << a->width() << 'x' << a->height() << " and " << b->width() << 'x'
                      << b->height() << "\n";
            return 1;
        }
        long differ = 0;
        for (int y = 0; y < a->height(); ++y)
            for (int x = 0; x < a->width(); ++x) differ += a->colourAt(x, y) != b->colourAt(x, y) ? 1 : 0;
        std::cout << differ << " pixels differ\n";
        return differ == 0 ? 0 : 1;
    }
    if (command == "cover" && argc == 7)
        return cover(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                     std::atoi(argv[6]));
    sim::VirtualEventLoop loop;
    auto opened = platform::x11::makeX11Platform(loop);
    if (!opened.platform) {
        std::cerr << "x11-probe: " << opened.error << "\n";
        return 1;
    }
    auto& ws = opened.platform->windows();
    auto& input = opened.platform->input();
    auto& screen = opened.platform->screen();

    if (command == "find-browser" && argc == 4) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto w = findBrowser(ws, argv[2])) {
                const Rect r = ws.windowRect(pageViewOf(ws, *w));
                std::cout << "window " << *w << " page " << r.left << ' ' << r.top << ' ' << r.right << ' '
                          << r.bottom << "\n";
                return 0;
            }
            pause(100);
        }
        std::cerr << "x11-probe: no browser window with \"" << argv[2] << "\" in its title\n";
        return 1;
    }
    if (command == "activate" && argc == 3) {
        const auto w = parseId(argv[2]);
        if (!w || !ws.isWindow(*w))
            return usage();
        return ws.setForegroundWindow(*w) ? 0 : 1;
    }
    if (command == "zoom-in" && argc == 3) {
        const auto w = parseId(argv[2]);
        if (!w || !ws.isWindow(*w))
            return usage();
        if (!ws.setForegroundWindow(*w)) {
            std::cerr << "x11-probe: the window did not come to the front\n";
            return 1;
        }
        pause(200);
        input.keyDown(kVkControl);
        input.keyDown(kVkEquals);
        input.keyUp(kVkEquals);
        input.keyUp(kVkControl);
        pause(200);
        return 0;
    }
    if (command == "click-page" && argc == 5) {
        const auto w = parseId(argv[2]);
        if (!w || !ws.isWindow(*w))
            return usage();
        const Rect page = ws.windowRect(pageViewOf(ws, *w));
        const platform::Point p{page.left + std::atoi(argv[3]), page.top + std::atoi(argv[4])};
        const platform::Size s = screen.primarySize();
        input.moveAbsolute(normalised(p.x, s.width), normalised(p.y, s.height));
        pause(50);
        input.buttonDown(platform::Button::Left);
        pause(50);
        input.buttonUp(platform::Button::Left);
        pause(50);
        return 0;
    }
    if ((command == "screenshot" && argc == 3) || (command == "capture-page" && argc == 4)) {
        const platform::Size s = screen.primarySize();
        Rect area{0, 0, s.width - 1, s.height - 1};
        if (command == "capture-page") {
            const auto w = parseId(argv[2]);
            if (!w || !ws.isWindow(*w))
                return usage();
            const Rect page = ws.windowRect(pageViewOf(ws, *w));
            area = {page.left, page.top, page.right - 1, page.bottom - 1};
        }
        const char* file = argv[argc - 1];
        platform::Image shot;
        if (!screen.capture(area, shot) || !imaging::writePngFile(file, shot)) {
            std::cerr << "x11-probe: could not capture the screen into " << file << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
