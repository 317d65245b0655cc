// Layout invariants of the practice site that hold without the reader's matcher: every
// reading rectangle lies on the artwork it reads, the reader's click regions reach their
// controls, anchors and the page marker sit where the locator searches, markers are the
// only marker-coloured pixels of the menu screens, and frames are deterministic.

#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/resources.h"
#include "model/board.h"
#include "reading/number_reader.h"
#include "sim/render/layout.h"
#include "sim/render/practice_page.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Colour;
using platform::Image;
using platform::Point;
using platform::Rect;
using sim::game::Card;
using sim::game::CardType;
using sim::game::Game;
using sim::game::GameConfig;
using sim::game::Screen;

namespace {

constexpr Point kWindowOrigin{4, 87};  // page origin in a normal Chromium window
constexpr int kWindowW = 856, kWindowH = 691;

Card num(int v) {
    return {CardType::Number, v, 0};
}
Card bonus(int v) {
    return {CardType::Bonus, v, 0};
}
Card wild() {
    return {CardType::Wild, 0, 0};
}

bool within(Colour a, Colour b, int tol) {
    return std::abs(platform::redOf(a) - platform::redOf(b)) <= tol &&
           std::abs(platform::greenOf(a) - platform::greenOf(b)) <= tol &&
           std::abs(platform::blueOf(a) - platform::blueOf(b)) <= tol;
}

Rect toPage(const Rect& windowRect) {
    return {windowRect.left - kWindowOrigin.x, windowRect.top - kWindowOrigin.y,
            windowRect.right - kWindowOrigin.x, windowRect.bottom - kWindowOrigin.y};
}
Point toPage(Point p) {
    return {p.x - kWindowOrigin.x, p.y - kWindowOrigin.y};
}

// What the digit reader's cut sees in a rectangle: glyphs separated by blank columns.
struct Cut {
    int glyphs = 0;
    bool inkOnEdge = false;  // ink in the first or last column (such a glyph is not read)
    int inexactInk = 0;      // pixels within tolerance of the ink but not exactly it
    int inkPixels = 0;
};

Cut cut(const Image& page, const Rect& r, Colour ink, int tol) {
    Cut c;
    bool inGlyph = false;
    for (int x = r.left; x <= r.right; ++x) {
        bool any = false;
        for (int y = r.top; y <= r.bottom; ++y) {
            const Colour p = page.colourAt(x, y);
            if (within(p, ink, tol)) {
                any = true;
                ++c.inkPixels;
                if (p != ink)
                    ++c.inexactInk;
            }
        }
        if (any && (x == r.left || x == r.right))
            c.inkOnEdge = true;
        if (any && !inGlyph)
            ++c.glyphs;
        inGlyph = any;
    }
    return c;
}

int countNear(const Image& page, const Rect& r, Colour c, int tol) {
    int n = 0;
    for (int y = std::max(0, r.top); y <= std::min(page.height() - 1, r.bottom); ++y)
        for (int x = std::max(0, r.left); x <= std::min(page.width() - 1, r.right); ++x)
            n += within(page.colourAt(x, y), c, tol) ? 1 : 0;
    return n;
}

class PracticeRender : public ::testing::Test {
  protected:
    PracticeRender() : page_(store_, GameConfig{}, 5, 0) { page_.advanceTo(2000); }

    Image frame() const {
        Image view(kPageWidth, kPageHeight);
        page_.render(view, 100);
        return view;
    }
    FrameTruth truth() const { return page_.truth(kWindowOrigin, kPageWidth); }
    sim::game::Site& site() { return page_.site(); }

    bool playAnywhere() {
        auto& s = site();
        return s.playOnLane(0) || s.playOnLane(1) || s.playOnLane(2);
    }
    // One step of a simple player: play, else swap a card in and play it, else discard,
    // else clear; a finished board is left to time.
    void playOneMove() {
        auto& s = site();
        if (s.game()->over()) {
            page_.advanceTo(s.now() + 1500);
            return;
        }
        if (playAnywhere())
            return;
        for (int slot = -1; slot < 3; ++slot)
            if ((slot < 0 ? s.swapWithSecond() : s.swapWithUpper(slot)) && playAnywhere())
                return;
        if (!s.pressDeck())
            s.pressClear();
    }

    // Drives the site to `screen` with whatever game the seed deals.
    void goTo(Screen screen) {
        auto& s = site();
        for (int guard = 0; guard < 2000 && s.screen() != screen; ++guard) {
            switch (s.screen()) {
                case Screen::Start:
                    s.pressNewGame();
                    break;
                case Screen::Board:
                    playOneMove();
                    break;
                case Screen::Tally:
                    s.pressNext();
                    break;
                case Screen::Prize:
                    s.pickPrize(0);
                    page_.advanceTo(s.now() + 1000);
                    break;
                case Screen::Results:
                    s.pressPlayAgain();
                    break;
                case Screen::Break:
                    s.pressBreakButton();
                    break;
                case Screen::MainMenu:
                    s.pressPlay();
                    break;
                case Screen::Loading:
                    page_.advanceTo(s.now() + 2000);
                    break;
            }
        }
        ASSERT_EQ(s.screen(), screen);
    }

