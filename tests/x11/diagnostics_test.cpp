// What the X11 backend tells for the diagnostics and the page view: the page view of a normal
// Chromium window found from its pixels (the window is drawn as Chromium draws its top
// chrome: tab strip, toolbar with an address box, the bookmarks bar when shown, a one-pixel
// line, then the page, with child windows of plain colours); a window's dots per inch; a
// Chromium on Wayland told from its arguments and environment.

#include "testing/x11_desktop.h"

#include <X11/Xatom.h>

#include "platform/x11/processes.h"
#include "platform/x11/x11_window_system.h"

namespace corvane::testing {
namespace {

using ManagedDesktop = DesktopTest<true>;

struct ChromeCase {
    const char* name;
    int toolbarBottom;  // the line that closes the chrome lies here; the page starts below it
    bool bookmarksBar;
    bool drawn;  // without the chrome drawn the measured 87 pixels hold
    int expectedTop;
};

class PageTopFromPixels : public ManagedDesktop, public ::testing::WithParamInterface<ChromeCase> {
  protected:
    // A plain child window of `parent` over (x, y, w, h) in `colour`.
    void paint(Window parent, int x, int y, int w, int h, unsigned long colour) {
        WindowSpec s = at(x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), parent);
        s.background = colour;
        create(s);
    }
};

TEST_P(PageTopFromPixels, PageViewStartsUnderTheChromesLastLine) {
    const ChromeCase& c = GetParam();
    WindowSpec s;
    s.x = 40;
    s.y = 30;
    s.width = 900;
    s.height = 700;
    s.instance = "127.0.0.1";
    s.className = "Chromium";
    s.role = std::string("browser");
    s.background = 0x285078;  // the page
    const Window w = createManaged(s);
    if (c.drawn) {
        paint(w, 0, 0, 900, 40, 0xD3E3FD);                     // tab strip
        paint(w, 8, 6, 240, 34, 0xFFFFFF);                     // the active tab
        paint(w, 0, 40, 900, c.toolbarBottom - 40, 0xFFFFFF);  // toolbar (and bookmarks bar)
        paint(w, 110, 46, 660, 34, 0xEDF2FA);                  // address box
        paint(w, 20, 55, 16, 16, 0x5F6368);                    // back button
        if (c.bookmarksBar)
            paint(w, 14, 92, 18, 16, 0x5F6368);          // a bookmark's icon
        paint(w, 0, c.toolbarBottom, 900, 1, 0xE1E3E1);  // the line
        XSync(dpy_, False);
    }
    const Rect client = clientRect(w);
    const Rect expected{client.left + platform::x11::kChromiumBorder, client.top + c.expectedTop,
                        client.right - platform::x11::kChromiumBorder,
                        client.bottom - platform::x11::kChromiumBorder};
    // The children are painted by the server a moment later; the backend looks again after a
    // second at most.
    EXPECT_TRUE(waitUntil([&] { return ws().windowRect(platform::x11::pageViewOf(w)) == expected; },
                          std::chrono::milliseconds(5000)))
        << "page view " << ::testing::PrintToString(ws().windowRect(platform::x11::pageViewOf(w)));
}

INSTANTIATE_TEST_SUITE_P(Looks, PageTopFromPixels,
                         ::testing::Values(ChromeCase{"Default", 86, false, true, 87},
                                           ChromeCase{"BookmarksBar", 120, true, true, 121},
                                           ChromeCase{"TallerToolbar", 99, false, true, 100},
                                           ChromeCase{"NotDrawn", 86, false, false, 87}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ManagedDesktop, WindowDotsPerInchFollowTheXftDpiResource) {
    const Window w = createManaged({});
    auto setResources = [&](const std::string& text) {
        XChangeProperty(dpy_, root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSync(dpy_, False);
    };
    setResources("Xcursor.size:\t24\nXft.dpi:\t120\n");
    EXPECT_EQ(ws().windowDotsPerInch(w), 120);
    setResources("Xft.antialias:\t1\n");
    EXPECT_EQ(ws().windowDotsPerInch(w), 96);
    XDeleteProperty(dpy_, root(), XA_RESOURCE_MANAGER);
    XSync(dpy_, False);
    EXPECT_EQ(ws().windowDotsPerInch(w), 96);
}

TEST(ChromiumProcesses, DeviceScaleAndWaylandFromArgumentsAndEnvironment) {
    using platform::x11::drawsOnWayland;
    using platform::x11::forcedDeviceScale;
    EXPECT_EQ(forcedDeviceScale({"chromium", "--force-device-scale-factor=1.25"}), 1.25);
    EXPECT_EQ(forcedDeviceScale({"chromium", "--force-device-scale-factor=0"}), std::nullopt);
    EXPECT_EQ(forcedDeviceScale({"chromium", "--app=x"}), std::nullopt);
    struct Case {
        std::vector<std::string> arguments;
        const char* waylandDisplay;
        bool wayland;
    };
    const Case cases[] = {
        {{"chromium"}, "wayland-0", true},  // the platform hint is "auto"
        {{"chromium"}, "", false},
        {{"chromium", "--ozone-platform=x11"}, "wayland-0", false},
        {{"chromium", "--ozone-platform=wayland"}, "", true},
        {{"chromium", "--ozone-platform-hint=x11"}, "wayland-0", false},
        {{"chromium", "--ozone-platform-hint=wayland"}, "wayland-0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawsOnWayland(c.arguments, c.waylandDisplay), c.wayland)
            << ::testing::PrintToString(c.arguments) << " WAYLAND_DISPLAY=" << c.waylandDisplay;
}

}  // namespace
}  // namespace corvane::testing
