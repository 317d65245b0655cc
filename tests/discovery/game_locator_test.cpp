/*
 * Tests GameLocator against a simulated desktop whose browser shows a StampPage. SetUp writes
 * noise PNGs, named by id, into a per-process temporary folder and points the resource store at
 * it. The tests stamp those bitmaps onto the page for the locator to find. Repeated locateGame
 * calls step through search phases: a full search in phase 1, a re-check in phase 7, and further
 * passes in between. Other tests cover window sizing, the zoom reset, and covered, held, closed or
 * competing browser windows.
 */
#include "discovery/game_locator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "imaging/png.h"
#include "input/mouse.h"
#include "sim/desktop/sim_desktop.h"
#include "testing/stamp_page.h"

using namespace corvane;
using discovery::GameLocator;
using model::ScreenKind;
using platform::Image;
using platform::Point;

namespace {

// Window coordinates of a page point in a normal Chromium window.
constexpr Point kPageOffset{sim::kBrowserBorder, sim::kBrowserTopChrome};

struct Locator : ::testing::Test {
    // The process id keeps concurrent test processes from sharing or deleting each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corvane-locator-" + std::to_string(getpid()));
    sim::SimDesktop desktop;
    platform::Platform platform = desktop.platform();
    imaging::ResourceStore resources;
    imaging::CaptureContext capture{desktop, desktop, resources};
    model::RunState run;
    model::BoardState board;
    std::shared_ptr<corvane::testing::StampPage> page = std::make_shared<corvane::testing::StampPage>();
    platform::WindowId browser = 0;
    std::unique_ptr<GameLocator> locator;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        // As the tests use them, 157 is the Board anchor, 206 the Menu anchor and 195 the Start
        // anchor. The 23 by 23 bitmap 988 is the page marker.
        for (int id : {206, 195, 157, 177})
            ASSERT_TRUE(imaging::writePngFile(dir / (std::to_string(id) + ".png"),
                                              corvane::testing::noiseImage(19, 19, id)));
        ASSERT_TRUE(imaging::writePngFile(dir / "988.png", corvane::testing::noiseImage(23, 23, 988)));
        resources.setOverrideFolder(dir);
        // Each SetUp builds a fresh locator, so the sizing test's TearDown and SetUp pair restarts
        // every case from phase 1.
        locator = std::make_unique<GameLocator>(platform, run, board, capture);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void openBrowser(platform::Size pageView = {848, 600}) {
        // The window opens at (100, 50); pageView is the size of the page's view area.
        browser = desktop.addBrowser(page, {{100, 50}, pageView});
    }
    void stamp(int id, Point pagePoint) { page->stamp(pagePoint, *resources.bitmap(id)); }
    // The page marker where the site header shows it (inside the marker search rectangle).
    void stampMarker() { stamp(988, {desktop.pageViewRect(browser).width() - 40, 40}); }
};

}  // namespace

TEST_F(Locator, FindsEachScreenByItsAnchorWithMenuFirst) {
    openBrowser();
    stamp(157, {100, 100});
    ASSERT_TRUE(locator->locateGame());  // phase 1: full search
    EXPECT_EQ(board.screenKind, ScreenKind::Board);
    // The match point is the page offset plus the stamp position plus 9, the centre of a 19-pixel
    // bitmap. A stamp at (100, 100) therefore matches at (offset.x + 109, offset.y + 109), and the
    // anchor lies 16 to the right and 8 above that point.
    const Point match{kPageOffset.x + 100 + 9, kPageOffset.y + 100 + 9};
    EXPECT_EQ(locator->anchorMatchPoint(), match);
    EXPECT_EQ(locator->anchor(), (Point{match.x + 16, match.y - 8}));
    EXPECT_EQ(locator->regions()[9], model::layoutRegions(locator->anchor())[9]);
    EXPECT_TRUE(locator->isGameAreaKnown());

    // The second call is the phase-7 re-check. The Menu anchor stamped 10 by 5 pixels from the
    // Board stamp replaces it, and the match tolerance ends at 0.
    stamp(206, {110, 105});  // a Menu anchor inside the re-check square wins over the Board one
    ASSERT_TRUE(locator->locateGame());
    EXPECT_EQ(locator->searchPhase(), 7);
    EXPECT_EQ(board.screenKind, ScreenKind::Menu);
    EXPECT_EQ(locator->anchor(), (Point{kPageOffset.x + 110 + 9, kPageOffset.y + 105 + 9}));
    EXPECT_EQ(capture.matchTolerance, 0);
}

