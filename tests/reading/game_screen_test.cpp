/*
 * Tests the screen reader against a simulated desktop. Each test writes seeded noise PNGs for
 * every template id into a temporary folder and points the resource store at it. It then stamps
 * those same bitmaps onto a fake browser page, so the reader can only find what a test placed.
 * readScreen fills the shared BoardState and returns a ScreenCode whose 14-character text marks
 * each found region with X; playActions then clicks through the desktop, whose recorded clicks and
 * loop clock the tests check. The Player fixture first shows a Board screen with control 10 found
 * and turns auto-play on, so every Player test starts from a located board.
 */
#include "reading/game_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <map>

#include "imaging/png.h"
#include "sim/desktop/sim_desktop.h"
#include "testing/stamp_page.h"

using namespace corvane;
using model::ScreenCode;
using model::ScreenKind;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

// The page's offset inside the browser window (border and top chrome); stampAt subtracts it so a
// point given in window coordinates lands on that pixel of the page.
constexpr Point kPageOffset{sim::kBrowserBorder, sim::kBrowserTopChrome};

// Every template the reader uses, as unique noise of its real size.
const std::map<int, platform::Size> kTemplateSizes{
    {206, {19, 19}}, {195, {19, 19}}, {157, {19, 19}}, {177, {19, 19}}, {988, {23, 23}}, {192, {21, 25}},
    {193, {15, 13}}, {194, {15, 13}}, {196, {31, 9}},  {197, {31, 9}},  {199, {21, 7}},  {200, {21, 7}},
    {204, {17, 9}},  {205, {17, 9}},  {207, {17, 13}}, {208, {17, 13}}, {210, {19, 11}}, {211, {19, 11}},
    {212, {19, 19}}, {213, {19, 19}}, {178, {36, 20}}, {187, {34, 17}}, {185, {19, 19}}, {186, {19, 19}},
    {190, {19, 19}}, {191, {19, 19}}, {188, {19, 19}}, {189, {19, 19}}};

// Fixture shared by every reader test: simulated desktop, resource store, capture context, run and
// board state, and the page the browser shows.
struct Reader : ::testing::Test {
    // The process id in the name keeps test processes running side by side out of each other's
    // folders.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corvane-reader-" + std::to_string(getpid()));
    sim::SimDesktop desktop;
    platform::Platform platform = desktop.platform();
    imaging::ResourceStore resources;
    imaging::CaptureContext capture{desktop, desktop, resources};
    model::RunState run;
    model::BoardState board;
    // Held by shared pointer because the browser added in SetUp shows this same page, so stamps
    // and clears made later appear in its captures.
    std::shared_ptr<corvane::testing::StampPage> page = std::make_shared<corvane::testing::StampPage>();
    platform::WindowId browser = 0;
    std::unique_ptr<reading::GameScreen> screen;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        // Seeding the noise with the id gives each template its own pixels, so no template matches
        // where another was stamped.
        for (const auto& [id, size] : kTemplateSizes)
            ASSERT_TRUE(imaging::writePngFile(
                dir / (std::to_string(id) + ".png"),
                corvane::testing::noiseImage(size.width, size.height, static_cast<std::uint32_t>(id))));
        // From here on resources.bitmap returns these noise images, both to the reader and to
        // stampAt.
        resources.setOverrideFolder(dir);
        // The reader is built before the browser exists; it finds the window on each read.
        screen = std::make_unique<reading::GameScreen>(platform, run, board, capture);
        // The browser sits at (100, 50) on the screen; the Player tests subtract that from click
        // positions to get window coordinates.
        browser = desktop.addBrowser(page, {{100, 50}, {848, 600}});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Stamps template `id` so that its centre lands on window point `centre`.
    void stampAt(int id, Point centre) {
        // Dereferenced without a check, so `id` must be one of the ids written in SetUp.
        const Image& t = *resources.bitmap(id);
        // Centre minus half the size gives the top-left; for a 19 x 19 template centred at (200,
        // 150) that is (191, 141) in the window, before the page offset comes off.
        page->stamp({centre.x - t.width() / 2 - kPageOffset.x, centre.y - t.height() / 2 - kPageOffset.y}, t);
    }
    // A Menu screen anchored at window point `a`, or a Board screen (anchor = match + (16, -8)).
    void menuAt(Point a) { stampAt(206, a); }
    // Stamping at a + (-16, +8) makes the reader's anchor, match + (16, -8), come out exactly at
    // `a`.
    void boardAt(Point a) { stampAt(157, {a.x - 16, a.y + 8}); }
    Point centre(const Rect& r) { return model::centreOf(r); }
};

}  // namespace

