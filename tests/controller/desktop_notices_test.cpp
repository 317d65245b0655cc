// The notices on the main status line with the real reader on the simulated desktop: a
// browser at a device scale of 1.25, a browser behind the program's own window while its zoom
// waits for a reset, and a window over the game that withholds auto-play's clicks.

#include <gtest/gtest.h>

#include <memory>

#include "controller/controller.h"
#include "controller/notices.h"
#include "imaging/capture.h"
#include "imaging/resources.h"
#include "reading/game_screen.h"
#include "sim/desktop/sim_desktop.h"
#include "testing/controller_doubles.h"
#include "testing/test_page.h"

using namespace corvane;
using namespace corvane::controller;

namespace {

struct OnDesktop {
    sim::SimDesktop desk;
    platform::Platform platform = desk.platform();
    imaging::ResourceStore resources;
    imaging::CaptureContext capture{desk, desk, resources};
    model::RunState run;
    model::BoardState board;
    reading::GameScreen screen{platform, run, board, capture};
    corvane::testing::FakeChooser chooser{run, desk.loop()};
    corvane::testing::FakeDisplay display;
    corvane::testing::FakeView view;
    Controller ctl{run, board, platform, screen, chooser, display, view};
    std::shared_ptr<corvane::testing::TestPage> page = std::make_shared<corvane::testing::TestPage>();

    // The status line's pages over one turn of `notice`, from now on.
    std::vector<std::string> pagesShown(const Notice& notice) {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < notice.pages.size(); ++i) {
            shown.push_back(view.lines[kMainStatusLine]);
            desk.loop().advance(kNoticePageMs);
        }
        return shown;
    }
};

}  // namespace

TEST(DesktopNotices, ABrowserAtScale125IsToldWithItsMend) {
    OnDesktop d;
    d.desk.addBrowser(d.page, {.position = {0, 0}, .deviceScalePercent = 125});
    d.ctl.start();
    d.desk.loop().advance(500);
    const Notice notice = deviceScaleNotice(125);
    EXPECT_EQ(d.pagesShown(notice), notice.pages);
    EXPECT_NE(notice.sentence.find("--force-device-scale-factor=1"), std::string::npos);
}

TEST(DesktopNotices, ABrowserBehindTheProgramsWindowIsAskedToTheFront) {
    OnDesktop d;
    d.desk.addBrowser(d.page, {.position = {0, 0}});
    d.desk.addWindow({.className = "Qt", .title = "Corvane", .rect = {900, 100, 1127, 491}});
    d.ctl.start();
    d.desk.loop().advance(500);
    EXPECT_EQ(d.view.lines[kMainStatusLine], browserBehindNotice().pages[0]);
    // In front, it gets its zoom reset, and the usual status returns.
    ASSERT_TRUE(d.desk.setForegroundWindow(d.screen.gameWindow()));
    d.desk.loop().advance(4000);
    EXPECT_EQ(d.view.lines[kMainStatusLine], "Searching for game area");
}
