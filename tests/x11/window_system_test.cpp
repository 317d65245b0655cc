// The X11 window system under openbox: order, titles, classes, frames, the Chromium page
// view, minimised and foreground state, hit testing, parents, resizing, vanished windows.

#include "testing/x11_desktop.h"

#include <algorithm>
#include <vector>

#include "platform/x11/x11_window_system.h"

namespace corvane::testing {
namespace {

using platform::Point;
using platform::x11::isPageViewId;
using platform::x11::kChromiumBorder;
using platform::x11::kChromiumTopChrome;
using platform::x11::pageViewOf;

using ManagedDesktop = DesktopTest<true>;

// The windows of `ours` in the order the backend lists them.
std::vector<WindowId> orderOf(const std::vector<WindowId>& listing, const std::vector<Window>& ours) {
    std::vector<WindowId> out;
    for (WindowId w : listing)
        if (std::find(ours.begin(), ours.end(), w) != ours.end())
            out.push_back(w);
    return out;
}

Point centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(ManagedDesktop, ListsFrontToBackWithTitlesClassesAndForeground) {
    WindowSpec a;
    a.wmName = "Alpha \xE9t\xE9";  // Latin-1 bytes of "Alpha été"
    const Window wa = createManaged(a);
    WindowSpec b;
    b.x = 300;
    b.wmName = "Beta legacy";
    b.netWmName = "B\xC3\xAAta \xE2\x9C\x93";  // UTF-8 "Bêta ✓"
    const Window wb = createManaged(b);
    WindowSpec c;
    c.x = 500;
    c.instance = "chromium (profile)";
    c.className = "Chromium";
    c.wmName = "Practice - Chromium";
    const Window wc = createManaged(c);

    // Each new window opens on top.
    EXPECT_EQ(orderOf(ws().topLevelWindows(), {wa, wb, wc}), (std::vector<WindowId>{wc, wb, wa}));

    EXPECT_EQ(ws().title(wa), "Alpha \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ws().title(wb), "B\xC3\xAAta \xE2\x9C\x93");  // _NET_WM_NAME wins over WM_NAME
    EXPECT_EQ(ws().className(wa), "CorvaneTest");
    EXPECT_EQ(ws().className(wc), "Chrome_WidgetWin_1");
    EXPECT_EQ(ws().findTopLevel("Chrome_WidgetWin_1", "Practice - Chromium"), wc);
    EXPECT_EQ(ws().findTopLevel("CorvaneTest", "Practice - Chromium"), 0u);

    ASSERT_TRUE(ws().setForegroundWindow(wa));
    EXPECT_EQ(ws().foregroundWindow(), wa);
    EXPECT_TRUE(waitUntil([&] { return orderOf(ws().topLevelWindows(), {wa, wb, wc}).front() == wa; }));
    EXPECT_EQ(orderOf(ws().topLevelWindows(), {wa, wb, wc}), (std::vector<WindowId>{wa, wc, wb}));
    EXPECT_TRUE(ws().setForegroundWindow(wb));
    EXPECT_EQ(ws().foregroundWindow(), wb);
}

TEST_F(ManagedDesktop, OuterRectangleIsTheManagersFrame) {
    WindowSpec s;
    s.x = 200;
    s.y = 150;
    const Window w = createManaged(s);
    const Rect outer = ws().windowRect(w);
    EXPECT_EQ(outer, geometryOf(frameOf(w)));
    // openbox decorates: the frame is larger than the client on every side but possibly the
    // bottom, and holds it.
    const Rect client = clientRect(w);
    EXPECT_GT(outer.width(), 400);
    EXPECT_GT(client.top, outer.top);
    EXPECT_LE(outer.left, client.left);
    EXPECT_GE(outer.right, client.right);
    EXPECT_GE(outer.bottom, client.bottom);
    EXPECT_EQ(ws().parent(w), 0u);
    EXPECT_EQ(ws().windowRect(ws().desktopWindow()), (Rect{0, 0, 1280, 1024}));
}

struct PageViewCase {
    const char* name;
    std::optional<std::string> role;
    bool appMode;
};

class ChromiumPageView : public ManagedDesktop, public ::testing::WithParamInterface<PageViewCase> {};

TEST_P(ChromiumPageView, IsASyntheticChildOverThePageArea) {
    WindowSpec s;
    s.width = 900;
    s.height = 700;
    s.instance = "127.0.0.1";
    s.className = "Chromium";
    s.role = GetParam().role;
    const Window w = createManaged(s);

    const std::vector<WindowId> kids = ws().descendants(w);
    ASSERT_EQ(kids.size(), 1u);
    const WindowId page = kids[0];
    EXPECT_EQ(page, pageViewOf(w));
    EXPECT_GT(page, 0xFFFFFFFFu);  // beyond every X id
    EXPECT_EQ(ws().className(page), "Chrome_RenderWidgetHostHWND");
    EXPECT_EQ(ws().parent(page), w);
    EXPECT_TRUE(ws().isWindow(page));
    EXPECT_TRUE(ws().isVisible(page));

    const Rect c = clientRect(w);
    const Rect expected = GetParam().appMode ? c
                                             : Rect{c.left + kChromiumBorder, c.top + kChromiumTopChrome,
                                                    c.right - kChromiumBorder, c.bottom - kChromiumBorder};
    EXPECT_EQ(ws().windowRect(page), expected);
    EXPECT_EQ(ws().windowFromPoint(centre(expected)), page);
    if (!GetParam().appMode) {
        EXPECT_EQ(ws().windowFromPoint({c.left + 20, c.top + 20}), w);  // the browser's own chrome
    }

    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    EXPECT_FALSE(ws().isWindow(page));
    EXPECT_EQ(ws().windowRect(page), Rect{});
}

INSTANTIATE_TEST_SUITE_P(Modes, ChromiumPageView,
                         ::testing::Values(PageViewCase{"Normal", std::string("browser"), false},
                                           PageViewCase{"NoRole", std::nullopt, false},
                                           PageViewCase{"App", std::string("pop-up"), true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ManagedDesktop, OtherWindowsHaveNoPageView) {
    const Window w = createManaged({});
    EXPECT_TRUE(ws().descendants(w).empty());
    EXPECT_FALSE(ws().isWindow(pageViewOf(w)));
    EXPECT_EQ(ws().className(pageViewOf(w)), "");
}

TEST_F(ManagedDesktop, MinimisedUntilBroughtToFront) {
    const Window w = createManaged({});
    EXPECT_FALSE(ws().isMinimised(w));
    XIconifyWindow(dpy_, w, DefaultScreen(dpy_));
    XSync(dpy_, False);
    ASSERT_TRUE(waitUntil([&] { return ws().isMinimised(w) && !ws().isVisible(w); }));
    EXPECT_TRUE(listed(w));  // hidden windows stay in the list

    EXPECT_TRUE(ws().setForegroundWindow(w));
    EXPECT_TRUE(waitUntil([&] { return !ws().isMinimised(w) && ws().isVisible(w); }));
}

TEST_F(ManagedDesktop, WindowFromPointFindsTheDeepestWindowAndParentsLeadBack) {
    WindowSpec top;
    top.x = 300;
    top.y = 200;
    const Window t = createManaged(top);
    const Window lower = create(at(20, 20, 100, 100, t));
    const Window upper = create(at(200, 20, 100, 100, t));
    const Window inner = create(at(10, 10, 30, 30, lower));

    // Children from the top of the stacking order, each followed by its own descendants.
    EXPECT_EQ(ws().descendants(t), (std::vector<WindowId>{upper, lower, inner}));
    // Under load the window manager may still be placing the frame when the children are made.
    EXPECT_TRUE(waitUntil([&] { return ws().windowFromPoint(centre(clientRect(inner))) == inner; }))
        << "found " << ws().windowFromPoint(centre(clientRect(inner)));
    EXPECT_EQ(ws().windowFromPoint(centre(clientRect(upper))), upper);
    EXPECT_EQ(ws().windowFromPoint({clientRect(t).left + 5, clientRect(t).bottom - 5}), t);
    // The title bar belongs to the window too.
    const Rect outer = ws().windowRect(t);
    EXPECT_EQ(ws().windowFromPoint({(outer.left + outer.right) / 2, outer.top + 3}), t);
    EXPECT_EQ(ws().windowFromPoint({1270, 1015}), 0u);  // bare desktop

    EXPECT_EQ(ws().parent(inner), lower);
    EXPECT_EQ(ws().parent(lower), t);
    EXPECT_EQ(ws().parent(t), 0u);
    EXPECT_EQ(ws().windowRect(inner), clientRect(inner));
}

TEST_F(ManagedDesktop, ResizeSetsTheOuterSizeAndKeepsThePosition) {
    WindowSpec s;
    s.x = 150;
    s.y = 120;
    const Window w = createManaged(s);
    const Rect before = ws().windowRect(w);
    ASSERT_TRUE(ws().resizeWindow(w, before.width() + 57, before.height() - 40));
    ASSERT_TRUE(waitUntil([&] { return ws().windowRect(w).width() == before.width() + 57; }));
    EXPECT_TRUE(waitUntil([&] {
        const Rect r = ws().windowRect(w);
        return r == Rect{before.left, before.top, before.right + 57, before.bottom - 40};
    })) << "now "
        << ws().windowRect(w).left << "," << ws().windowRect(w).top << " " << ws().windowRect(w).width()
        << "x" << ws().windowRect(w).height();

    EXPECT_FALSE(ws().resizeWindow(w, 2, 2));  // smaller than the frame itself
    EXPECT_FALSE(ws().resizeWindow(pageViewOf(w), 500, 500));
}

TEST_F(ManagedDesktop, VanishedWindowGivesEmptyAnswers) {
    const Window w = createManaged({});
    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    EXPECT_TRUE(waitUntil([&] { return !listed(w); }));
    EXPECT_FALSE(ws().isWindow(w));
    EXPECT_FALSE(ws().isVisible(w));
    EXPECT_FALSE(ws().isMinimised(w));
    EXPECT_EQ(ws().title(w), "");
    EXPECT_EQ(ws().className(w), "");
    EXPECT_EQ(ws().windowRect(w), Rect{});
    EXPECT_TRUE(ws().descendants(w).empty());
    EXPECT_EQ(ws().parent(w), 0u);
    EXPECT_FALSE(ws().setForegroundWindow(w));
    EXPECT_FALSE(ws().resizeWindow(w, 500, 500));
    // Ids that were never windows, synthetic or not.
    for (WindowId bogus : {WindowId{0}, WindowId{0x1FFFFFFF}, WindowId{3} << 32, pageViewOf(0x1FFFFFFF)}) {
        EXPECT_FALSE(ws().isWindow(bogus)) << bogus;
        EXPECT_EQ(ws().windowRect(bogus), Rect{}) << bogus;
        EXPECT_EQ(ws().title(bogus), "") << bogus;
    }
    // The backend still answers after all those errors.
    EXPECT_EQ(ws().desktopWindow(), root());
}

}  // namespace
}  // namespace corvane::testing