    // A board with totals in all three colours, a joined target (700), and cards of every
    // reading case in the hand.
    void scriptedBoard() {
        GameConfig config;
        config.targetMin = config.targetMax = 700;
        std::vector<Card> order{num(50), bonus(300), wild(), bonus(150)};
        for (int v : {200, 200, 75}) order.push_back(num(v));   // lane 0: 475, black
        for (int i = 0; i < 5; ++i) order.push_back(num(200));  // lane 1: 1000, green
        for (Card c : {num(200), num(200), num(200), num(200), num(100), bonus(300)})
            order.push_back(c);     // lane 2: 1200, yellow
        order.push_back(num(100));  // the current card
        order.push_back(num(25));   // the deck
        Game g = Game::withDeck(config, 8, {order.rbegin(), order.rend()});
        for (int lane : {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}) ASSERT_TRUE(g.playOnLane(lane));
        site().pressNewGame();
        site().useGame(std::move(g));
    }

    imaging::ResourceStore store_;
    PracticePage page_;
};

}  // namespace

TEST_F(PracticeRender, BoardReadingRectanglesLieOnTheirArtwork) {
    scriptedBoard();
    const Image img = frame();
    const FrameTruth t = truth();
    const Point a = toPage(t.anchor);
    ASSERT_EQ(a, kBoardAnchor);

    struct LaneCase {
        Colour ink;
        int totalGlyphs;
    } lanes[] = {{reading::kTotalBlack, 3},
                 {reading::kTotalGreen, 3},
                 {reading::kTotalYellow, 4}};  // 475; T,0,0; 1,2,0,0
    const reading::NumberStyle& totals = reading::numberStyle(reading::NumberKind::LaneTotal);
    const reading::NumberStyle& targets = reading::numberStyle(reading::NumberKind::LaneTarget);
    const reading::NumberStyle& values = reading::numberStyle(reading::NumberKind::CardValue);
    for (int i = 0; i < 3; ++i) {
        const Rect tr = laneTotalRect(i);
        // The reader's colour choice: green, else yellow, else black, by enough pixels near each.
        Colour chosen = totals.ink;
        for (std::size_t k = 0; k < totals.colouredInkCount; ++k) {
            if (countNear(img, tr, totals.colouredInks[k], reading::kInkCountTolerance) >=
                reading::kInkCountMinimum) {
                chosen = totals.colouredInks[k];
                break;
            }
        }
        EXPECT_EQ(chosen, lanes[i].ink) << "lane " << i;
        const Cut total = cut(img, tr, chosen, totals.tolerance);
        EXPECT_EQ(total.glyphs, lanes[i].totalGlyphs) << "lane " << i;
        EXPECT_FALSE(total.inkOnEdge);
        EXPECT_EQ(total.inexactInk, 0);
        const Cut target = cut(img, laneTargetRect(i), targets.ink, targets.tolerance);
        EXPECT_EQ(target.glyphs, 2) << "700 is the joined 7-0 and a 0";
        EXPECT_FALSE(target.inkOnEdge);
        EXPECT_EQ(target.inexactInk, 0);
        EXPECT_EQ(t.lanes[static_cast<std::size_t>(i)].x,
                  model::centreOf(laneCardArea(i)).x + kWindowOrigin.x);
    }
    EXPECT_EQ(t.lanes[2].total, 1200);

    // Card values: "100" is the joined 1-0 and a 0; bonus digits and pictures leave no ink.
    struct CardCase {
        Rect v;
        int glyphs;
    } cards[] = {{lowerValueRect(0), 2},
                 {lowerValueRect(1), 0},
                 {upperValueRect(0), 2},
                 {upperValueRect(1), 0},
                 {upperValueRect(2), 0}};
    for (const auto& c : cards) {
        const Cut v = cut(img, c.v, values.ink, values.tolerance);
        EXPECT_EQ(v.glyphs, c.glyphs) << c.v.left;
        EXPECT_FALSE(v.inkOnEdge);
        EXPECT_EQ(v.inexactInk, 0);
    }
    ASSERT_EQ(t.lowerCards.size(), 2u);
    EXPECT_EQ(t.lowerCards[0], (model::mainType{-1, -1, 100, 0}));
    EXPECT_EQ(t.lowerCards[1], (model::mainType{-1, -1, 150, 1}));
    ASSERT_EQ(t.upperCards.size(), 3u);  // right to left: wild, gold 300, 50
    EXPECT_EQ(t.upperCards[0], (model::mainType{-1, -1, 0, 6}));
    EXPECT_EQ(t.upperCards[1], (model::mainType{-1, -1, 300, 1}));
    EXPECT_EQ(t.upperCards[2], (model::mainType{-1, -1, 50, 0}));
    EXPECT_EQ(t.code.text(), ".........XXX..");
}