TEST_F(Locator, SearchesTheQuarterOnlyEverySixthPassUntilFound) {
    openBrowser();
    // The first call fails. The Start anchor is then stamped, but calls in phases 2 to 6 still
    // fail, and the next call finds it and resets the phase to 1.
    ASSERT_FALSE(locator->locateGame());  // phase 1, nothing there, no sized window: fails
    stamp(195, {50, 60});
    for (int phase = 2; phase <= 6; ++phase) {
        EXPECT_FALSE(locator->locateGame()) << phase;
        EXPECT_EQ(locator->searchPhase(), phase);
    }
    EXPECT_TRUE(locator->locateGame());
    EXPECT_EQ(locator->searchPhase(), 1);
    EXPECT_EQ(board.screenKind, ScreenKind::Start);
}

TEST_F(Locator, SizesTheChromePageViewTo848x600) {
    struct Case {
        platform::Size view;
        int widthChange;
        int heightChange;
    };
    const Case cases[] = {
        {{848, 600}, 0, 0}, {{900, 600}, -57, 0}, {{800, 600}, 48, 0}, {{848, 560}, -5, 40}};
    for (const Case& c : cases) {
        // The pair rewrites the bitmap folder and builds a new locator before each case.
        Locator::TearDown();
        Locator::SetUp();
        openBrowser(c.view);
        stampMarker();
        const platform::Rect before = desktop.windowRect(browser);
        locator->locateGame();  // sees the page marker
        EXPECT_TRUE(locator->pageMarkerSeen());
        // Sizing happens only on the call after the one that first sees the page marker.
        locator->locateGame();  // sizes the window
        const platform::Rect after = desktop.windowRect(browser);
        EXPECT_EQ(after.width() - before.width(), c.widthChange) << c.view.width << "x" << c.view.height;
        EXPECT_EQ(after.height() - before.height(), c.heightChange) << c.view.width << "x" << c.view.height;
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
    }
}

TEST_F(Locator, FallsBackToThePageOnlyAndInterstitialScreensInASizedChromeWindow) {
    openBrowser();
    stampMarker();
    locator->locateGame();
    // The fallback to PageOnly is allowed once the window has been sized, and the anchor becomes
    // the page marker point. After the page is cleared, Interstitial keeps the marker point last
    // seen.
    ASSERT_TRUE(locator->locateGame());  // the window has been sized: fallback allowed
    EXPECT_EQ(board.screenKind, ScreenKind::PageOnly);
    EXPECT_EQ(locator->anchor(), locator->pageMarkerPoint());
    page->clear();  // the site's break page hides the header
    ASSERT_TRUE(locator->locateGame());
    EXPECT_EQ(board.screenKind, ScreenKind::Interstitial);
    EXPECT_EQ(locator->anchor(), locator->pageMarkerPoint());  // where the house was last seen
}

TEST_F(Locator, ResetsTheZoomOnceAfterThreeSecondsInTheForegroundAndNotDuringAutoPlay) {
    openBrowser();
    desktop.setZoom(browser, 110);
    locator->locateGame();
    EXPECT_TRUE(locator->windowSettling());
    // At 2999 ms in the foreground the zoom is untouched; the reset also waits while auto-play is
    // on.
    desktop.loop().sleep(2999);
    locator->locateGame();
    EXPECT_EQ(desktop.zoom(browser), 110);
    desktop.loop().sleep(1);
    run.autoPlayOn = true;
    locator->locateGame();
    EXPECT_EQ(desktop.zoom(browser), 110);
    run.autoPlayOn = false;
    locator->locateGame();
    EXPECT_EQ(desktop.zoom(browser), 100);
    EXPECT_FALSE(locator->windowSettling());
    // The reset is sent as four key events, the last of them a release.
    ASSERT_EQ(desktop.keys().size(), 4u);
    EXPECT_EQ(desktop.keys()[0].virtualKey, 0x11);
    EXPECT_EQ(desktop.keys()[1].virtualKey, 0x30);
    EXPECT_FALSE(desktop.keys()[3].down);
    desktop.setZoom(browser, 110);
    desktop.loop().sleep(5000);
    locator->locateGame();
    // A zoom changed again on the same window is not reset a second time.
    EXPECT_EQ(desktop.zoom(browser), 110);  // only once per window
}