// The small button and the panel picture are read as region 1 and region 8, and template 204 marks
// the game as won.
TEST_F(Reader, MenuEndOfGamePanelWonAndLostVariants) {
    const Point a{200, 150};
    menuAt(a);
    // Region 1 then spans 34 px left and right and 18 px up and down of the button centre, as the
    // check below expects.
    stampAt(210, {a.x + 140, a.y + 520});  // small button in region 1
    stampAt(204, centre(model::layoutRegions(a)[3]));
    ScreenCode code = screen->readScreen();
    EXPECT_EQ(board.screenKind, ScreenKind::Menu);
    EXPECT_EQ(code.text(), ".X......X.....");
    EXPECT_TRUE(board.gameWonSeen);
    EXPECT_EQ(screen->regions()[8], model::layoutRegions(a)[3]);
    EXPECT_EQ(screen->regions()[1], (Rect{a.x + 140 - 34, a.y + 520 - 18, a.x + 140 + 34, a.y + 520 + 18}));

    // gameWonSeen is reset by hand so the check below shows only what this second read sets.
    page->clear();
    board.gameWonSeen = false;
    menuAt(a);
    // Template 199 in layout region 4 gives region 8 as well, but this time the game is not marked
    // won.
    stampAt(199, centre(model::layoutRegions(a)[4]));
    code = screen->readScreen();
    EXPECT_EQ(code.text(), "........X.....");
    EXPECT_FALSE(board.gameWonSeen);
    EXPECT_EQ(screen->regions()[8], model::layoutRegions(a)[4]);
    EXPECT_FALSE(board.regionSnapshots[8].empty());  // the first hit took its picture
}

// A Board screen with one card, one lane's hazard and limit, and control 10 found.
TEST_F(Reader, BoardCardsLanesAndDetectorPoints) {
    const Point a{160, 120};
    boardAt(a);
    stampAt(178, centre({a.x + 329, a.y + 369, a.x + 400, a.y + 456}));  // slot 0: silver 200
    stampAt(186, {a.x + 160 + 20, a.y + 218 + 20});                      // lane 0: hazard 4 ...
    stampAt(187, {a.x + 160 + 40, a.y + 305 - 20});                      // ... and the limit
    stampAt(193, centre(model::layoutRegions(a)[10]));
    ScreenCode code = screen->readScreen();
    ASSERT_EQ(board.screenKind, ScreenKind::Board);
    EXPECT_EQ(code.text(), "..........X...");
    // Two lower cards are listed although only slot 0 was stamped; the second is the slot 130 px
    // to the right.
    ASSERT_EQ(board.lowerCards.size(), 2u);
    EXPECT_EQ(board.lowerCards[0].value, 200);
    EXPECT_EQ(board.lowerCards[0].kind, 1);
    EXPECT_EQ(board.lowerCards[0].point(), centre({a.x + 329, a.y + 369, a.x + 400, a.y + 456}));
    EXPECT_EQ(board.lowerCards[1].point(), centre({a.x + 459, a.y + 369, a.x + 530, a.y + 456}));
    // All three lanes are listed; lane 1, with nothing stamped, has hazard 0.
    ASSERT_EQ(board.lanes.size(), 3u);
    EXPECT_EQ(board.lanes[0].hazard, 4);
    EXPECT_EQ(board.lanes[0].limited, 1);
    EXPECT_EQ(board.lanes[1].hazard, 0);
    EXPECT_EQ(board.lanes[2].point(), centre({a.x + 526, a.y + 218, a.x + 596, a.y + 305}));
    ASSERT_EQ(board.upperCards.size(), 3u);
    EXPECT_EQ(board.upperCards[2].point(), centre({a.x + 163, a.y + 60, a.x + 228, a.y + 85}));
    EXPECT_EQ(board.cardHistory.size(), 1u);
    // The point is stored atomically, hence load().
    const Point p10 = board.position10Point.load();
    EXPECT_EQ(p10, centre(model::layoutRegions(a)[10]));
    EXPECT_EQ(board.boardImageRect, (Rect{a.x + 1, a.y + 13, a.x + 742, a.y + 457}));

    screen->readScreen();  // same card again: the history keeps one entry
    EXPECT_EQ(board.cardHistory.size(), 1u);

    // Position 10 gone: its point stays. Then a Menu screen empties every list.
    page->clear();
    boardAt(a);
    screen->readScreen();
    EXPECT_EQ(board.position10Point.load(), p10);
    // A move is stored here so the Menu read below can be seen clearing it to kNoPoint.
    run.bestMove.store({400, 400});
    page->clear();
    menuAt(a);
    screen->readScreen();
    EXPECT_EQ(board.screenKind, ScreenKind::Menu);
    EXPECT_TRUE(board.lowerCards.empty());
    EXPECT_TRUE(board.lanes.empty());
    EXPECT_EQ(board.cardHistory.size(), 0u);
    EXPECT_EQ(run.bestMove.load(), platform::kNoPoint);
}