TEST_F(PracticeRender, AnchorsAndPageMarkerLieWhereTheLocatorSearches) {
    auto insideRect = [](const Rect& outer, const Rect& r) {
        return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
               r.bottom <= outer.bottom;
    };
    // A normal window, an app window with a window manager's frame, and an undecorated one.
    struct Window {
        Point pageOrigin;
        int w, h;
    };
    const Window windows[] = {
        {kWindowOrigin, kWindowW, kWindowH}, {{1, 22}, 850, 623}, {{0, 0}, kPageWidth, kPageHeight}};
    for (Screen s : {Screen::Start, Screen::Board, Screen::Tally, Screen::MainMenu, Screen::Break}) {
        goTo(s);
        for (const Window& win : windows) {
            const Rect quarter{0, 0, win.w / 2, win.h / 2};
            const Rect markerSearch{win.w - 60, 70, win.w, 375};
            const FrameTruth t = page_.truth(win.pageOrigin, kPageWidth);
            Point match = t.anchor;
            if (t.screenKind == model::ScreenKind::Board)
                match = {t.anchor.x - 16, t.anchor.y + 8};  // the emblem's centre
            if (t.screenKind != model::ScreenKind::Interstitial) {
                EXPECT_TRUE(insideRect(quarter, {match.x - 9, match.y - 9, match.x + 9, match.y + 9}))
                    << int(s) << " in " << win.w;
                ASSERT_TRUE(t.pageMarker.has_value());
                const Point m = *t.pageMarker;
                EXPECT_TRUE(insideRect(markerSearch, {m.x - 11, m.y - 11, m.x + 11, m.y + 11}))
                    << int(s) << " in " << win.w;
            } else {
                EXPECT_FALSE(t.pageMarker.has_value());
            }
        }
    }
}

