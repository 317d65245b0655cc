#include "platform/x11/x11_platform.h"

#include "platform/x11/connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_shell.h"
#include "platform/x11/x11_window_system.h"

namespace corvane::platform::x11 {

// Declared in dependency order: the services refer to the connection, the platform record
// to every service.
struct X11Platform::Parts {
    Parts(std::unique_ptr<Connection> c, EventLoop& loop, const X11Options& options)
        : connection(std::move(c)),
          windows(*connection),
          screen(*connection, options.sharedMemory),
          input(*connection, screen),
          platform{windows, screen, input, loop, shell, launcher, random} {}

    std::unique_ptr<Connection> connection;
    X11WindowSystem windows;
    X11Screen screen;
    X11Input input;
    X11Shell shell;
    ThreadLauncher launcher;
    Random random;
    Platform platform;
};

X11Open makeX11Platform(EventLoop& loop, const X11Options& options) {
    X11Open result;
    auto connection = Connection::open(options.display, result.error);
    if (!connection)
        return result;
    result.platform.reset(
        new X11Platform(std::make_unique<X11Platform::Parts>(std::move(connection), loop, options)));
    return result;
}

X11Platform::X11Platform(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
X11Platform::~X11Platform() = default;

Platform& X11Platform::platform() {
    return parts_->platform;
}
WindowSystem& X11Platform::windows() {
    return parts_->windows;
}
Screen& X11Platform::screen() {
    return parts_->screen;
}
Input& X11Platform::input() {
    return parts_->input;
}
Shell& X11Platform::shell() {
    return parts_->shell;
}

std::string X11Platform::displayName() const {
    return parts_->connection->name();
}
bool X11Platform::sharedMemoryCapture() const {
    return parts_->screen.usingSharedMemory();
}
bool X11Platform::inputEvents() const {
    return parts_->input.hasXTest();
}

std::string X11Platform::description() const {
    return "X11 display " + displayName() + " (" + (sharedMemoryCapture() ? "MIT-SHM" : "XGetImage") +
           " capture, " + (inputEvents() ? "XTEST input" : "no input events: XTEST is missing") + ")";
}

}  // namespace corvane::platform::x11