TEST_F(Reader, MarkersBecomeCandidatePoints) {
    const Point a{200, 150};
    menuAt(a);
    // A Menu screen with nothing else found: every region is blank, no candidates and no board
    // picture.
    ASSERT_EQ(screen->readScreen().text(), "..............");
    EXPECT_TRUE(board.candidatePoints.empty());
    EXPECT_TRUE(board.boardImage.empty());

    // A solid 6 x 5 block of the marker colour; each one should become one candidate point.
    const Image marker(6, 5, platform::colourToPixel(reading::kMarkerColour));
    for (int i = 0; i < 33; ++i)  // 33 markers, 11 a row
        page->stamp({a.x - 150 + 40 * (i % 11) - kPageOffset.x, a.y + 100 + 40 * (i / 11) - kPageOffset.y},
                    marker);
    screen->readScreen();
    ASSERT_EQ(board.candidatePoints.size(), 31u);  // the search stops once more than 30 are listed
    // The candidate is the marker's centre, its top-left plus (3, 2), half of 6 x 5 rounded down.
    EXPECT_EQ(board.candidatePoints[0], (Point{a.x - 150 + 3, a.y + 100 + 2}));
    EXPECT_EQ(board.boardImageRect, (Rect{a.x - 179, a.y + 82, a.x + 495, a.y + 252}));
}

// While the user holds the primary button the reader keeps the last code rather than reading the
// page.
TEST_F(Reader, HeldButtonReturnsThePreviousCode) {
    const Point a{200, 150};
    menuAt(a);
    stampAt(204, centre(model::layoutRegions(a)[3]));
    const ScreenCode first = screen->readScreen();
    page->clear();
    // The page is already cleared, so returning `first` shows that no new read took place.
    desktop.setUserHoldsPrimary(true);
    EXPECT_EQ(screen->readScreen(), first);
    desktop.setUserHoldsPrimary(false);
    EXPECT_EQ(screen->readScreen(), ScreenCode::blank());  // no longer located
}

// Starts each test from a located Board screen with auto-play on, so only the case under test
// decides whether a click happens.
struct Player : Reader {
    Point a{200, 150};
    void SetUp() override {
        Reader::SetUp();
        boardAt(a);
        stampAt(193, centre(model::layoutRegions(a)[10]));
        // Also makes regions()[10] valid for the tests below.
        ASSERT_TRUE(screen->readScreen().has(10));
        run.autoPlayOn = true;
    }
    // Only left clicks count as plays; other buttons in the record are ignored.
    std::vector<sim::ClickRecord> pageClicks() const {
        std::vector<sim::ClickRecord> out;
        for (const auto& c : desktop.clicks())
            if (c.button == platform::Button::Left)
                out.push_back(c);
        return out;
    }
};