TEST_F(PracticeRender, ReaderClickRegionsReachTheirControls) {
    // Start: every corner of region 5 presses New game.
    const auto corners = [](const Rect& r) {
        return std::vector<Point>{{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    };
    for (Point p : corners(model::layoutRegions(truth().anchor)[5])) {
        PracticePage fresh(store_, GameConfig{}, 5, 0);
        fresh.advanceTo(2000);
        EXPECT_TRUE(fresh.clickPage(toPage(p), kPageWidth));
        EXPECT_EQ(fresh.site().screen(), Screen::Board);
    }
    // Board: regions 9 (deck), 10 (recall) and 11 (clear) lie inside their controls.
    site().pressNewGame();
    const auto regions = model::layoutRegions(truth().anchor);
    const std::pair<int, Rect> board[] = {{9, kDeckRect}, {10, kRecallRect}, {11, kClearRect}};
    for (const auto& [pos, control] : board)
        for (Point p : corners(regions[static_cast<std::size_t>(pos)]))
            EXPECT_TRUE(inside(control, toPage(p))) << "region " << pos;
    // Lane and card points, with the engine's +-3 click square, hit their slot.
    const FrameTruth t = truth();
    for (std::size_t i = 0; i < 3; ++i) {
        for (int d : {-3, 3}) {
            const int k = static_cast<int>(i);
            EXPECT_TRUE(inside(laneHitRect(k), toPage(Point{t.lanes[i].x + d, t.lanes[i].y + d})));
            EXPECT_TRUE(
                inside(upperSlot(2 - k), toPage(Point{t.upperCards[i].x + d, t.upperCards[i].y + d})));
        }
        if (i < 2) {
            const Point p = t.lowerCards[i].point();
            EXPECT_TRUE(inside(lowerSlot(static_cast<int>(i)), toPage(Point{p.x - 3, p.y - 3})));
            EXPECT_TRUE(inside(lowerSlot(static_cast<int>(i)), toPage(Point{p.x + 3, p.y + 3})));
        }
    }
    // Menu buttons: each lies inside the region its template is searched in, and is at
    // least as large as the region the reader re-centres on its label for the click.
    auto covers = [](const Rect& outer, const Rect& r) {
        return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
               r.bottom <= outer.bottom;
    };
    const auto pageRegions = model::layoutRegions(kMenuAnchor);
    EXPECT_TRUE(covers(pageRegions[1], kNextButton));
    EXPECT_GE(kNextButton.right - kNextButton.left, 68);
    EXPECT_GE(kNextButton.bottom - kNextButton.top, 36);
    EXPECT_TRUE(covers(pageRegions[2], kPlayButton));
    EXPECT_GE(kPlayButton.right - kPlayButton.left, 58);
    EXPECT_GE(kPlayButton.bottom - kPlayButton.top, 42);
    EXPECT_TRUE(covers(kPlayAgainButton, pageRegions[3]));
    EXPECT_TRUE(covers(kPlayAgainButton, pageRegions[4]));
    // Break page: regions measured from the house icon, in a view of the page's width and in a
    // wider one (before the locator has sized the browser).
    for (int width : {kPageWidth, kPageWidth + 52}) {
        const Point house{houseIcon(width).x + kHouseSize / 2, houseIcon(width).y + kHouseSize / 2};
        const auto site = model::layoutRegions(house);
        const int dx = width - kBreakDesignWidth;
        EXPECT_TRUE(covers(site[6], breakContinueButton(dx))) << width;
        EXPECT_TRUE(covers(site[7], breakBackToGameButton(dx))) << width;
        EXPECT_TRUE(covers(site[7], breakContinueGameButton(dx))) << width;
    }
}

TEST_F(PracticeRender, MarkersAreTheOnlyMarkerColouredPixelsOfTheMenus) {
    const Rect area{kMenuAnchor.x - 179, kMenuAnchor.y + 82, kMenuAnchor.x + 495, kMenuAnchor.y + 252};
    for (Screen s : {Screen::Tally, Screen::Prize, Screen::Results, Screen::MainMenu}) {
        goTo(s);
        const Image img = frame();
        const FrameTruth t = truth();
        int expected = 0;
        for (const Rect& r : t.markerRects) {
            const Rect pr = toPage(r);
            for (int extent : {pr.right - pr.left + 1, pr.bottom - pr.top + 1}) {
                EXPECT_GE(extent, 4);
                EXPECT_LE(extent, 8);
            }
            expected += countNear(img, pr, 0x80836A, 0);
            // The blob fills its rectangle's rows and columns and has a clean ring around it.
            EXPECT_EQ(countNear(img, {pr.left - 1, pr.top - 1, pr.right + 1, pr.bottom + 1}, 0x80836A, 25),
                      countNear(img, pr, 0x80836A, 0));
        }
        EXPECT_EQ(countNear(img, area, 0x80836A, 25), expected) << "screen " << int(s);
        EXPECT_EQ(t.markerRects.empty(), s != Screen::Prize);
        if (s == Screen::Prize) {
            EXPECT_EQ(t.candidatePoints.size(), 5u);
        }
    }
}

TEST_F(PracticeRender, FramesAreDeterministicAndFollowZoomAndVersion) {
    site().pressNewGame();
    EXPECT_EQ(frame(), frame());
    Image zoomed(kPageWidth, kPageHeight);
    page_.render(zoomed, 110);
    EXPECT_NE(zoomed, frame());
    // A click on the deck at 110 % lands on the deck.
    const auto v = page_.frameVersion();
    const int deck = site().game()->deckSize();
    const Point deckCentre = model::centreOf(kDeckRect);
    page_.click({deckCentre.x * 110 / 100 + 1, deckCentre.y * 110 / 100 + 1}, 110);
    EXPECT_GT(page_.frameVersion(), v);
    EXPECT_LT(site().game()->deckSize(), deck);
    // A click on nothing changes nothing.
    const auto v2 = page_.frameVersion();
    page_.click({2, 300}, 110);
    EXPECT_EQ(page_.frameVersion(), v2);
}

TEST(FrameTruthCards, WhatTheReaderSeesOfEachCard) {
    struct Case {
        Card card;
        model::mainType lower, upper;
    } cases[] = {
        {num(75), {-1, -1, 75, 0}, {-1, -1, 75, 0}},
        {bonus(150), {-1, -1, 150, 1}, {-1, -1, 0, 0}},
        {bonus(200), {-1, -1, 200, 1}, {-1, -1, 0, 0}},
        {bonus(300), {-1, -1, 300, 1}, {-1, -1, 300, 1}},
        {{CardType::Remedy, 0, 3}, {-1, -1, 0, 3}, {-1, -1, 0, 0}},
        {{CardType::Lift, 0, 0}, {-1, -1, 0, 5}, {-1, -1, 0, 0}},
        {wild(), {-1, -1, 0, 6}, {-1, -1, 0, 6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lowerCardAsRead(c.card), c.lower) << c.card.kind() << "/" << c.card.value;
        EXPECT_EQ(upperCardAsRead(c.card), c.upper) << c.card.kind() << "/" << c.card.value;
    }
    EXPECT_EQ(lowerCardAsRead(std::nullopt), model::mainType{});
}
