#pragma once
// The one Xlib connection of the X11 backend, its atoms, a scoped trap for X errors and
// small property readers. Internal to src/platform/x11 (and its tests): nothing else includes
// X headers.
//
// Error discipline: every public call of the backend wraps its requests in an ErrorTrap and
// ends with a synchronised trap, so an X error (a window that vanished mid-query, a request
// the server refused) is recorded by the trap and never reaches Xlib's default handler,
// which would end the process.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::platform::x11 {

struct DisplayCloser {
    void operator()(Display* d) const {
        if (d)
            XCloseDisplay(d);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Frees memory that Xlib handed out (XFree).
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p)
            XFree(p);
    }
};
template <typename T>
using XMemory = std::unique_ptr<T, XFreeDeleter>;

// Atoms the backend uses, interned once per connection.
struct Atoms {
    Atom netSupported = None;
    Atom netSupportingWmCheck = None;
    Atom netClientList = None;
    Atom netClientListStacking = None;
    Atom netActiveWindow = None;
    Atom netWmName = None;
    Atom netWmPid = None;
    Atom netWmState = None;
    Atom netWmStateHidden = None;
    Atom netFrameExtents = None;
    Atom netMoveResizeWindow = None;
    Atom utf8String = None;
    Atom wmState = None;
    Atom wmWindowRole = None;
};

// Records the X errors raised on one display while it is alive. Traps nest; the innermost
// one of the calling thread receives the errors of its display. Errors of other displays, or
// raised while no trap is active, go to the handler that was installed before the backend.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether an error has arrived so far. Requests with a reply report their errors before
    // they return, so this needs no round trip after them.
    bool failed() const { return errorCount_ > 0; }
    // Waits until the server has processed every request sent so far (a round trip only when
    // some are outstanding), then reports whether any of them failed.
    bool syncFailed();
    unsigned char lastErrorCode() const { return lastError_; }

  private:
    friend int trapErrors(Display*, XErrorEvent*);

    Display* display_;
    ErrorTrap* outer_;
    int errorCount_ = 0;
    unsigned char lastError_ = 0;
};

// Keeps the trap handler installed while any connection lives; the last one to go restores
// the handler that was there before. The same for the handler of a broken connection, which
// ends the process with lostDisplayMessage on standard error and status kExitDisplayLost.
class ErrorHandlerScope {
  public:
    ErrorHandlerScope();
    ~ErrorHandlerScope();
    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;
};

class Connection {
  public:
    // Opens `displayName` (empty: the DISPLAY variable). Returns nullptr and sets `error` to
    // a message for the user when no display can be opened.
    static std::unique_ptr<Connection> open(const std::string& displayName, std::string& error);

    Display* display() const { return display_.get(); }
    Window root() const { return root_; }
    int screen() const { return screen_; }
    const Atoms& atoms() const { return atoms_; }
    std::string name() const;

    // The window of the EWMH window manager (checked through _NET_SUPPORTING_WM_CHECK on the
    // root and on itself), or None when no compliant manager runs.
    Window ewmhManager() const;
    // Whether the running EWMH manager lists `atom` in _NET_SUPPORTED.
    bool managerSupports(Atom atom) const;

    // Property readers. All return nothing (or empty) when the window or the property is
    // missing, or the type or format does not match; none raises.
    std::vector<unsigned long> cardinals(Window w, Atom property, Atom type) const;
    std::optional<std::string> text(Window w, Atom property) const;
    std::optional<std::string> utf8(Window w, Atom property) const;

  private:
    Connection(DisplayPtr display);

    ErrorHandlerScope handler_;
    DisplayPtr display_;
    int screen_ = 0;
    Window root_ = None;
    Atoms atoms_;
};

inline constexpr int kExitDisplayLost = 3;
std::string lostDisplayMessage(const std::string& displayName);

// The user-facing message for a display that cannot be opened, naming the fallback.
std::string noDisplayMessage(const std::string& displayName);

}  // namespace corvane::platform::x11
