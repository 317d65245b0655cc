/*
 * Maps the X window tree onto the platform's window interface, where a WindowId is an X window id
 * or a synthetic page-view id whose low 32 bits name a Chromium browser window. Tree helpers
 * (children, parentOf, clientOf, frameOf, topLevelOf) tell a window manager's frame windows from
 * the client windows they hold, using _NET_CLIENT_LIST or WM_STATE. Most Xlib calls run under an
 * ErrorTrap, so a window that vanished yields an empty result instead of an error. The height of
 * Chromium's top chrome is measured from screen pixels and cached per browser, and the Wayland
 * check is cached in the same way.
 */
#include "platform/x11/x11_window_system.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "log/log.h"
#include "platform/x11/processes.h"
#include "platform/x11/x11_screen.h"

namespace corvane::platform::x11 {

namespace {

// Class names of Chromium's frame and of its page-view child on Windows, and the title the
// page view carries there.
constexpr const char* kPageViewClass = chromium::kPageViewClass;
constexpr const char* kPageViewTitle = "Chrome Legacy Window";
constexpr const char* kChromiumFrameClass = chromium::kFrameClass;

// How long a top chrome found in a window's pixels holds, and how often the processes are
// looked through for a Chromium on Wayland.
constexpr auto kChromeRecheck = std::chrono::milliseconds(1000);
constexpr auto kWaylandRecheck = std::chrono::seconds(5);

// How long setForegroundWindow waits for the manager to report the new active window.
constexpr auto kActivationWait = std::chrono::milliseconds(500);

// _NET_MOVERESIZE_WINDOW: north-west gravity, width and height given, from a pager-like tool.
constexpr long kMoveResizeFlags = NorthWestGravity | (1L << 10) | (1L << 11) | (2L << 12);
// _NET_ACTIVE_WINDOW source indication: a pager or similar tool acting for the user.
constexpr long kSourcePager = 2;

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Clamps to the int32 range; for example 5000000000 becomes INT32_MAX wherever long is 64 bits.
std::int32_t clampToInt(long v) {
    return static_cast<std::int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Matches prefixes without regard to case, so "Google-chrome-beta" maps to the frame class; any
// other class is returned unchanged, with its case kept.
std::string mappedClassName(const std::string& wmClass) {
    // The Chromium family on Linux: Chromium itself (also packaged as chromium-browser),
    // Google Chrome in its channels, and the browsers built on Chromium that name their
    // class after themselves. On Windows all of them use the frame class Chrome_WidgetWin_1.
    static constexpr const char* kChromiumPrefixes[] = {"chromium", "google-chrome", "brave-browser",
                                                        "microsoft-edge", "vivaldi"};
    const std::string l = lower(wmClass);
    for (const char* prefix : kChromiumPrefixes)
        if (l.rfind(prefix, 0) == 0)
            return kChromiumFrameClass;
    return wmClass;
}

// kNoWindow and any id wider than 32 bits map to None, so X calls are never made with them.
Window X11WindowSystem::xid(WindowId w) {
    return w != kNoWindow && w <= 0xFFFFFFFFu ? static_cast<Window>(w) : None;
}

// Window at (100,50), 200x100, border 2: inner is {100,50,300,150} in root coordinates and outer
// is {98,48,302,152}.
std::optional<X11WindowSystem::Geometry> X11WindowSystem::geometry(Window w) const {
    if (w == None)
        return std::nullopt;
    ErrorTrap trap(display());
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display(), w, &a) || trap.failed())
        return std::nullopt;
    int rx = 0;
    int ry = 0;
    Window child = None;
    if (!XTranslateCoordinates(display(), w, c_.root(), 0, 0, &rx, &ry, &child) || trap.failed())
        return std::nullopt;
    Geometry g;
    g.inner = {rx, ry, rx + a.width, ry + a.height};
    g.outer = {rx - a.border_width, ry - a.border_width, rx + a.width + a.border_width,
               ry + a.height + a.border_width};
    g.mapState = a.map_state;
    return g;
}

// Empty on an X error and when the window has no children, because XQueryTree then leaves the list
// null.
std::vector<Window> X11WindowSystem::children(Window w) const {
    if (w == None)
        return {};
    ErrorTrap trap(display());
    Window root = None;
    Window parent = None;
    Window* raw = nullptr;
    unsigned int n = 0;
    const Status ok = XQueryTree(display(), w, &root, &parent, &raw, &n);
    XMemory<Window> kids(raw);
    if (!ok || trap.failed() || !kids)
        return {};
    // XQueryTree lists bottom to top.
    std::vector<Window> out(kids.get(), kids.get() + n);
    std::reverse(out.begin(), out.end());
    return out;
}

// The root window's parent is None, the same value as an error.
Window X11WindowSystem::parentOf(Window w) const {
    if (w == None)
        return None;
    ErrorTrap trap(display());
    Window root = None;
    Window parent = None;
    Window* raw = nullptr;
    unsigned int n = 0;
    const Status ok = XQueryTree(display(), w, &root, &parent, &raw, &n);
    XMemory<Window> kids(raw);
    return ok && !trap.failed() ? parent : None;
}

// Without an EWMH manager the list is empty, and isClient then relies on WM_STATE alone.
std::vector<Window> X11WindowSystem::managedClients() const {
    if (c_.ewmhManager() == None)
        return {};
    const auto ids = c_.cardinals(c_.root(), c_.atoms().netClientList, XA_WINDOW);
    return std::vector<Window>(ids.begin(), ids.end());
}

bool X11WindowSystem::isClient(Window w, const std::vector<Window>& managed) const {
    if (w == None)
        return false;
    if (std::find(managed.begin(), managed.end(), w) != managed.end())
        return true;
    return !c_.cardinals(w, c_.atoms().wmState, c_.atoms().wmState).empty();
}

// Searches breadth first down to three levels below the root child. When no client is found, the
// root child itself is returned, as for windows no manager handles.
Window X11WindowSystem::clientOf(Window rootChild, const std::vector<Window>& managed) const {
    if (isClient(rootChild, managed))
        return rootChild;
    // A reparenting manager puts the client a level or two below its frame.
    std::vector<Window> level{rootChild};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            for (Window k : children(w)) {
                if (isClient(k, managed))
                    return k;
                next.push_back(k);
            }
        }
        level = std::move(next);
    }
    return rootChild;
}

