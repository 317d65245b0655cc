// The reader's layout (reading/board_layout.h and the model's regions) against the practice
// game's (sim/render/layout.h): the two are written independently, so a slot, lane, value
// rectangle or control moved on one side only fails here at once. Both are compared in page
// coordinates with the anchors the practice game's screens are found at.

#include <gtest/gtest.h>

#include "discovery/game_locator.h"
#include "imaging/capture.h"
#include "imaging/resources.h"
#include "imaging/search.h"
#include "model/board.h"
#include "reading/board_layout.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/game/site.h"
#include "sim/render/layout.h"
#include "sim/render/scenes.h"

using namespace corvane;
namespace rl = corvane::reading::layout;
namespace sr = corvane::sim::render;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

bool covers(const Rect& outer, const Rect& r) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

}  // namespace

TEST(LayoutAgreement, CardSlotsAndValueRectanglesAreTheDrawnOnes) {
    const Point a = sr::kBoardAnchor;
    for (int k = 0; k < 2; ++k) {
        const int dx = rl::kLowerDx[static_cast<std::size_t>(k)];
        EXPECT_EQ(rl::slotAt(a, dx, rl::kLowerSlot), sr::lowerSlot(k)) << "lower " << k;
        EXPECT_EQ(rl::slotAt(a, dx, rl::kLowerValue), sr::lowerValueRect(k)) << "lower " << k;
    }
    // The reader lists the upper cards right to left, the practice game left to right.
    for (int i = 0; i < 3; ++i) {
        const int dx = rl::kUpperDx[static_cast<std::size_t>(i)];
        EXPECT_EQ(rl::slotAt(a, dx, rl::kUpperSlot), sr::upperSlot(2 - i)) << "upper " << i;
        EXPECT_EQ(rl::slotAt(a, dx, rl::kUpperValue), sr::upperValueRect(2 - i)) << "upper " << i;
    }
    for (int lane = 0; lane < 3; ++lane) {
        const int dx = rl::kLaneDx[static_cast<std::size_t>(lane)];
        EXPECT_EQ(rl::slotAt(a, dx, rl::kLaneCardArea), sr::laneCardArea(lane)) << "lane " << lane;
        EXPECT_EQ(rl::slotAt(a, dx, rl::kLaneTotal), sr::laneTotalRect(lane)) << "lane " << lane;
        EXPECT_EQ(rl::slotAt(a, dx, rl::kLaneTarget), sr::laneTargetRect(lane)) << "lane " << lane;
        // A click on the lane's point lands on the lane.
        EXPECT_TRUE(sr::inside(sr::laneHitRect(lane), model::centreOf(rl::slotAt(a, dx, rl::kLaneCardArea))));
    }
    // Card values are read where the card's digits are drawn (one pixel inside the slot).
    for (int k = 0; k < 2; ++k) {
        const Rect v = sr::lowerValueRect(k);
        EXPECT_LE(v.top, sr::lowerSlot(k).top + 1 + sr::kCardDigitsTop);
        EXPECT_GE(v.bottom, sr::lowerSlot(k).top + 1 + sr::kCardDigitsTop);
    }
}

TEST(LayoutAgreement, BoardControlsAndPictureAreTheDrawnOnes) {
    const Point a = sr::kBoardAnchor;
    const model::Regions regions = model::layoutRegions(a);
    EXPECT_EQ(regions[rl::kDeckControl.area], sr::kDeckRect);
    EXPECT_EQ(regions[rl::kRecallControl.area], sr::kRecallRect);
    EXPECT_EQ(regions[rl::kClearControl.area], sr::kClearRect);
    EXPECT_TRUE(sr::inside(sr::kDeckRect, sr::kDeckSprite));
    EXPECT_TRUE(sr::inside(sr::kRecallRect, sr::kRecallSprite));
    EXPECT_TRUE(sr::inside(sr::kClearRect, sr::kClearSprite));
    // The board picture the hint display shows holds every card and lane.
    const Rect picture = model::atAnchor(a, rl::kBoardImage);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(covers(picture, sr::upperSlot(i)));
        EXPECT_TRUE(covers(picture, sr::laneHitRect(i)));
    }
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(covers(picture, sr::lowerSlot(k)));
}

