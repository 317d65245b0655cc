// The X11 backend on a desktop that misbehaves: windows that vanish between being listed and
// being asked about, a 16-bit display, and an X server that goes away under the program.

// gtest before Xlib, whose None macro would clash with gtest's.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include "platform/x11/connection.h"
#include "platform/x11/x11_platform.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/x_server.h"

namespace corvane::testing {
namespace {

using platform::Image;
using platform::WindowId;

// A bare server (no window manager) of the given depth, the backend on it, and a client of
// the test's own that makes and destroys windows.
class Misbehaving : public ::testing::Test {
  protected:
    void start(const std::string& screen) {
        if (!XServer::xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        server_ = std::make_unique<XServer>(XServer::Options{.screen = screen, .windowManager = false});
        ASSERT_TRUE(server_->ok()) << server_->error();
        dpy_ = XOpenDisplay(server_->display().c_str());
        ASSERT_NE(dpy_, nullptr);
        auto opened = platform::x11::makeX11Platform(loop_, {.display = server_->display()});
        ASSERT_TRUE(opened.platform) << opened.error;
        x11_ = std::move(opened.platform);
    }
    void TearDown() override {
        x11_.reset();
        if (dpy_)
            XCloseDisplay(dpy_);
        server_.reset();
    }
    Window window(int x, int y, unsigned width, unsigned height, unsigned long pixel) {
        const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), x, y, width, height, 0, 0, pixel);
        XStoreName(dpy_, w, "Vanishing");
        XMapWindow(dpy_, w);
        XSync(dpy_, False);
        return w;
    }

    sim::VirtualEventLoop loop_;
    std::unique_ptr<XServer> server_;
    Display* dpy_ = nullptr;
    std::unique_ptr<platform::x11::X11Platform> x11_;
};

TEST_F(Misbehaving, WindowsDestroyedBetweenListingAndQueryingAnswerAsGone) {
    start("640x480x24");
    const Window w = window(10, 10, 100, 80, 0x00FF00);
    auto& ws = x11_->windows();
    const std::vector<WindowId> listed = ws.topLevelWindows();
    ASSERT_FALSE(listed.empty());

    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    // Every id from the list is asked about after its window may have gone: nothing raises,
    // and the gone one reads as no window.
    int gone = 0;
    for (WindowId id : listed) {
        const bool alive = ws.isWindow(id);
        gone += alive ? 0 : 1;
        if (alive)
            continue;
        EXPECT_FALSE(ws.isVisible(id));
        EXPECT_EQ(ws.title(id), "");
        EXPECT_EQ(ws.className(id), "");
        EXPECT_EQ(ws.windowRect(id), platform::Rect{});
        EXPECT_TRUE(ws.descendants(id).empty());
        EXPECT_FALSE(ws.setForegroundWindow(id));
        EXPECT_FALSE(ws.resizeWindow(id, 50, 50));
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(ws.findTopLevel("", "Vanishing"), 0u);
}

TEST_F(Misbehaving, CapturesOnASixteenBitDisplay) {
    start("640x480x16");
    ASSERT_EQ(DefaultDepth(dpy_, DefaultScreen(dpy_)), 16);
    window(20, 30, 50, 40, 0xF800);   // full red in 5-6-5
    window(100, 30, 50, 40, 0x07E0);  // full green
    Image img;
    ASSERT_TRUE(x11_->screen().capture({20, 30, 149, 69}, img));
    const platform::Colour red = img.colourAt(10, 10);
    const platform::Colour green = img.colourAt(90, 10);
    EXPECT_GE(platform::redOf(red), 0xF8);
    EXPECT_EQ(platform::greenOf(red), 0);
    EXPECT_EQ(platform::blueOf(red), 0);
    EXPECT_EQ(platform::redOf(green), 0);
    EXPECT_GE(platform::greenOf(green), 0xFC);
    EXPECT_EQ(platform::blueOf(green), 0);
}

// The X server ends under the program: the next request ends the process at once with a
// message that says so, instead of hanging or crashing.
TEST_F(Misbehaving, TheServerGoingAwayEndsTheProgramWithAClearMessage) {
    if (!XServer::xvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            start("640x480x24");
            server_.reset();  // ends Xvfb
            for (int i = 0; i < 100; ++i) x11_->windows().topLevelWindows();
            std::_Exit(0);  // not reached
        },
        ::testing::ExitedWithCode(platform::x11::kExitDisplayLost), "lost the connection to the X display");
}

}  // namespace
}  // namespace corvane::testing