TEST_F(Player, ClicksInsideTheRegionWithTheLongPauseAfterControlTen) {
    run.settings.PlaySpeed = 2;
    const Point target{a.x + 300, a.y + 200};
    run.bestMove.store(target);
    const std::uint64_t start = desktop.loop().now();
    const Point pointer = desktop.cursorPos();
    // Code 10 clicks inside region 10 and code 13 clicks the stored best move.
    EXPECT_TRUE(screen->playActions({10, 13}));
    auto clicks = pageClicks();
    ASSERT_EQ(clicks.size(), 2u);
    const Rect r10 = screen->regions()[10];
    // The browser sits at (100, 50), so this turns screen coordinates into window coordinates.
    const Point p0 = {clicks[0].screen.x - 100, clicks[0].screen.y - 50};  // window coordinates
    EXPECT_TRUE(p0.x >= r10.left && p0.x < r10.right && p0.y >= r10.top && p0.y < r10.bottom);
    const Point p1 = {clicks[1].screen.x - 100, clicks[1].screen.y - 50};
    // The click may land up to 3 px either side of the target, exclusive on the far side.
    EXPECT_TRUE(p1.x >= target.x - 3 && p1.x < target.x + 3 && p1.y >= target.y - 3 && p1.y < target.y + 3);
    // click 1 pressed at 25 ms; then 75..82 ms of click, 602 ms pause, 1500 ms pause, 25 ms settle
    const std::uint64_t gap = clicks[1].atMs - clicks[0].atMs;
    // The lower bound is 602 + 1500 + 75 = 2177 ms and the upper bound 2192 ms, leaving room for
    // the 75 to 82 ms click.
    EXPECT_GE(gap, 602u + 1500u + 75u);
    EXPECT_LE(gap, 602u + 1500u + 90u);
    // The whole call, closing settle included, takes at least 2252 ms of simulated time.
    EXPECT_GE(desktop.loop().now() - start, 602u + 1500u + 150u);
    EXPECT_EQ(desktop.cursorPos(), pointer);  // the pointer went back where it was
}

TEST_F(Player, StopsOrSkipsAsTheRulesSay) {
    struct Case {
        const char* what;
        model::ActionList codes;
        Point move;
        bool alwaysPlayAgain;
        bool autoPlay;
        std::size_t clicks;
    };
    // Only code 8 with play-again and a move inside the window click; a move at (0, 0) or (-1, -1)
    // counts as none.
    const Case cases[] = {
        {"code 8 without play-again", {8}, {0, 0}, false, true, 0},
        {"code 8 with play-again", {8}, {0, 0}, true, true, 1},
        {"auto-play off", {9}, {0, 0}, true, false, 0},
        {"no move", {13}, {-1, -1}, true, true, 0},
        {"move at (0, 0)", {13}, {0, 0}, true, true, 0},
        {"corner outside the window", {13}, {2, 50}, true, true, 0},
        {"empty region 0 is outside", {0}, {0, 0}, true, true, 0},
        {"a move", {13}, {300, 300}, true, true, 1},
    };
    for (const Case& c : cases) {
        // Clicks are counted per case, so the clicks of earlier cases do not add up.
        const std::size_t before = pageClicks().size();
        run.settings.AlwaysPlayAgain = c.alwaysPlayAgain;
        run.autoPlayOn = c.autoPlay;
        run.bestMove.store(c.move);
        EXPECT_TRUE(screen->playActions(c.codes));
        EXPECT_EQ(pageClicks().size() - before, c.clicks) << c.what;
    }
    // The game window behind another one: nothing is played.
    run.autoPlayOn = true;
    // Added after the browser, this window puts the game window behind it.
    desktop.addWindow({"Notepad", "notes", {900, 700, 1000, 800}});
    const std::size_t before = pageClicks().size();
    screen->playActions({9});
    EXPECT_EQ(pageClicks().size(), before);
}