TEST(LayoutAgreement, ScreenControlsLieInTheirDetectorsRegions) {
    const model::Regions start = model::layoutRegions(sr::kStartAnchor);
    EXPECT_TRUE(covers(sr::kNewGameButton, start[rl::kNewGame.area]));

    const model::Regions menu = model::layoutRegions(sr::kMenuAnchor);
    EXPECT_TRUE(covers(menu[rl::kSmallButton.area], sr::kNextButton));
    EXPECT_TRUE(covers(menu[rl::kSecondButton.area], sr::kPlayButton));
    EXPECT_TRUE(covers(sr::kPlayAgainButton, menu[model::kPosWonPanelArea]));
    EXPECT_TRUE(covers(sr::kPlayAgainButton, menu[model::kPosLostPanelArea]));
    // Every prize card's marker lies in the area the reader searches for markers.
    const Rect markers = model::atAnchor(sr::kMenuAnchor, rl::kMarkers.area);
    for (int i = 0; i < sim::game::Site::kPrizeCards; ++i)
        EXPECT_TRUE(covers(markers, sr::prizeMarkerRect(i))) << "prize " << i;

    // The break page is measured from the house icon's centre.
    const Point house{sr::houseIcon(sr::kPageWidth).x + sr::kHouseSize / 2,
                      sr::houseIcon(sr::kPageWidth).y + sr::kHouseSize / 2};
    const model::Regions page = model::layoutRegions(house);
    const int dx = sr::kPageWidth - sr::kBreakDesignWidth;
    EXPECT_TRUE(covers(page[rl::kContinue.area], sr::breakContinueButton(dx)));
    EXPECT_TRUE(covers(page[rl::kReturnToGame.area], sr::breakBackToGameButton(dx)));
    EXPECT_TRUE(covers(page[rl::kReturnToGame.area], sr::breakContinueGameButton(dx)));
}

// The anchor templates are drawn where the locator's anchors say: each matches with its
// centre at the anchor (the Board's at the anchor less discovery's offset).
TEST(LayoutAgreement, AnchorArtworkLiesAtTheAnchors) {
    EXPECT_EQ((Point{sr::kBoardEmblemCentre.x + discovery::kBoardAnchorFromMatch.x,
                     sr::kBoardEmblemCentre.y + discovery::kBoardAnchorFromMatch.y}),
              sr::kBoardAnchor);
    struct Case {
        sim::game::Screen screen;
        sim::game::Theme theme;
        int templateId;
        Point centre;
    };
    const Case cases[] = {
        {sim::game::Screen::Board, sim::game::Theme::A, discovery::kBoardAnchorIdA, sr::kBoardEmblemCentre},
        {sim::game::Screen::Board, sim::game::Theme::B, discovery::kBoardAnchorIdB, sr::kBoardEmblemCentre},
        {sim::game::Screen::Start, sim::game::Theme::A, discovery::kStartAnchorId, sr::kStartAnchor},
        {sim::game::Screen::Tally, sim::game::Theme::A, discovery::kMenuAnchorId, sr::kMenuAnchor},
    };
    imaging::ResourceStore store;
    sim::SimDesktop desktop;
    imaging::CaptureContext context(desktop, desktop, store);
    for (const Case& c : cases) {
        auto page = sr::scene(store, c.screen, c.theme, 0);
        Image view(sr::kPageWidth, sr::kPageHeight);
        page->render(view, 100);
        context.windowCapture = std::move(view);
        imaging::ScopedTolerance tolerance(context, 35);
        const auto match = imaging::findResourceImageLoose(
            context, 1, c.templateId, c.centre.x - 20, c.centre.y - 20, c.centre.x + 20, c.centre.y + 20, 10);
        ASSERT_TRUE(match.has_value()) << "template " << c.templateId;
        EXPECT_EQ(*match, c.centre) << "template " << c.templateId;
    }
}

// The practice game numbers its cards as the reader's kinds.
TEST(LayoutAgreement, PracticeCardsCarryTheReadersKinds) {
    namespace cards = sim::game::cards;
    EXPECT_EQ(cards::num(50).kind(), model::kNumberCard);
    EXPECT_EQ(cards::bonus(300).kind(), model::kBonusCard);
    EXPECT_EQ(cards::remedy(2).kind(), model::kRemedy2);
    EXPECT_EQ(cards::remedy(3).kind(), model::kRemedy3);
    EXPECT_EQ(cards::remedy(4).kind(), model::kRemedy4);
    EXPECT_EQ(cards::lift().kind(), model::kLimitLift);
    EXPECT_EQ(cards::wild().kind(), model::kWildCard);
}
