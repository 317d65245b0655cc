#include "platform/x11/connection.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>

#include "log/log.h"

namespace corvane::platform::x11 {

namespace {

// Xlib's error handler is a process-wide C callback without a user argument, so the trap
// that receives an error is found through this per-thread pointer to the innermost trap.
thread_local ErrorTrap* innermostTrap = nullptr;
// The handler found when the first connection opened, and how many connections hold ours.
// Connections are opened and closed on one thread (the UI thread).
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIoHandler = nullptr;
int handlerUsers = 0;

// Xlib calls this when the connection breaks (the X server ended or dropped the client) and
// ends the process when it returns. Ending here says why, instead of Xlib's terse note, and
// does it at once: no X call can succeed any more.
int connectionLost(Display* display) {
    std::fprintf(stderr, "%s\n", lostDisplayMessage(DisplayString(display)).c_str());
    std::fflush(stderr);
    std::_Exit(kExitDisplayLost);
}

// Longest property the readers take, in 32-bit units (64 KiB).
constexpr long kMaxPropertyLongs = 16384;

struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    XMemory<unsigned char> data;
};

std::optional<Property> readProperty(Display* d, Window w, Atom property, Atom type) {
    if (w == None || property == None)
        return std::nullopt;
    Property p;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    ErrorTrap trap(d);
    const int status = XGetWindowProperty(d, w, property, 0, kMaxPropertyLongs, False, type, &p.type,
                                          &p.format, &p.items, &after, &raw);
    p.data.reset(raw);
    if (status != Success || trap.failed() || p.type == None || !p.data)
        return std::nullopt;
    return p;
}

std::string latin1ToUtf8(const unsigned char* s, unsigned long n) {
    std::string out;
    out.reserve(n);
    for (unsigned long i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

int trapErrors(Display* display, XErrorEvent* event) {
    ErrorTrap* trap = innermostTrap;
    while (trap && trap->display_ != display) trap = trap->outer_;
    if (trap) {
        ++trap->errorCount_;
        trap->lastError_ = event->error_code;
        log::line(log::Category::X11, "X error ", static_cast<int>(event->error_code), " trapped (request ",
                  static_cast<int>(event->request_code), ".", static_cast<int>(event->minor_code),
                  ", resource 0x", std::hex, event->resourceid, ")");
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(innermostTrap) {
    innermostTrap = this;
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests sent inside the trap must land here, not in the previous handler.
    syncFailed();
    innermostTrap = outer_;
}

bool ErrorTrap::syncFailed() {
    // After a request with a reply every earlier request has been processed too; only
    // requests sent since then need the round trip.
    if (XNextRequest(display_) - 1 > XLastKnownRequestProcessed(display_))
        XSync(display_, False);
    return failed();
}

ErrorHandlerScope::ErrorHandlerScope() {
    if (handlerUsers++ == 0) {
        previousHandler = XSetErrorHandler(trapErrors);
        previousIoHandler = XSetIOErrorHandler(connectionLost);
    }
}

ErrorHandlerScope::~ErrorHandlerScope() {
    if (--handlerUsers == 0) {
        XSetErrorHandler(previousHandler);
        XSetIOErrorHandler(previousIoHandler);
        previousHandler = nullptr;
        previousIoHandler = nullptr;
    }
}

std::string lostDisplayMessage(const std::string& displayName) {
    return "Corvane lost the connection to the X display " + displayName +
           " (the X server ended or closed the connection) and ends now.";
}

std::string noDisplayMessage(const std::string& displayName) {
    const char* env = std::getenv("DISPLAY");
    const std::string shown =
        !displayName.empty() ? displayName : (env && *env ? env : "(DISPLAY is not set)");
    return "Corvane cannot open the X display " + shown +
           ". It needs an X11 session (under Wayland, XWayland must be running). "
           "To run without a desktop, start it with --platform sim.";
}

std::unique_ptr<Connection> Connection::open(const std::string& displayName, std::string& error) {
    DisplayPtr d(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!d) {
        error = noDisplayMessage(displayName);
        return nullptr;
    }
    return std::unique_ptr<Connection>(new Connection(std::move(d)));
}

Connection::Connection(DisplayPtr display) : display_(std::move(display)) {
    Display* d = display_.get();
    screen_ = DefaultScreen(d);
    root_ = RootWindow(d, screen_);
    auto intern = [d](const char* name) { return XInternAtom(d, name, False); };
    atoms_.netSupported = intern("_NET_SUPPORTED");
    atoms_.netSupportingWmCheck = intern("_NET_SUPPORTING_WM_CHECK");
    atoms_.netClientList = intern("_NET_CLIENT_LIST");
    atoms_.netClientListStacking = intern("_NET_CLIENT_LIST_STACKING");
    atoms_.netActiveWindow = intern("_NET_ACTIVE_WINDOW");
    atoms_.netWmName = intern("_NET_WM_NAME");
    atoms_.netWmPid = intern("_NET_WM_PID");
    atoms_.netWmState = intern("_NET_WM_STATE");
    atoms_.netWmStateHidden = intern("_NET_WM_STATE_HIDDEN");
    atoms_.netFrameExtents = intern("_NET_FRAME_EXTENTS");
    atoms_.netMoveResizeWindow = intern("_NET_MOVERESIZE_WINDOW");
    atoms_.utf8String = intern("UTF8_STRING");
    atoms_.wmState = intern("WM_STATE");
    atoms_.wmWindowRole = intern("WM_WINDOW_ROLE");
}

std::string Connection::name() const {
    return DisplayString(display_.get());
}

Window Connection::ewmhManager() const {
    const auto onRoot = cardinals(root_, atoms_.netSupportingWmCheck, XA_WINDOW);
    if (onRoot.empty() || onRoot[0] == None)
        return None;
    const Window check = onRoot[0];
    // A stale property of a manager that has gone points to a window that no longer exists
    // or no longer points to itself.
    const auto onCheck = cardinals(check, atoms_.netSupportingWmCheck, XA_WINDOW);
    return !onCheck.empty() && onCheck[0] == check ? check : None;
}

bool Connection::managerSupports(Atom atom) const {
    if (ewmhManager() == None)
        return false;
    for (unsigned long a : cardinals(root_, atoms_.netSupported, XA_ATOM))
        if (a == atom)
            return true;
    return false;
}

std::vector<unsigned long> Connection::cardinals(Window w, Atom property, Atom type) const {
    auto p = readProperty(display_.get(), w, property, type);
    if (!p || p->type != type || p->format != 32)
        return {};
    // Format-32 data arrives as an array of C longs, whatever the size of long.
    const auto* values = reinterpret_cast<const unsigned long*>(p->data.get());
    return std::vector<unsigned long>(values, values + p->items);
}

std::optional<std::string> Connection::utf8(Window w, Atom property) const {
    auto p = readProperty(display_.get(), w, property, atoms_.utf8String);
    if (!p || p->type != atoms_.utf8String || p->format != 8)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p->data.get()), p->items);
}

std::optional<std::string> Connection::text(Window w, Atom property) const {
    auto p = readProperty(display_.get(), w, property, AnyPropertyType);
    if (!p || p->format != 8)
        return std::nullopt;
    if (p->type == XA_STRING)
        return latin1ToUtf8(p->data.get(), p->items);
    if (p->type == atoms_.utf8String)
        return std::string(reinterpret_cast<const char*>(p->data.get()), p->items);
    // COMPOUND_TEXT and other encodings: let Xlib convert.
    XTextProperty tp{p->data.get(), p->type, p->format, p->items};
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_.get(), &tp, &list, &count) < Success || !list)
        return std::nullopt;
    std::string out = count > 0 && list[0] ? list[0] : "";
    XFreeStringList(list);
    return out;
}

}  // namespace corvane::platform::x11
