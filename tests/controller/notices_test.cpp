/*
 * Checks the notice texts and how the controller puts them on the main status line. The first two
 * tests call the notice builders and noticeFor directly. The controller tests drive a
 * ControllerInDoubles: they set the reader double's flags and notes, advance its virtual loop, and
 * read the view's main status line. ReaderLog captures Reader-category log lines to check that a
 * notice is logged once.
 */
#include "controller/notices.h"

#include <gtest/gtest.h>

#include "controller/controller.h"
#include "log/log.h"
#include "testing/controller_doubles.h"

using namespace corvane;
using namespace corvane::controller;
using namespace corvane::testing;

namespace {

using Notes = model::GameReader::Notices;

// Only the browser scale is set; every other notice field keeps its default, so no other condition
// competes with the scale notice.
Notes withScale(int percent) {
    Notes n;
    n.browserScalePercent = percent;
    return n;
}

// Every page the main status line shows over one whole turn of the notice, from the tick
// at 500 ms on.
std::vector<std::string> pagesShown(ControllerInDoubles& r, std::size_t pages) {
    std::vector<std::string> shown;
    // The first 500 ms advance reaches the tick that shows the first page. Each later advance of
    // kNoticePageMs moves one page on. With pages = 6 and a five-page notice, the pages recorded
    // are 0 to 4 and then 0 again.
    r.loop.advance(500);
    for (std::size_t i = 0; i < pages; ++i) {
        shown.push_back(r.view.lines[kMainStatusLine]);
        r.loop.advance(kNoticePageMs);
    }
    return shown;
}

// The reader's log lines while it lives.
struct ReaderLog {
    std::vector<std::string> lines;
    ReaderLog() {
        // The sink opens in the constructor and closes in the destructor. Declaring ReaderLog
        // before the controller means the controller is destroyed first, so the sink stays open
        // for everything the controller logs.
        log::openSink([this](log::Category c, std::string_view t) {
            if (c == log::Category::Reader)
                lines.emplace_back(t);
        });
    }
    ~ReaderLog() { log::close(); }
    // The sink's lambda captures this, so a copy would still write into the original's lines;
    // copying is deleted.
    ReaderLog(const ReaderLog&) = delete;
    ReaderLog& operator=(const ReaderLog&) = delete;
};

}  // namespace

// Each page must fit the main status line: about 143 pixels of 13-pixel Arial.
TEST(Notices, PagesAreShortAndTheSentenceSaysHowToMendIt) {
    struct Case {
        Notice notice;
        const char* mend;
    };
    const Case cases[] = {
        {withheldClickNotice("Terminal"), "\"Terminal\" lies over the game"},
        {waylandNotice(), "--ozone-platform=x11"},
        {deviceScaleNotice(125), "--force-device-scale-factor=1"},
        {browserBehindNotice(), "must be in front"},
        {packNotLoadedNotice("/p", "/p/fonts/2010.txt:2: bad"), "/p/fonts/2010.txt:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.sentence);
        EXPECT_NE(c.notice.sentence.find(c.mend), std::string::npos);
        ASSERT_FALSE(c.notice.pages.empty());
        // 24 characters is the limit that keeps a page within the status line's width.
        for (const auto& page : c.notice.pages) EXPECT_LE(page.size(), 24u) << page;
    }
    EXPECT_NE(deviceScaleNotice(125).sentence.find("125 %"), std::string::npos);
    EXPECT_EQ(deviceScaleNotice(150).pages[0], "Browser scaled 150 %");
}

TEST(Notices, TheMostPressingOneWins) {
    Notes all;
    all.chromiumOnWayland = true;
    all.browserScalePercent = 125;
    all.browserBehind = true;
    // The precedence is Wayland, then device scale, then browser behind. Each assertion clears the
    // winner to expose the next one.
    EXPECT_EQ(noticeFor(all, false, true), waylandNotice());
    all.chromiumOnWayland = false;
    EXPECT_EQ(noticeFor(all, false, true), deviceScaleNotice(125));
    all.browserScalePercent = 100;
    EXPECT_EQ(noticeFor(all, false, true), browserBehindNotice());
    // Located: only a withheld click is told of.
    all.coveringTitle = "xterm";
    EXPECT_EQ(noticeFor(all, true, true), withheldClickNotice("xterm"));
    // With the third argument false, even a covering title gives no notice.
    EXPECT_EQ(noticeFor(all, true, false), std::nullopt);
    EXPECT_EQ(noticeFor(Notes{}, false, false), std::nullopt);
}

TEST(ControllerNotices, SearchingStatusGivesWayToTheNoticeInPages) {
    ControllerInDoubles r;
    r.ctl.start();
    r.reader.areaKnown = r.reader.locatable = false;
    r.reader.settling = true;
    r.reader.notes = withScale(125);
    const auto notice = deviceScaleNotice(125);
    // One page beyond the notice's length shows that the turn wraps back to its first page.
    EXPECT_EQ(pagesShown(r, notice.pages.size() + 1),
              (std::vector<std::string>{notice.pages[0], notice.pages[1], notice.pages[2], notice.pages[3],
                                        notice.pages[4], notice.pages[0]}));
    // Mended: the usual status comes back.
    r.reader.notes = Notes{};
    r.loop.advance(500);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "searching for game area");
}

TEST(ControllerNotices, BrowserBehindIsToldInsteadOfSearching) {
    ControllerInDoubles r;
    r.ctl.start();
    r.reader.areaKnown = r.reader.locatable = false;
    r.reader.settling = true;
    r.reader.notes.browserBehind = true;
    r.loop.advance(500);
    EXPECT_EQ(r.view.lines[kMainStatusLine], browserBehindNotice().pages[0]);
}

TEST(ControllerNotices, AWithheldClickIsToldForAWhileAndLogged) {
    ReaderLog logged;
    ControllerInDoubles r;
    r.ctl.start();
    r.loop.advance(500);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "Monitoring game...");
    r.reader.notes.withheldClicks = 1;
    r.reader.notes.coveringTitle = "Terminal";
    r.loop.advance(500);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "No click: game covered");
    r.loop.advance(kNoticePageMs);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "Move the window away");
    // The double still reports the withheld click, yet the notice lapses after kWithheldNoticeMs
    // and is logged only once.
    r.loop.advance(kWithheldNoticeMs);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "Monitoring game...");
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_EQ(logged.lines[0], "status: " + withheldClickNotice("Terminal").sentence);
}

// A pack that failed at start-up holds the status line over the other texts for a while,
// page by page, and is logged once with its fault.
TEST(ControllerNotices, APackThatFailedAtStartUpIsToldFirstForAWhile) {
    ReaderLog logged;
    ControllerInDoubles r;
    r.ctl.start();
    const Notice notice = packNotLoadedNotice("/packs/two", "/packs/two/fonts/2011.txt:4: row of 3, not 5");
    // The first page appears at once, before any tick runs.
    r.ctl.showStartNotice(notice);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "Pack not loaded:");
    EXPECT_EQ(pagesShown(r, 2), notice.pages);
    // After kStartNoticeMs the start notice no longer holds the line, and the normal status
    // returns.
    r.loop.advance(kStartNoticeMs);
    EXPECT_EQ(r.view.lines[kMainStatusLine], "Monitoring game...");
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find("fonts/2011.txt:4"), std::string::npos);
    // The logged sentence carries the fault's file and line, and it mentions the built-in pack.
    EXPECT_NE(logged.lines[0].find("built-in pack"), std::string::npos);
}