TEST_F(Locator, TheBrowserIsPreparedOnceTheZoomIsResetAndThePageViewSized) {
    openBrowser({900, 640});
    stampMarker();
    locator->locateGame();                     // sees the page marker
    EXPECT_FALSE(locator->browserPrepared());  // waiting for the zoom reset
    desktop.loop().sleep(3000);
    locator->locateGame();  // resets the zoom
    EXPECT_FALSE(locator->windowSettling());
    // The zoom reset alone does not prepare the browser; the 900 by 640 view still needs sizing.
    EXPECT_FALSE(locator->browserPrepared());  // the page view is still 900 x 640
    for (int pass = 0; pass < 4 && !locator->browserPrepared(); ++pass) {
        page->clear();
        // stampMarker reads the current page-view width, so the marker is stamped again after each
        // resize.
        stampMarker();          // where the site's header shows it at the page's new width
        locator->locateGame();  // sizing takes two passes
    }
    EXPECT_TRUE(locator->browserPrepared());
    EXPECT_EQ(desktop.pageViewRect(browser).width(), 848);
    EXPECT_EQ(desktop.pageViewRect(browser).height(), 600);
}

TEST_F(Locator, ACoveredGameSpotFailsUntilUncoveredAndAResizeSearchesAtOnce) {
    openBrowser();
    stamp(157, {100, 100});
    ASSERT_TRUE(locator->locateGame());
    // The anchor is converted to screen coordinates, and a window 250 pixels square is placed over
    // it.
    const Point spot = input::windowToScreen(desktop, browser, locator->anchor());
    auto cover =
        desktop.addWindow({"Notepad", "notes", {spot.x - 50, spot.y - 50, spot.x + 200, spot.y + 200}});
    // A covered spot fails the pass and resets the anchor to (0, 0).
    EXPECT_FALSE(locator->locateGame());
    EXPECT_EQ(locator->anchor(), (Point{0, 0}));
    desktop.close(cover);
    locator->locateGame();  // anchor unknown: the window is chosen again, phase 2 finds nothing
    // Up to six more passes let the phased search find the anchor again.
    for (int i = 0; i < 6 && !locator->isGameAreaKnown(); ++i) locator->locateGame();
    ASSERT_TRUE(locator->isGameAreaKnown());
    ASSERT_TRUE(locator->locateGame());
    EXPECT_EQ(locator->cachedBrowserWindow(), browser);
    EXPECT_EQ(locator->searchPhase(), 7);

    const platform::Rect r = desktop.windowRect(browser);
    desktop.resizeWindow(browser, r.width() + 30, r.height());
    // A resize moves phase 7 on to 1, so the full search runs within the same call.
    ASSERT_TRUE(locator->locateGame());
    EXPECT_EQ(locator->searchPhase(), 1);  // 7 wraps to 1: full search in the same pass
}

TEST_F(Locator, HeldButtonReturnsThePreviousResultWithoutCapturing) {
    openBrowser();
    stamp(157, {100, 100});
    ASSERT_TRUE(locator->locateGame());
    // The capture is emptied so the test can show that no new capture is taken while the button is
    // held.
    capture.windowCapture = Image();
    desktop.setUserHoldsPrimary(true);
    page->clear();
    // With the button held, the previous success is returned even though the page is now blank.
    // After release the page is captured and the call fails.
    EXPECT_TRUE(locator->locateGame());
    EXPECT_TRUE(capture.windowCapture.empty());
    desktop.setUserHoldsPrimary(false);
    EXPECT_FALSE(locator->locateGame());
}

TEST_F(Locator, PrefersTheFrontBrowserAndRecoversFromAClosedCachedOne) {
    openBrowser();
    stamp(157, {100, 100});
    const platform::WindowId first = browser;
    auto page2 = std::make_shared<corvane::testing::StampPage>();
    page2->stamp({100, 100}, *resources.bitmap(157));
    // The browser added later is the front-most one and wins.
    const platform::WindowId second = desktop.addBrowser(page2, {{150, 80}, {848, 600}});
    ASSERT_TRUE(locator->locateGame());
    EXPECT_EQ(locator->gameWindow(), second);  // front-most
    locator->locateGame();
    EXPECT_EQ(locator->cachedBrowserWindow(), second);
    desktop.close(second);
    // After the cached window closes, one pass fails with no game window, and the next pass finds
    // the first browser.
    EXPECT_FALSE(locator->locateGame());  // another browser, not the stale cache: fails once
    EXPECT_EQ(locator->gameWindow(), 0u);
    EXPECT_TRUE(locator->locateGame());  // anchor now (0, 0): the first browser, phase 7 wraps to 1
    EXPECT_EQ(locator->gameWindow(), first);
}
