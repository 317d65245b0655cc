/*
 * Opens the X display and its event loop as a session before Qt starts. It then builds the
 * backend's core on the session's X11 services and on the shell that the GUI services bring. When
 * the backend is destroyed, it waits for any move search still running.
 */
#include "app/x11_backend.h"

namespace corvane::app {

namespace {

platform::Platform desktopPlatform(X11Session& session, platform::Shell& shell) {
    platform::Platform& x = session.x11().platform();
    return {x.windows, x.screen, x.input, session.loop(), shell, x.launcher, x.random};
}

}  // namespace

std::unique_ptr<X11Session> X11Session::open(const platform::x11::X11Options& options, std::string& error) {
    std::unique_ptr<X11Session> session(new X11Session);
    // The loop must exist before makeX11Platform, which is handed it. On failure the whole
    // session, loop included, is dropped with it.
    session->loop_ = std::make_unique<QtEventLoop>();
    platform::x11::X11Open opened = platform::x11::makeX11Platform(*session->loop_, options);
    if (!opened.platform) {
        error = opened.error + " Or watch it play the practice game: corvane practice";
        return nullptr;
    }
    session->x11_ = std::move(opened.platform);
    return session;
}

X11Backend::X11Backend(std::unique_ptr<X11Session> session, GuiServices& services)
    : session_(std::move(session)), core_(desktopPlatform(*session_, services.shell), services.resources) {}

X11Backend::~X11Backend() {
    // The search thread uses the engine and the states, which go with this object.
    core_.waitForSearch(kSearchWaitLimit);
}

}  // namespace corvane::app
