// The X11 backend on a server without a window manager: stacking order from the window tree,
// exact rectangles with X borders, focus as the foreground, resizing, and the resolution of a
// server started with -dpi.

#include "testing/x11_desktop.h"

#include <algorithm>
#include <vector>

namespace corvane::testing {
namespace {

using BareServer = DesktopTest<false, 120>;

std::vector<WindowId> orderOf(const std::vector<WindowId>& listing, const std::vector<Window>& ours) {
    std::vector<WindowId> out;
    for (WindowId w : listing)
        if (std::find(ours.begin(), ours.end(), w) != ours.end())
            out.push_back(w);
    return out;
}

TEST_F(BareServer, ListsTheWindowTreeFrontToBackWithExactRectangles) {
    WindowSpec bordered = at(10, 20, 500, 450);
    bordered.border = 2;
    const Window a = createManaged(bordered);
    const Window b = createManaged(at(300, 200, 600, 500));
    EXPECT_EQ(orderOf(ws().topLevelWindows(), {a, b}), (std::vector<WindowId>{b, a}));
    // Without a manager the window is where it was put; the rectangle includes the X border.
    EXPECT_EQ(ws().windowRect(a), (Rect{10, 20, 514, 474}));
    EXPECT_EQ(ws().windowRect(b), (Rect{300, 200, 900, 700}));
    EXPECT_EQ(ws().title(a), "Test window");
    EXPECT_FALSE(ws().isMinimised(a));

    // Raising and focusing take the place of the manager's activation.
    ASSERT_TRUE(ws().setForegroundWindow(a));
    EXPECT_EQ(ws().foregroundWindow(), a);
    EXPECT_EQ(orderOf(ws().topLevelWindows(), {a, b}), (std::vector<WindowId>{a, b}));
    EXPECT_EQ(ws().windowFromPoint({400, 300}), a);
    EXPECT_EQ(ws().windowFromPoint({800, 600}), b);

    ASSERT_TRUE(ws().resizeWindow(b, 700, 450));
    EXPECT_EQ(ws().windowRect(b), (Rect{300, 200, 1000, 650}));
    ASSERT_TRUE(ws().resizeWindow(a, 404, 304));  // the border stays outside the new size
    EXPECT_EQ(ws().windowRect(a), (Rect{10, 20, 414, 324}));

    XUnmapWindow(dpy_, b);
    XSync(dpy_, False);
    EXPECT_FALSE(ws().isVisible(b));
    EXPECT_EQ(orderOf(ws().topLevelWindows(), {a, b}),
              (std::vector<WindowId>{a, b}));  // hidden, still listed
}

TEST_F(BareServer, ResolutionFollowsTheServer) {
    EXPECT_EQ(x11_->screen().dotsPerInch(), (platform::Size{120, 120}));
}

}  // namespace
}  // namespace corvane::testing
