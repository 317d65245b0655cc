// The practice site in a browser of the simulated desktop: the page lands at (4, 87) of the
// browser window, as the frame truth assumes, and real pointer clicks reach the game.

#include <gtest/gtest.h>

#include <memory>

#include "imaging/resources.h"
#include "model/board.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/layout.h"
#include "sim/render/practice_page.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Point;
using platform::Rect;

namespace {

platform::Image captureWindow(sim::SimDesktop& desk, platform::WindowId w) {
    const Rect r = desk.windowRect(w);
    platform::Image img;
    desk.capture({r.left, r.top, r.right, r.bottom}, img);
    return img;
}

void click(sim::SimDesktop& desk, Point screen) {
    desk.setCursorPos(screen);
    desk.buttonDown(platform::Button::Left);
    desk.buttonUp(platform::Button::Left);
}

}  // namespace

TEST(PracticeOnDesktop, PageSitsWhereTheTruthSaysAndClicksReachTheGame) {
    imaging::ResourceStore store;
    sim::SimDesktop desk;
    auto page = std::make_shared<PracticePage>(store, sim::game::GameConfig{}, 3, desk.loop().now());
    const auto browser = desk.addBrowser(page, {.position = {120, 40}});
    desk.loop().advance(2500);
    ASSERT_EQ(page->site().screen(), sim::game::Screen::Start);

    const Rect win = desk.windowRect(browser);
    const Rect view = desk.pageViewRect(browser);
    const Point origin{view.left - win.left, view.top - win.top};
    EXPECT_EQ(origin, (Point{4, 87}));
    EXPECT_EQ(win.right - win.left, 856);
    EXPECT_EQ(win.bottom - win.top, 691);

    // The window capture shows the page 1:1 at the origin.
    const platform::Image shot = captureWindow(desk, browser);
    platform::Image rendered(kPageWidth, kPageHeight);
    page->render(rendered, 100);
    int differing = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            differing +=
                (shot.pixel(x + origin.x, y + origin.y) & 0xFFFFFF) != (rendered.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    // A click in the middle of region 5, measured from the truth's anchor, starts the game.
    const FrameTruth t = page->truth(origin);
    const Point inWindow = model::centreOf(model::layoutRegions(t.anchor)[5]);
    click(desk, {win.left + inWindow.x, win.top + inWindow.y});
    EXPECT_EQ(page->site().screen(), sim::game::Screen::Board);

    // Zoomed in, the page is drawn larger; Ctrl+0 brings back the 1:1 page.
    desk.setZoom(browser, 110);
    EXPECT_NE(captureWindow(desk, browser), shot);
    desk.keyDown(sim::kVkControl);
    desk.keyDown(sim::kVkZero);
    desk.keyUp(sim::kVkZero);
    desk.keyUp(sim::kVkControl);
    EXPECT_EQ(desk.zoom(browser), 100);
}