// Returns the root child that contains `w`, which is `w` itself when it is already a root child.
// Returns None for the root, on an X error, or after 64 levels.
Window X11WindowSystem::frameOf(Window w) const {
    Window current = w;
    for (int guard = 0; guard < 64 && current != None; ++guard) {
        const Window p = parentOf(current);
        if (p == None)
            return None;
        if (p == c_.root())
            return current;
        current = p;
    }
    return None;
}

// Climbs until it reaches a client. If it reaches a root child without passing one, it searches
// down from that frame with clientOf; the root gives None.
Window X11WindowSystem::topLevelOf(Window w) const {
    const auto managed = managedClients();
    Window current = w;
    for (int guard = 0; guard < 64 && current != None && current != c_.root(); ++guard) {
        if (isClient(current, managed))
            return current;
        const Window p = parentOf(current);
        if (p == c_.root())
            return clientOf(current, managed);
        current = p;
    }
    return None;
}

// EWMH stores the four values in the order left, right, top, bottom.
std::optional<X11WindowSystem::Extents> X11WindowSystem::frameExtents(Window client) const {
    const auto v = c_.cardinals(client, c_.atoms().netFrameExtents, XA_CARDINAL);
    if (v.size() < 4)
        return std::nullopt;
    return Extents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                   static_cast<int>(v[3])};
}

// Only the class half of WM_CLASS is returned; the instance name is freed with it.
std::string X11WindowSystem::wmClass(Window w) const {
    if (w == None)
        return {};
    ErrorTrap trap(display());
    XClassHint hint{};
    if (!XGetClassHint(display(), w, &hint) || trap.failed())
        return {};
    XMemory<char> name(hint.res_name);
    XMemory<char> cls(hint.res_class);
    return cls ? std::string(cls.get()) : std::string();
}

bool X11WindowSystem::isChromium(Window w) const {
    return mappedClassName(wmClass(w)) == kChromiumFrameClass;
}

