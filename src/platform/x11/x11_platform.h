#pragma once
// The X11 backend as one object: a connection to the X server and the window system, screen,
// input and shell services over it, with the launcher and random generator of the program.
// The event loop is not part of it: the front end supplies its own (Qt's in the GUI).
//
// This header includes no X headers, so front ends can choose the backend without them.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace corvane::platform::x11 {

struct X11Options {
    // The X display to open; empty takes the DISPLAY variable.
    std::string display;
    // Capture through MIT-SHM when the server can share memory with this process.
    bool sharedMemory = true;
};

class X11Platform;

struct X11Open {
    std::unique_ptr<X11Platform> platform;  // null when the display could not be opened
    std::string error;                      // then a message for the user, naming --platform sim
};

// Opens the display and builds the backend. All calls on the result are made from the thread
// that runs `loop` (the UI thread).
X11Open makeX11Platform(EventLoop& loop, const X11Options& options = {});

class X11Platform {
  public:
    ~X11Platform();
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    Platform& platform();
    WindowSystem& windows();
    Screen& screen();
    Input& input();
    Shell& shell();

    std::string displayName() const;
    bool sharedMemoryCapture() const;
    // Whether input events can be sent (the server has the XTEST extension).
    bool inputEvents() const;
    // One line for the start-up report, e.g. "X11 display :0 (MIT-SHM capture, XTEST input)".
    std::string description() const;

  private:
    struct Parts;
    explicit X11Platform(std::unique_ptr<Parts> parts);
    friend X11Open makeX11Platform(EventLoop& loop, const X11Options& options);

    std::unique_ptr<Parts> parts_;
};

}  // namespace corvane::platform::x11
