// Browsers of other looks on the simulated desktop: the bookmarks bar shown, a taller toolbar
// (another theme or version), a device scale other than 1. The page view sits under their top
// chrome, where the window's pixels show the chrome to end (what the X11 backend and the
// screenshot desktop look for), and a scaled browser draws its pages larger and says so in
// its dots per inch.

#include <gtest/gtest.h>

#include <memory>

#include "platform/chromium_geometry.h"
#include "sim/desktop/sim_desktop.h"
#include "testing/test_page.h"

using namespace corvane::sim;
using corvane::platform::Image;
namespace chromium = corvane::platform::chromium;

namespace {

Rect inclusive(const Rect& r) {
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}

}  // namespace

TEST(BrowserLooks, PageViewUnderTheTopChromeWhereItsPixelsEnd) {
    struct Case {
        const char* name;
        BrowserOptions options;
        std::int32_t topChrome;
    };
    const Case cases[] = {
        {"default", {.position = {100, 50}}, kBrowserTopChrome},
        {"bookmarks bar",
         {.position = {100, 50}, .bookmarksBar = true},
         kBrowserTopChrome + kBookmarksBarHeight},
        {"taller toolbar", {.position = {100, 50}, .topChrome = 100}, 100},
        {"taller toolbar and bookmarks bar",
         {.position = {100, 50}, .topChrome = 100, .bookmarksBar = true},
         100 + kBookmarksBarHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimDesktop desk;
        const WindowId browser = desk.addBrowser(std::make_shared<corvane::testing::TestPage>(), c.options);
        const Rect outer = desk.windowRect(browser);
        const Rect page = desk.pageViewRect(browser);
        EXPECT_EQ(page.top - outer.top, c.topChrome);
        EXPECT_EQ(page.width(), 848);
        EXPECT_EQ(page.height(), 600);  // the window is sized around its page view
        Image shot;
        ASSERT_TRUE(desk.capture(inclusive(outer), shot));
        EXPECT_EQ(chromium::findPageTop(shot), c.topChrome);
    }
}

TEST(BrowserLooks, DeviceScaleDrawsThePageLargerAndShowsInTheDotsPerInch) {
    SimDesktop desk;
    auto page = std::make_shared<corvane::testing::TestPage>();
    const WindowId plain = desk.addBrowser(page, {.position = {0, 0}});
    const WindowId scaled = desk.addBrowser(page, {.position = {0, 0}, .deviceScalePercent = 125});
    EXPECT_EQ(desk.windowDotsPerInch(plain), 96);
    EXPECT_EQ(desk.windowDotsPerInch(scaled), 120);
    EXPECT_EQ(desk.windowDotsPerInch(desk.taskbar()), 0);  // not a browser: unknown

    // The same page point 100 pixels in lands 125 pixels in at 125 %, whatever the zoom.
    Image a, b;
    ASSERT_TRUE(desk.capture(inclusive(desk.pageViewRect(scaled)), b));
    ASSERT_TRUE(desk.setForegroundWindow(plain));
    ASSERT_TRUE(desk.capture(inclusive(desk.pageViewRect(plain)), a));
    EXPECT_EQ(a.pixel(100, 100), b.pixel(125, 125));
    EXPECT_NE(a.pixel(100, 100), b.pixel(100, 100));
}