// Pop-ups have no chrome, so their page view is the whole client area. Other windows are inset by
// the border on three sides and by the top chrome. The two max calls keep the size at zero or more
// when the window is smaller than the insets.
Rect X11WindowSystem::pageViewRect(Window browser) const {
    const auto g = geometry(browser);
    if (!g)
        return {};
    const Rect c = g->inner;
    const auto role = c_.text(browser, c_.atoms().wmWindowRole);
    if (role && *role == "pop-up")
        return c;
    Rect r{c.left + kChromiumBorder, c.top + topChrome(browser, c), c.right - kChromiumBorder,
           c.bottom - kChromiumBorder};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// The cached height is reused for up to a second while the size stays the same. A look grabs at
// most kMaxTopChrome+2 rows from the root window and asks findPageTop for the page's top edge. At
// an unchanged size, a new height must be seen twice: with top 80 stored, seeing 120 only sets
// pending=120 and 80 is still returned; seeing 120 again stores it.
int X11WindowSystem::topChrome(Window browser, const Rect& client) const {
    const auto now = std::chrono::steady_clock::now();
    FoundChrome& f = chrome_[browser];
    if (f.width == client.width() && f.height == client.height() && now - f.at < kChromeRecheck)
        return f.found ? f.top : kChromiumTopChrome;
    // True on the first look at this browser; it is used only to decide on logging.
    const bool fresh = f.at == std::chrono::steady_clock::time_point{};
    const bool sameSize = f.width == client.width() && f.height == client.height();
    f.width = client.width();
    f.height = client.height();
    f.at = now;

    // The top of the client area as the screen shows it.
    std::optional<std::int32_t> top;
    const int w = client.width();
    const int h = std::min(client.height(), chromium::kMaxTopChrome + 2);
    // Windows too short to show a chrome are not grabbed, so `top` stays empty.
    if (w > 0 && h > chromium::kMinTopChrome) {
        ErrorTrap trap(display());
        XImage* image = XGetImage(display(), c_.root(), client.left, client.top, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (image && !trap.failed() && isSupported(layoutOf(*image))) {
            Image pixels(w, h);
            const PixelLayout layout = layoutOf(*image);
            // Rows are bytes_per_line apart, which can be more than width times the pixel size.
            for (int row = 0; row < h; ++row)
                convertRow(reinterpret_cast<const std::uint8_t*>(image->data) +
                               static_cast<std::ptrdiff_t>(row) * image->bytes_per_line,
                           pixels.row(row), w, layout);
            top = chromium::findPageTop(pixels);
        }
        if (image)
            XDestroyImage(image);
    }
    if (top && f.found && sameSize && *top != f.top && *top != f.pending) {
        // Another height at the same size: taken only when the next look sees it again (a
        // bubble or a menu of the browser over its chrome passes).
        f.pending = *top;
    } else if (top) {
        f.pending = 0;
        if (!f.found || f.top != *top)
            log::line(log::Category::X11, "Chromium window 0x", std::hex, browser, std::dec,
                      ": top chrome of ", *top, " px found in its pixels");
        f.top = *top;
        f.found = true;
    } else if (!sameSize) {
        // Covered, not drawn yet or of an unknown look: the last height found at this size
        // holds, else the measured one.
        if (fresh || f.found)
            log::line(log::Category::X11, "Chromium window 0x", std::hex, browser, std::dec,
                      ": no end of the top chrome in its pixels, ", kChromiumTopChrome, " px assumed");
        f.found = false;
    }
    return f.found ? f.top : kChromiumTopChrome;
}

// Tried in order: a device scale forced on the owning process's command line (1.5 gives 144), then
// Xft.dpi from the root's resource database, then 96. Invalid ids, including page-view ids, give
// 0.
int X11WindowSystem::windowDotsPerInch(WindowId w) const {
    const Window x = xid(w);
    if (x == None)
        return 0;
    const auto pid = c_.cardinals(x, c_.atoms().netWmPid, XA_CARDINAL);
    if (!pid.empty())
        if (const auto scale = forcedDeviceScale(processArguments(static_cast<int>(pid[0]))))
            return static_cast<int>(std::lround(*scale * 96));
    // Xft.dpi, as the resource manager of the root window holds it now.
    if (const auto resources = c_.text(c_.root(), XA_RESOURCE_MANAGER)) {
        static constexpr const char* kKey = "Xft.dpi:";
        const auto at = resources->find(kKey);
        // Only the first occurrence is checked, and it must start a line; if that occurrence is
        // inside another key, the default is used.
        if (at != std::string::npos && (at == 0 || (*resources)[at - 1] == '\n')) {
            // strtod skips the whitespace after the colon, so "Xft.dpi:\t120" yields 120.
            const double dpi = std::strtod(resources->c_str() + at + std::strlen(kKey), nullptr);
            if (dpi > 0)
                return static_cast<int>(std::lround(dpi));
        }
    }
    return 96;
}

// Looks through the processes at most every five seconds and logs only when the answer turns from
// false to true.
bool X11WindowSystem::chromiumOnWayland() const {
    const auto now = std::chrono::steady_clock::now();
    if (!wayland_ || now - waylandAt_ > kWaylandRecheck) {
        const bool was = wayland_.value_or(false);
        wayland_ = chromiumRunsOnWayland();
        waylandAt_ = now;
        if (*wayland_ && !was)
            log::line(log::Category::X11,
                      "a Chromium runs as a native Wayland client: its windows are not on this display");
    }
    return *wayland_;
}

// Top first. The stacking list is preferred; without it, the root's children are mapped to their
// clients, and unmapped windows are not filtered out.
std::vector<WindowId> X11WindowSystem::topLevelWindows() const {
    std::vector<WindowId> out;
    if (c_.ewmhManager() != None) {
        const auto stacking = c_.cardinals(c_.root(), c_.atoms().netClientListStacking, XA_WINDOW);
        if (!stacking.empty()) {
            // The list runs bottom to top.
            out.assign(stacking.rbegin(), stacking.rend());
            return out;
        }
    }
    const auto managed = managedClients();
    for (Window w : children(c_.root())) out.push_back(clientOf(w, managed));
    return out;
}

// A Chromium parent's page-view id comes first, then every X descendant in pre-order. Each child
// list is pushed in reverse, so the topmost sibling is popped first.
std::vector<WindowId> X11WindowSystem::descendants(WindowId parent) const {
    const Window p = xid(parent);
    if (p == None)
        return {};
    std::vector<WindowId> out;
    if (isChromium(p))
        out.push_back(pageViewOf(p));
    // Depth first, each level from top to bottom of the stacking order.
    std::vector<Window> stack;
    auto pushChildren = [&](Window w) {
        auto kids = children(w);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    };
    pushChildren(p);
    while (!stack.empty()) {
        const Window w = stack.back();
        stack.pop_back();
        out.push_back(w);
        pushChildren(w);
    }
    return out;
}

// A page-view id counts as a window only while its browser exists and still has a Chromium class.
bool X11WindowSystem::isWindow(WindowId w) const {
    if (isPageViewId(w))
        return isWindow(w & 0xFFFFFFFFu) && isChromium(xid(w & 0xFFFFFFFFu));
    return geometry(xid(w)).has_value();
}

// IsViewable requires the window and all of its ancestors to be mapped.
bool X11WindowSystem::isVisible(WindowId w) const {
    if (isPageViewId(w))
        return isVisible(w & 0xFFFFFFFFu) && isChromium(xid(w & 0xFFFFFFFFu));
    const auto g = geometry(xid(w));
    return g && g->mapState == IsViewable;
}

// Either the EWMH hidden state or the ICCCM IconicState counts as minimised.
bool X11WindowSystem::isMinimised(WindowId w) const {
    const Window x = xid(w);
    if (x == None)
        return false;
    for (unsigned long a : c_.cardinals(x, c_.atoms().netWmState, XA_ATOM))
        if (a == c_.atoms().netWmStateHidden)
            return true;
    const auto state = c_.cardinals(x, c_.atoms().wmState, c_.atoms().wmState);
    return !state.empty() && state[0] == IconicState;
}

// The UTF-8 _NET_WM_NAME is preferred, with the legacy WM_NAME used when it is absent.
std::string X11WindowSystem::title(WindowId w) const {
    if (isPageViewId(w))
        return isWindow(w) ? kPageViewTitle : "";
    const Window x = xid(w);
    if (x == None)
        return {};
    if (auto name = c_.utf8(x, c_.atoms().netWmName))
        return *name;
    return c_.text(x, XA_WM_NAME).value_or("");
}

std::string X11WindowSystem::className(WindowId w) const {
    if (isPageViewId(w))
        return isWindow(w) ? kPageViewClass : "";
    return mappedClassName(wmClass(xid(w)));
}

// The rectangle includes the manager's decoration. With inner {100,50,300,150} and extents left 1,
// right 1, top 30, bottom 1, the result is {99,20,301,151}.
Rect X11WindowSystem::windowRect(WindowId w) const {
    if (isPageViewId(w)) {
        const Window browser = xid(w & 0xFFFFFFFFu);
        return isChromium(browser) ? pageViewRect(browser) : Rect{};
    }
    const Window x = xid(w);
    const auto g = geometry(x);
    if (!g)
        return {};
    if (x == c_.root())
        return g->outer;
    if (const auto e = frameExtents(x)) {
        return {g->inner.left - e->left, g->inner.top - e->top, g->inner.right + e->right,
                g->inner.bottom + e->bottom};
    }
    // A manager without _NET_FRAME_EXTENTS: the frame window it put around the client.
    if (isClient(x, managedClients())) {
        const Window frame = frameOf(x);
        if (frame != None && frame != x)
            if (const auto fg = geometry(frame))
                return fg->outer;
    }
    return g->outer;
}

WindowId X11WindowSystem::desktopWindow() const {
    return c_.root();
}

// Page-view ids are never returned. Without an EWMH manager, the focus window is climbed to its
// top level, and no focus, PointerRoot or the root give kNoWindow.
WindowId X11WindowSystem::activeWindow() const {
    if (c_.ewmhManager() != None) {
        const auto active = c_.cardinals(c_.root(), c_.atoms().netActiveWindow, XA_WINDOW);
        return active.empty() ? kNoWindow : active[0];
    }
    ErrorTrap trap(display());
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    if (trap.failed() || focus == None || focus == PointerRoot || focus == c_.root())
        return kNoWindow;
    return topLevelOf(focus);
}

WindowId X11WindowSystem::foregroundWindow() const {
    return activeWindow();
}

// A page-view id activates its browser window. The function returns true only when activeWindow
// reports `x` within 500 ms, polled every millisecond.
bool X11WindowSystem::setForegroundWindow(WindowId w) {
    const Window x = xid(isPageViewId(w) ? (w & 0xFFFFFFFFu) : w);
    if (x == None || x == c_.root() || !isWindow(x))
        return false;
    Display* d = display();
    {
        ErrorTrap trap(d);
        if (c_.managerSupports(c_.atoms().netActiveWindow)) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = x;
            e.xclient.message_type = c_.atoms().netActiveWindow;
            e.xclient.format = 32;
            e.xclient.data.l[0] = kSourcePager;
            e.xclient.data.l[1] = CurrentTime;
            // The currently active window is sent as the requester's active window, as EWMH
            // defines for this message.
            e.xclient.data.l[2] = static_cast<long>(activeWindow());
            XSendEvent(d, c_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XRaiseWindow(d, x);
        } else {
            // Without EWMH activation, the frame is raised so the decoration comes up with the
            // client, and focus is set on the client itself.
            const Window frame = frameOf(x);
            XRaiseWindow(d, frame != None ? frame : x);
            XSetInputFocus(d, x, RevertToParent, CurrentTime);
        }
        if (trap.syncFailed())
            return false;
    }
    // The manager acts asynchronously; the caller expects the window to be in front when this
    // returns true, as after SetForegroundWindow.
    const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
    while (activeWindow() != x) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Collects the path from the root to the deepest mapped window under the point, at most 64 levels.
WindowId X11WindowSystem::windowFromPoint(Point screen) const {
    // Descend from the root through the mapped child that holds the point at each level.
    std::vector<Window> path;
    {
        ErrorTrap trap(display());
        Window w = c_.root();
        for (int guard = 0; guard < 64; ++guard) {
            int x = 0;
            int y = 0;
            Window child = None;
            if (!XTranslateCoordinates(display(), c_.root(), w, screen.x, screen.y, &x, &y, &child) ||
                trap.failed() || child == None)
                break;
            path.push_back(child);
            w = child;
        }
    }
    if (path.empty())
        return kNoWindow;
    const auto managed = managedClients();
    Window hit = path.back();
    const auto onPath =
        std::find_if(path.begin(), path.end(), [&](Window w) { return isClient(w, managed); });
    // The outermost client on the path is taken as the client, while `hit` stays the deepest
    // window. The page view is considered only when nothing lies deeper than the client.
    Window client = onPath != path.end() ? *onPath : None;
    if (client == None) {
        // The point lies on the manager's frame (title bar, border): that is the client's
        // outer rectangle, so the client is the answer.
        client = clientOf(path.front(), managed);
        hit = client;
    }
    if (hit == client && isChromium(client)) {
        const Rect page = pageViewRect(client);
        // The test is half-open: the right and bottom edges belong to the next pixel.
        if (screen.x >= page.left && screen.x < page.right && screen.y >= page.top && screen.y < page.bottom)
            return pageViewOf(client);
    }
    return hit;
}

// Clients and root children report no parent, as top-level windows do; a page view's parent is its
// browser.
WindowId X11WindowSystem::parent(WindowId w) const {
    if (isPageViewId(w))
        return isWindow(w) ? (w & 0xFFFFFFFFu) : kNoWindow;
    const Window x = xid(w);
    if (x == None || x == c_.root() || isClient(x, managedClients()))
        return kNoWindow;
    const Window p = parentOf(x);
    return p == None || p == c_.root() ? kNoWindow : p;
}

// `width` and `height` are outer sizes, and the frame's thickness is subtracted. An outer width of
// 202 against an inner width of 200 makes a frame 2 wide, so 802x631 with a 2x31 frame asks for an
// 800x600 client.
bool X11WindowSystem::resizeWindow(WindowId w, std::int32_t width, std::int32_t height) {
    const Window x = xid(w);
    if (x == None || x == c_.root())
        return false;
    const auto g = geometry(x);
    if (!g)
        return false;
    // The request sizes the client; the frame around it keeps its extents.
    const Rect outer = windowRect(x);
    const long frameWidth = static_cast<long>(outer.width()) - (g->inner.right - g->inner.left);
    const long frameHeight = static_cast<long>(outer.height()) - (g->inner.bottom - g->inner.top);
    const long clientWidth = static_cast<long>(width) - frameWidth;
    const long clientHeight = static_cast<long>(height) - frameHeight;
    if (clientWidth < 1 || clientHeight < 1 || clientWidth > 32767 || clientHeight > 32767)
        return false;

    Display* d = display();
    ErrorTrap trap(d);
    // The flags give only width and height, so the x and y fields are left at zero and ignored.
    // Success means the request raised no X error, not that the manager applied it.
    if (isClient(x, managedClients()) && c_.managerSupports(c_.atoms().netMoveResizeWindow)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = x;
        e.xclient.message_type = c_.atoms().netMoveResizeWindow;
        e.xclient.format = 32;
        e.xclient.data.l[0] = kMoveResizeFlags;
        e.xclient.data.l[3] = clientWidth;
        e.xclient.data.l[4] = clientHeight;
        XSendEvent(d, c_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XResizeWindow(d, x, static_cast<unsigned>(clampToInt(clientWidth)),
                      static_cast<unsigned>(clampToInt(clientHeight)));
    }
    return !trap.syncFailed();
}

// Exact match on the mapped class and the title; returns the first match from top to bottom. Page
// views are never top-level windows, so they are never found here.
WindowId X11WindowSystem::findTopLevel(const std::string& cls, const std::string& text) const {
    for (WindowId w : topLevelWindows())
        if (className(w) == cls && title(w) == text)
            return w;
    return kNoWindow;
}

}  // namespace corvane::platform::x11
