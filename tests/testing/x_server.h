#pragma once
// A private X server for tests and benchmarks: Xvfb on a display number it picks itself
// (-displayfd), optionally with openbox as the window manager. Both processes are ended by
// their pids when the object goes, and every wait has a time bound.

#include <sys/types.h>

#include <string>

struct _XDisplay;

namespace corvane::testing {

class XServer {
  public:
    struct Options {
        std::string screen = "1280x1024x24";
        int dpi = 0;  // 0: the server's default
        bool windowManager = true;
    };

    // Whether an Xvfb program is on the PATH (tests skip without it).
    static bool xvfbInstalled();

    explicit XServer(const Options& options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // ":N", usable as the X11Options display or the DISPLAY variable.
    const std::string& display() const { return display_; }

  private:
    bool startServer(const Options& options);
    bool startManager();

    pid_t server_ = -1;
    pid_t manager_ = -1;
    // The connection that probed the manager, kept open while the server runs: closed, its
    // window ids would go to the next client, whose first window the manager could still take
    // for the probe (seen as a window never shown, or framed 2 pixels wide).
    _XDisplay* probe_ = nullptr;
    std::string display_;
    std::string error_;
};

}  // namespace corvane::testing
