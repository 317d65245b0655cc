/*
 * Exercises the simulated desktop: browser windows with a page-view child, plain top-level
 * windows, a task bar and a desktop window. It checks z order, hit testing, screen capture,
 * pointer and keyboard input, zoom, noise and virtual time against them. Most tests use a fixture
 * that adds one browser at (100, 50) and keeps its TestPage, so captured pixels can be compared
 * with TestPage::pattern and the page's received clicks can be read. Window rectangles end one
 * past their last pixel while capture takes inclusive bounds, so rectangles pass through
 * inclusive() before capture. The platform's shell and launcher are checked only through what the
 * desktop records.
 */
#include "sim/desktop/sim_desktop.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>

#include "testing/test_page.h"

using namespace corvane::sim;
using corvane::platform::colourToPixel;
using corvane::platform::Image;
using corvane::platform::Pixel;
using corvane::testing::TestPage;

namespace {

// Cover windows are filled with this colour. Tests compare against colourToPixel(kCoverColour)
// rather than the raw value.
constexpr Colour kCoverColour = 0x0000FF;  // red

// Drops right and bottom by one. The browser's (100, 50, 956, 741) becomes (100, 50, 955, 740),
// which still captures 856 x 691 pixels.
Rect inclusive(const Rect& windowRect) {
    return {windowRect.left, windowRect.top, windowRect.right - 1, windowRect.bottom - 1};
}

// A press and a release at the same point, which leaves one finished record in clicks().
void clickAt(SimDesktop& desk, Point p, Button b = Button::Left) {
    desk.setCursorPos(p);
    desk.buttonDown(b);
    desk.buttonUp(b);
}

// The browser at (100, 50): outer 856 x 691, page view (104, 137)-(952, 737).
class SimDesktopTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so desk and page exist before addBrowser runs,
    // and browser exists before pageView reads it.
    SimDesktop desk;
    std::shared_ptr<TestPage> page = std::make_shared<TestPage>();
    WindowId browser = desk.addBrowser(page, {.position = {100, 50}});
    WindowId view = desk.pageView(browser);

    // With inclusive bounds, the rectangle (x, y, x, y) yields a 1 x 1 image holding just the
    // screen pixel at p.
    Pixel screenPixel(Point p) {
        Image img;
        EXPECT_TRUE(desk.capture({p.x, p.y, p.x, p.y}, img));
        return img.pixel(0, 0);
    }
    // What the page shows at a page-view point now.
    Pixel pagePixel(Point v) const { return TestPage::pattern(v.x, v.y, page->shade); }
    // A plain top-level window in kCoverColour. With topmost set, it joins the topmost windows
    // such as the task bar.
    WindowId addCover(Rect r, bool topmost = false) {
        return desk.addWindow(
            {.className = "Cover", .title = "Cover", .rect = r, .colour = kCoverColour, .topmost = topmost});
    }
};

}  // namespace

// 856 x 691 outside around an 848 x 600 page view: 4-pixel borders left, right and bottom, and 87
// pixels of top chrome (137 - 50). In app mode there is no chrome, so the view fills the window
// exactly.
TEST_F(SimDesktopTest, BrowserWindowHasChromeAroundItsPageViewChild) {
    EXPECT_EQ(desk.windowRect(browser), (Rect{100, 50, 956, 741}));
    EXPECT_EQ(desk.className(browser), "Chrome_WidgetWin_1");
    EXPECT_EQ(desk.title(browser), "Practice - Chromium");
    EXPECT_EQ(desk.descendants(browser), std::vector<WindowId>{view});
    EXPECT_EQ(desk.parent(view), browser);
    EXPECT_EQ(desk.parent(browser), 0u);
    EXPECT_EQ(desk.className(view), "Chrome_RenderWidgetHostHWND");
    EXPECT_EQ(desk.windowRect(view), (Rect{104, 137, 952, 737}));
    EXPECT_TRUE(desk.isVisible(view));

    page->pageTitle = "Start";
    EXPECT_EQ(desk.title(browser), "Start - Chromium");  // follows the document

    const WindowId app =
        desk.addBrowser(std::make_shared<TestPage>(), {.position = {10, 10}, .appMode = true});
    EXPECT_EQ(desk.windowRect(app), (Rect{10, 10, 858, 610}));
    EXPECT_EQ(desk.windowRect(desk.pageView(app)), desk.windowRect(app));
}

// topLevelWindows lists windows front to back. A window added with activate false goes to the very
// back and leaves the foreground unchanged. findTopLevel needs both class and title to match, and
// returns 0 otherwise.
TEST_F(SimDesktopTest, TopLevelWindowsFrontToBackAndFindTopLevel) {
    const WindowId bar = desk.taskbar();
    EXPECT_EQ(desk.className(bar), "Shell_TrayWnd");
    EXPECT_EQ(desk.windowRect(bar), (Rect{0, 984, 1280, 1024}));
    EXPECT_EQ(desk.foregroundWindow(), browser);

    const WindowId dialog =
        desk.addWindow({.className = "CorvaneDialog", .title = "Corvane", .rect = {1000, 100, 1250, 400}});
    const WindowId behind = addCover({0, 0, 50, 50});
    desk.setForegroundWindow(dialog);  // the task bar stays above it: it is topmost
    EXPECT_EQ(desk.topLevelWindows(), (std::vector<WindowId>{bar, dialog, behind, browser}));
    EXPECT_EQ(desk.foregroundWindow(), dialog);

    EXPECT_EQ(desk.findTopLevel("CorvaneDialog", "Corvane"), dialog);
    EXPECT_EQ(desk.findTopLevel("Chrome_WidgetWin_1", "Practice - Chromium"), browser);
    EXPECT_EQ(desk.findTopLevel("CorvaneDialog", "Corvane 2"), 0u);

    const WindowId quiet =
        desk.addWindow({.className = "Quiet", .title = "q", .rect = {0, 0, 9, 9}, .activate = false});
    EXPECT_EQ(desk.topLevelWindows().back(), quiet);
    EXPECT_EQ(desk.foregroundWindow(), dialog);

    const WindowId d = desk.desktopWindow();
    EXPECT_TRUE(desk.isWindow(d));
    EXPECT_EQ(desk.windowRect(d), (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(desk.primarySize(), (Size{1280, 1024}));
}

// The child page view wins over its browser. Right and bottom edges are exclusive: (951, 736) is
// in the view, while (952, 700) is browser border. Points off the 1280-wide screen give 0, and a
// bare spot gives the desktop window.
TEST_F(SimDesktopTest, WindowFromPointFindsTheDeepestVisibleWindow) {
    const WindowId cover = addCover({500, 300, 700, 500});
    struct Case {
        Point p;
        WindowId expected;
    };
    const Case cases[] = {
        {{104, 137}, view},
        {{951, 736}, view},
        {{952, 700}, browser},  // page view edges
        {{103, 400}, browser},
        {{500, 100}, browser},  // border, top chrome
        {{500, 300}, cover},
        {{699, 499}, cover},
        {{700, 499}, view},
        {{10, 1000}, desk.taskbar()},
        {{1200, 30}, desk.desktopWindow()},
        {{-1, 5}, 0},
        {{1280, 5}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(desk.windowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;

    desk.minimise(cover);
    EXPECT_EQ(desk.windowFromPoint({600, 400}), view);
    // Hiding the browser also hides its page view, so the point falls through to the desktop.
    desk.setVisible(browser, false);
    EXPECT_EQ(desk.windowFromPoint({600, 400}), desk.desktopWindow());
    EXPECT_FALSE(desk.isVisible(view));
}

// In a browser capture, the page view starts at offset (4, 87), so page point v appears at (4 +
// v.x, 87 + v.y).
TEST_F(SimDesktopTest, CaptureComposesOnlyWhatIsVisible) {
    Image shot;
    ASSERT_TRUE(desk.capture(inclusive(desk.windowRect(browser)), shot));
    ASSERT_EQ(shot.size(), (Size{856, 691}));
    for (Point v : {Point{0, 0}, Point{847, 599}, Point{300, 200}})
        EXPECT_EQ(shot.pixel(4 + v.x, 87 + v.y), pagePixel(v));
    const Pixel chrome = shot.pixel(2, 2);
    EXPECT_NE(shot.pixel(2, 2), pagePixel({0, 0}));
    EXPECT_EQ(shot.pixel(2, 688), chrome);  // the bottom border

    const WindowId cover = addCover({500, 300, 700, 500});
    EXPECT_EQ(screenPixel({500, 300}), colourToPixel(kCoverColour));
    EXPECT_EQ(screenPixel({699, 499}), colourToPixel(kCoverColour));
    // Just left of the cover, the page shows through: 499 - 104 = 395 and 300 - 137 = 163.
    EXPECT_EQ(screenPixel({499, 300}), pagePixel({395, 163}));

    desk.minimise(cover);
    EXPECT_EQ(screenPixel({500, 300}), pagePixel({396, 163}));
    desk.restore(cover);
    EXPECT_EQ(screenPixel({500, 300}), colourToPixel(kCoverColour));

    desk.setForegroundWindow(browser);  // raised over the cover
    EXPECT_EQ(screenPixel({500, 300}), pagePixel({396, 163}));
    desk.minimise(browser);
    // With the browser minimised, nothing but the desktop lies under (300, 200).
    const Pixel bare = screenPixel({300, 200});
    EXPECT_NE(bare, pagePixel({196, 63}));
    EXPECT_EQ(bare, screenPixel({1200, 30}));  // desktop background, like any bare spot
}

// Moved to x 1000, the browser spans screen columns 1000..1855. Only columns up to 1279 exist, so
// capture column 279 is the last real one, and from 280 on the pixels are 0.
TEST_F(SimDesktopTest, CaptureOutsideTheScreenIsBlack) {
    desk.moveWindow(browser, {1000, 50});  // partly off the right edge
    Image shot;
    ASSERT_TRUE(desk.capture(inclusive(desk.windowRect(browser)), shot));
    ASSERT_EQ(shot.size(), (Size{856, 691}));
    EXPECT_EQ(shot.pixel(4 + 10, 87 + 10), pagePixel({10, 10}));  // moved with its page
    EXPECT_EQ(shot.pixel(279, 300), pagePixel({275, 213}));       // screen column 1279
    EXPECT_EQ(shot.pixel(280, 300), 0u);
    EXPECT_EQ(shot.pixel(855, 0), 0u);

    // (-3, -2)-(2, 1) inclusive is 6 x 4. Screen (0, 0) lands at capture (3, 2), and every pixel
    // left of it or above it is off screen.
    ASSERT_TRUE(desk.capture({-3, -2, 2, 1}, shot));
    ASSERT_EQ(shot.size(), (Size{6, 4}));
    EXPECT_EQ(shot.pixel(2, 1), 0u);
    EXPECT_EQ(shot.pixel(3, 1), 0u);
    EXPECT_EQ(shot.pixel(2, 2), 0u);
    EXPECT_NE(shot.pixel(3, 2), 0u);  // screen pixel (0, 0)

    // Right less than left gives an empty image, yet the call still reports success.
    EXPECT_TRUE(desk.capture({5, 5, 4, 9}, shot));
    EXPECT_TRUE(shot.empty());
}

// TestPage counts its renders. Repeated captures, and a click on the browser that is already in
// front, reuse the first render. A shade change or a zoom change makes the next capture render
// again.
TEST_F(SimDesktopTest, PageIsRenderedOnlyWhenItsFrameChanges) {
    Image shot;
    const Rect r = inclusive(desk.windowRect(view));
    desk.capture(r, shot);
    desk.capture(r, shot);
    clickAt(desk, {300, 300});  // activation of the front window changes nothing
    desk.capture(r, shot);
    EXPECT_EQ(page->renders, 1);

    addCover({500, 300, 700, 500});  // over part of the page
    page->setShade(0x99);
    desk.capture(r, shot);
    EXPECT_EQ(page->renders, 2);
    EXPECT_EQ(shot.pixel(5, 7), TestPage::pattern(5, 7, 0x99));
    // The cover's corner (500, 300) maps to view pixel (396, 163), and the cover is still drawn
    // over the fresh render.
    EXPECT_EQ(shot.pixel(500 - 104, 300 - 137), colourToPixel(kCoverColour));  // still in front

    desk.setZoom(browser, 125);
    desk.capture(r, shot);
    EXPECT_EQ(page->lastZoom, 125);
    // At 125 % zoom, view pixel 50 shows page point 40, since 50 / 1.25 = 40.
    EXPECT_EQ(shot.pixel(50, 50), TestPage::pattern(40, 40, 0x99));
}

// Screen (404, 237) minus the view origin (104, 137) gives view point (300, 100). The zoom is
// passed alongside the point, not divided into it.
TEST_F(SimDesktopTest, PrimaryClickReachesThePageAtItsViewPoint) {
    desk.setZoom(browser, 110);
    clickAt(desk, {404, 237});
    ASSERT_EQ(page->clicks.size(), 1u);
    EXPECT_EQ(page->clicks[0].viewPoint, (Point{300, 100}));
    EXPECT_EQ(page->clicks[0].zoom, 110);

    ASSERT_EQ(desk.clicks().size(), 1u);
    const ClickRecord& rec = desk.clicks()[0];
    EXPECT_EQ(rec.screen, (Point{404, 237}));
    EXPECT_EQ(rec.window, view);
    EXPECT_EQ(rec.topLevel, browser);
    EXPECT_TRUE(rec.released);
    EXPECT_TRUE(rec.deliveredToPage);
    EXPECT_EQ(rec.viewPoint, (Point{300, 100}));
}

// A press raises whichever top-level window is under the pointer, the bare desktop included. A
// page receives the click only where its view is the window hit.
TEST_F(SimDesktopTest, PressRaisesTheWindowUnderThePointer) {
    auto other = std::make_shared<TestPage>();
    const WindowId front = desk.addBrowser(other, {.position = {600, 100}});
    ASSERT_EQ(desk.foregroundWindow(), front);

    clickAt(desk, {300, 300});  // the back browser's page, not covered there
    EXPECT_EQ(desk.foregroundWindow(), browser);
    // Index 1, because the topmost task bar stays in front.
    EXPECT_EQ(desk.topLevelWindows()[1], browser);
    EXPECT_EQ(page->clicks.size(), 1u);
    // Screen (700, 300) maps to page point (700 - 104, 300 - 137) = (596, 163) of the raised
    // browser.
    EXPECT_EQ(screenPixel({700, 300}), pagePixel({596, 163}));  // now drawn over the other

    clickAt(desk, {1250, 400});  // the other browser's visible right part
    EXPECT_EQ(desk.foregroundWindow(), front);
    EXPECT_EQ(other->clicks.size(), 1u);

    const WindowId cover = addCover({200, 200, 400, 400}, true);
    clickAt(desk, {300, 300});
    EXPECT_EQ(desk.foregroundWindow(), cover);
    EXPECT_EQ(page->clicks.size(), 1u);  // the covered page got nothing
    EXPECT_EQ(desk.clicks().back().topLevel, cover);

    clickAt(desk, {1200, 30});  // bare desktop
    EXPECT_EQ(desk.foregroundWindow(), desk.desktopWindow());
}

// The page gets a click only for the primary button, which becomes Right once the buttons are
// swapped, and only if the release lands in the same page view. Every release still completes a
// record in clicks().
TEST_F(SimDesktopTest, OnlyAPrimaryPressAndReleaseOverTheSamePageViewClicks) {
    struct Case {
        const char* name;
        bool swapped;
        Button button;
        Point release;
        bool delivered;
    };
    const Case cases[] = {
        {"left", false, Button::Left, {400, 400}, true},
        {"right", false, Button::Right, {400, 400}, false},
        {"middle", false, Button::Middle, {400, 400}, false},
        {"swapped right", true, Button::Right, {400, 400}, true},
        {"swapped left", true, Button::Left, {400, 400}, false},
        {"moved within the page", false, Button::Left, {420, 410}, true},
        {"released on the chrome", false, Button::Left, {400, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->clicks.clear();
        desk.setButtonsSwapped(c.swapped);
        desk.setCursorPos({400, 400});
        desk.buttonDown(c.button);
        desk.setCursorPos(c.release);
        desk.buttonUp(c.button);
        EXPECT_EQ(page->clicks.size(), c.delivered ? 1u : 0u);
        EXPECT_EQ(desk.clicks().back().deliveredToPage, c.delivered);
        if (c.delivered) {
            // The view point is taken at the release: the moved case gives (420 - 104, 410 - 137)
            // = (316, 273).
            EXPECT_EQ(page->clicks[0].viewPoint, (Point{c.release.x - 104, c.release.y - 137}));
        }
    }
}

// takeClicks hands over the finished records and removes them, while a press not yet released
// stays in clicks(). Releasing Left while Middle is held still pairs with the held Left press. The
// Middle press becomes its own record once it is released.
TEST_F(SimDesktopTest, TakenClicksAreForgottenButAHeldPressStaysUntilReleased) {
    clickAt(desk, {300, 300});
    desk.setCursorPos({400, 400});
    desk.buttonDown(Button::Left);  // held while the finished ones are taken
    const std::vector<ClickRecord> first = desk.devices().takeClicks();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].screen, (Point{300, 300}));
    EXPECT_TRUE(first[0].released && first[0].deliveredToPage);
    ASSERT_EQ(desk.clicks().size(), 1u);

    desk.buttonDown(Button::Middle);
    desk.buttonUp(Button::Left);  // the release finds its press after the earlier one left
    const std::vector<ClickRecord> second = desk.devices().takeClicks();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].screen, (Point{400, 400}));
    EXPECT_TRUE(second[0].released && second[0].deliveredToPage);
    EXPECT_EQ(page->clicks.size(), 2u);

    desk.buttonUp(Button::Middle);
    const std::vector<ClickRecord> third = desk.devices().takeClicks();
    EXPECT_TRUE(third.size() == 1u && third[0].button == Button::Middle && third[0].released);
    EXPECT_TRUE(desk.clicks().empty());
    EXPECT_TRUE(desk.devices().takeClicks().empty());
}

// isButtonDown reports physical state. The user holding the primary button shows as Left, or as
// Right once the buttons are swapped. That hold makes no click record, so only the Middle press
// remains.
TEST_F(SimDesktopTest, PhysicalButtonStateIncludesTheUserHoldingThePrimary) {
    EXPECT_FALSE(desk.isButtonDown(Button::Left));
    desk.buttonDown(Button::Middle);
    EXPECT_TRUE(desk.isButtonDown(Button::Middle));
    desk.buttonUp(Button::Middle);
    EXPECT_FALSE(desk.isButtonDown(Button::Middle));

    desk.setUserHoldsPrimary(true);
    EXPECT_TRUE(desk.isButtonDown(Button::Left));
    EXPECT_FALSE(desk.isButtonDown(Button::Right));
    desk.setButtonsSwapped(true);
    EXPECT_TRUE(desk.buttonsSwapped());
    EXPECT_TRUE(desk.isButtonDown(Button::Right));
    EXPECT_FALSE(desk.isButtonDown(Button::Left));
    EXPECT_TRUE(desk.clicks().size() == 1u && desk.clicks()[0].button == Button::Middle);
}

// moveAbsolute takes coordinates normalised to 0..65535. norm maps pixel x to trunc(65535 /
// (extent - 1) * x); for example, 1920 wide and x 960 gives trunc(34.1506 * 960) = 32784. The
// cursor must land on that pixel.
TEST(SimDesktopPointer, AbsoluteMoveLandsOnThePixelThatMapsThere) {
    struct Case {
        Size screen;
        Point pixel;
    };
    const Case cases[] = {
        {{1920, 1080}, {1919, 1079}}, {{1920, 1080}, {960, 540}}, {{1920, 1080}, {0, 0}},
        {{1280, 1024}, {1, 1}},       {{1280, 1024}, {777, 333}}, {{1280, 900}, {1279, 899}},
        {{100000, 3}, {99999, 1}},
    };
    auto norm = [](std::int32_t x, std::int32_t extent) {
        return static_cast<std::int32_t>(std::trunc(65535.0 / (extent - 1) * x));
    };
    for (const Case& c : cases) {
        SimDesktop desk({.screenSize = c.screen});
        const std::int32_t nx = norm(c.pixel.x, c.screen.width);
        const std::int32_t ny = norm(c.pixel.y, c.screen.height);
        desk.moveAbsolute(nx, ny);
        EXPECT_EQ(desk.cursorPos(), c.pixel) << c.screen.width << "x" << c.screen.height;
        // One unit short of the next pixel's value must still map to this pixel. That check needs
        // a next pixel, and a width under 65536 so that neighbouring pixels get distinct values.
        if (c.screen.width < 65536 && c.pixel.x + 1 < c.screen.width) {
            desk.moveAbsolute(norm(c.pixel.x + 1, c.screen.width) - 1, ny);  // just short of the next pixel
            EXPECT_EQ(desk.cursorPos().x, c.pixel.x);
        }
    }
    SimDesktop desk;
    // Out-of-range values clamp to the screen edges, and setCursorPos clamps the same way.
    desk.moveAbsolute(70000, -5);
    EXPECT_EQ(desk.cursorPos(), (Point{1279, 0}));
    desk.setCursorPos({-20, 5000});
    EXPECT_EQ(desk.cursorPos(), (Point{0, 1023}));
}

// Control+0 resets to 100 only the zoom of the foreground browser, and only if 0 goes down while
// Control is held. A non-browser foreground window takes the keys without effect. 0x11 and 0x30
// are the Windows virtual-key codes for Control and 0.
TEST_F(SimDesktopTest, ControlZeroResetsTheZoomOfTheForegroundBrowserOnly) {
    auto other = std::make_shared<TestPage>();
    const WindowId back =
        desk.addBrowser(other, {.position = {300, 200}, .zoomPercent = 110, .activate = false});
    desk.setZoom(browser, 110);
    auto press = [&](std::initializer_list<std::pair<int, bool>> events) {
        for (auto [vk, down] : events) down ? desk.keyDown(vk) : desk.keyUp(vk);
    };

    press({{0x30, true}, {0x30, false}});                               // 0 alone
    press({{0x11, true}, {0x11, false}, {0x30, true}, {0x30, false}});  // Control let go first
    EXPECT_EQ(desk.zoom(browser), 110);

    press({{0x11, true}, {0x30, true}, {0x30, false}, {0x11, false}});
    EXPECT_EQ(desk.zoom(browser), 100);
    EXPECT_EQ(desk.zoom(back), 110);
    EXPECT_EQ(desk.keys().back().foreground, browser);

    desk.setZoom(browser, 110);
    const WindowId dialog =
        desk.addWindow({.className = "CorvaneDialog", .title = "Corvane", .rect = {0, 0, 500, 500}});
    press({{0x11, true}, {0x30, true}, {0x30, false}, {0x11, false}});
    EXPECT_EQ(desk.zoom(browser), 110);
    EXPECT_EQ(desk.keys().back().foreground, dialog);

    Image shot;
    desk.setForegroundWindow(back);
    press({{0xA2, true}, {0x30, true}, {0x30, false}, {0xA2, false}});  // the left Control key
    EXPECT_EQ(desk.zoom(back), 100);
    desk.capture(inclusive(desk.windowRect(back)), shot);
    // The page learns the new zoom when the capture renders it.
    EXPECT_EQ(other->lastZoom, 100);
}

// Resizing keeps the top-left corner and the z order. The view keeps its 4- and 87-pixel insets:
// at 900 x 700 it runs from (104, 137) to (996, 746), which is 892 x 609.
TEST_F(SimDesktopTest, ResizeKeepsPositionAndZOrderAndResizesThePageView) {
    const WindowId cover = addCover({0, 0, 50, 50});
    const auto order = desk.topLevelWindows();
    ASSERT_TRUE(desk.resizeWindow(browser, 900, 700));
    EXPECT_EQ(desk.windowRect(browser), (Rect{100, 50, 1000, 750}));
    EXPECT_EQ(desk.windowRect(view), (Rect{104, 137, 996, 746}));
    EXPECT_EQ(desk.topLevelWindows(), order);
    EXPECT_EQ(desk.foregroundWindow(), cover);

    Image shot;
    desk.capture(inclusive(desk.windowRect(view)), shot);
    ASSERT_EQ(shot.size(), (Size{892, 609}));
    EXPECT_EQ(shot.pixel(0, 0), pagePixel({0, 0}));  // the page keeps its place
    EXPECT_EQ(shot.pixel(891, 608), pagePixel({891, 608}));

    // A child cannot be resized, and a zero width fails. A size smaller than the chrome gives a
    // zero-width view, and capture still works.
    EXPECT_FALSE(desk.resizeWindow(view, 500, 500));
    EXPECT_FALSE(desk.resizeWindow(browser, 0, 500));
    ASSERT_TRUE(desk.resizeWindow(browser, 6, 50));  // smaller than its own chrome
    EXPECT_EQ(desk.windowRect(view).width(), 0);
    EXPECT_TRUE(desk.capture(inclusive(desk.windowRect(browser)), shot));
}

// Making a child foreground activates its browser. A minimised window cannot become foreground,
// and a close passes the foreground on. reopen builds a new browser with new ids around the same
// page, at the old place and zoom, and works only once per closed window.
TEST_F(SimDesktopTest, ForegroundMinimiseCloseAndReopen) {
    const WindowId dialog =
        desk.addWindow({.className = "CorvaneDialog", .title = "Corvane", .rect = {1000, 100, 1250, 400}});
    EXPECT_TRUE(desk.setForegroundWindow(view));  // a child activates its browser
    EXPECT_EQ(desk.foregroundWindow(), browser);

    desk.minimise(browser);
    EXPECT_TRUE(desk.isMinimised(browser));
    EXPECT_EQ(desk.foregroundWindow(), dialog);
    EXPECT_FALSE(desk.setForegroundWindow(browser));
    desk.restore(browser);
    EXPECT_EQ(desk.foregroundWindow(), browser);

    desk.setZoom(browser, 90);
    ASSERT_TRUE(desk.close(browser));
    EXPECT_FALSE(desk.isWindow(browser));
    EXPECT_FALSE(desk.isWindow(view));
    EXPECT_EQ(desk.windowRect(browser), (Rect{}));
    EXPECT_EQ(desk.foregroundWindow(), dialog);
    EXPECT_EQ(desk.findTopLevel("Chrome_WidgetWin_1", "Practice - Chromium"), 0u);

    desk.loop().advance(5000);
    const WindowId again = desk.reopen(browser);
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, browser);
    EXPECT_EQ(desk.page(again), page);
    // The reopened page sees the virtual time that passed while it was closed.
    EXPECT_EQ(page->now, 5000u);
    EXPECT_EQ(desk.windowRect(again), (Rect{100, 50, 956, 741}));
    EXPECT_EQ(desk.zoom(again), 90);
    EXPECT_EQ(desk.foregroundWindow(), again);
    EXPECT_NE(desk.pageView(again), view);
    EXPECT_EQ(desk.reopen(browser), 0u);  // reopened once
}

// The same seed gives identical shots, while another seed or a second capture gives different
// ones. Every channel of a noisy pixel differs from the clean fixture capture by at most 3, and
// each value from -3 to 3 occurs.
TEST_F(SimDesktopTest, NoiseIsBoundedSeededAndFreshPerCapture) {
    Image clean;
    desk.capture(inclusive(desk.windowRect(browser)), clean);

    auto noisy = [&](std::uint32_t seed) {
        SimDesktop d({.noiseLevel = 3, .noiseSeed = seed});
        d.addBrowser(std::make_shared<TestPage>(), {.position = {100, 50}});
        std::vector<Image> shots(2);
        for (Image& s : shots) d.capture(inclusive(d.windowRect(d.topLevelWindows().back())), s);
        return shots;
    };
    const auto a = noisy(7);
    EXPECT_TRUE(a == noisy(7));
    EXPECT_FALSE(a[0] == noisy(8)[0]);
    EXPECT_FALSE(a[0] == a[1]);

    // Channel differences range over -255..255, so an offset of 256 keeps every index inside the
    // 512 slots.
    std::array<int, 256 * 2> seen{};  // by delta + 256
    // Shifts 0, 8 and 16 read the three 8-bit colour channels of each pixel.
    for (std::size_t i = 0; i < clean.pixels().size(); ++i)
        for (int shift : {0, 8, 16})
            ++seen[static_cast<std::size_t>(static_cast<int>((a[0].pixels()[i] >> shift) & 0xFF) -
                                            static_cast<int>((clean.pixels()[i] >> shift) & 0xFF) + 256)];
    std::set<int> deltas;
    for (int d = -256; d < 256; ++d)
        if (seen[static_cast<std::size_t>(d + 256)] != 0)
            deltas.insert(d);
    EXPECT_EQ(deltas, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

// advance moves virtual time and pumps, so the page is told the time. sleep moves time without
// pumping, yet captures and clicks still see the page of the current moment. With changeAtMs 2000,
// the shade is 0x40 at 1234 + 700 = 1934 ms and 0x41 at 2000, and the click at 2100 carries
// pageTime 2100.
TEST_F(SimDesktopTest, PageFollowsVirtualTime) {
    desk.loop().advance(1234);
    EXPECT_EQ(page->now, 1234u);  // through the pump

    page->changeAtMs = 2000;
    desk.loop().sleep(700);  // no pump: a capture or click still sees the page of this moment
    EXPECT_EQ(screenPixel({104, 137}), TestPage::pattern(0, 0, 0x40));
    desk.loop().sleep(66);
    EXPECT_EQ(screenPixel({104, 137}), TestPage::pattern(0, 0, 0x41));
    desk.loop().sleep(100);
    clickAt(desk, {200, 200});
    ASSERT_EQ(page->clicks.size(), 1u);
    EXPECT_EQ(page->clicks[0].pageTime, 2100u);

    // The launcher of the platform runs jobs at the next pump, in virtual time.
    bool ran = false;
    desk.platform().launcher.launch([&] { ran = true; });
    EXPECT_FALSE(ran);
    desk.loop().pump();
    EXPECT_TRUE(ran);
}

// The shell carries nothing out; it records URLs, sounds and message boxes for the test to read.
// An empty URL is refused and not recorded.
TEST_F(SimDesktopTest, ShellOnlyRecords) {
    auto& shell = desk.platform().shell;
    EXPECT_TRUE(shell.openUrl("http://127.0.0.1/game"));
    EXPECT_FALSE(shell.openUrl(""));
    shell.playWavAsync("Tavrin.wav");
    shell.messageBox("text", "caption");
    EXPECT_EQ(desk.openedUrls(), std::vector<std::string>{"http://127.0.0.1/game"});
    EXPECT_EQ(desk.playedSounds(), std::vector<std::string>{"Tavrin.wav"});
    ASSERT_EQ(desk.messageBoxes().size(), 1u);
    EXPECT_EQ(desk.messageBoxes()[0].caption, "caption");
}
