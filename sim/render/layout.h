#pragma once
// Where everything of the practice site is drawn, in page coordinates (page pixels at
// 100 % zoom, origin at the page's top-left corner). The reader measures every region,
// card slot and reading rectangle from a screen's anchor; the anchors below are chosen so
// that each of those rectangles falls on the artwork it reads, with the page shown in a
// normal browser window (window = page + (4, 87)). tools/gen_artwork.py bakes the same
// numbers into the backgrounds (in game-area coordinates: page y minus kHeaderHeight).

#include <array>

#include "platform/types.h"

namespace corvane::sim::render {

using platform::Point;
using platform::Rect;  // inclusive here, like the reader's rectangles

inline constexpr int kPageWidth = 848;
inline constexpr int kPageHeight = 600;
inline constexpr int kHeaderHeight = 32;
inline constexpr Point kGameArea{0, kHeaderHeight};  // 848 x 568 below the header
inline constexpr int kGameAreaWidth = 848;
inline constexpr int kGameAreaHeight = 568;
// The page's background beyond the game area (0x00BBGGRR).
inline constexpr platform::Colour kPageBackground = 0xE6E2DE;

// The site's home button, a house icon (23 x 23), is pinned to the view's right edge below
// the header, over the game. It is low enough that the locator's marker strip (window y 70 to
// 375 at the right edge) holds it both in a normal window (page at window y 87) and in an
// app window, whose page starts at the top of the client area (page y 72 is window y 72 or
// more), and far enough right to stay clear of the menu's panel.
inline constexpr int kHouseFromRight = 28;
inline constexpr int kHouseTop = 72;
inline constexpr int kHouseSize = 23;

// Screen anchors, as the reader finds them (page coordinates).
inline constexpr Point kBoardAnchor{64, 80};
inline constexpr Point kBoardEmblemCentre{kBoardAnchor.x - 16, kBoardAnchor.y + 8};
inline constexpr Point kStartAnchor{56, 63};  // centre of the question-mark emblem
inline constexpr Point kMenuAnchor{266, 45};  // centre of the menu plaque's frame piece

constexpr Point offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}
constexpr Rect rectAt(Point a, int l, int t, int r, int b) {
    return {a.x + l, a.y + t, a.x + r, a.y + b};
}
constexpr bool inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// --- Board (offsets from the board anchor, as the reader uses them)
inline constexpr std::array<int, 3> kLaneDx{0, 171, 366};           // lanes left to right
inline constexpr std::array<int, 3> kUpperScreenDx{-366, -195, 0};  // upper cards left to right
constexpr Rect laneCardArea(int lane) {
    return rectAt(kBoardAnchor, 160 + kLaneDx[lane], 218, 230 + kLaneDx[lane], 305);
}
constexpr Rect laneTotalRect(int lane) {
    return rectAt(kBoardAnchor, 147 + kLaneDx[lane], 193, 240 + kLaneDx[lane], 215);
}
constexpr Rect laneTargetRect(int lane) {
    return rectAt(kBoardAnchor, 96 + kLaneDx[lane], 270, 160 + kLaneDx[lane], 284);
}
// What a click on a lane hits: its total, card area and target.
constexpr Rect laneHitRect(int lane) {
    return rectAt(kBoardAnchor, 96 + kLaneDx[lane], 188, 244 + kLaneDx[lane], 305);
}
constexpr Rect upperSlot(int screenIndex) {
    return rectAt(kBoardAnchor, 526 + kUpperScreenDx[screenIndex], 30, 596 + kUpperScreenDx[screenIndex],
                  116);
}
constexpr Rect upperValueRect(int screenIndex) {
    return rectAt(kBoardAnchor, 529 + kUpperScreenDx[screenIndex], 60, 594 + kUpperScreenDx[screenIndex], 85);
}
constexpr Rect lowerSlot(int k) {
    return rectAt(kBoardAnchor, 329 + 130 * k, 369, 400 + 130 * k, 456);
}
constexpr Rect lowerValueRect(int k) {
    return rectAt(kBoardAnchor, 334 + 130 * k, 399, 397 + 130 * k, 426);
}
inline constexpr Rect kDeckRect = rectAt(kBoardAnchor, 198, 370, 270, 457);   // region 9
inline constexpr Rect kRecallRect = rectAt(kBoardAnchor, 31, 388, 82, 432);   // region 10
inline constexpr Rect kClearRect = rectAt(kBoardAnchor, 622, 382, 689, 458);  // region 11
inline constexpr Point kDeckSprite = offset(kBoardAnchor, 199, 370);
inline constexpr Point kRecallSprite = offset(kBoardAnchor, 32, 388);
inline constexpr Point kClearSprite = offset(kBoardAnchor, 623, 383);
// Cards are 70 x 86, drawn one pixel inside their slot.
inline constexpr int kCardWidth = 70;
inline constexpr int kCardHeight = 86;
// Top row of a card's value digits inside the card.
inline constexpr int kCardDigitsTop = 31;
// A free band between the lanes and the lower row for the end-of-game banner.
inline constexpr Rect kBoardBanner = rectAt(kBoardAnchor, 200, 312, 500, 360);

// --- Start screen
inline constexpr Rect kNewGameButton = rectAt(kStartAnchor, 317, 233, 437, 278);  // covers region 5

// --- Menu screens
inline constexpr Point kPlaqueCentre = offset(kMenuAnchor, 162, 0);
inline constexpr Rect kNextButton = rectAt(kMenuAnchor, 88, 499, 199, 536);        // in region 1
inline constexpr Rect kPlayButton = rectAt(kMenuAnchor, 95, 308, 244, 363);        // in region 2
inline constexpr Rect kPlayAgainButton = rectAt(kMenuAnchor, 113, 400, 220, 449);  // covers regions 3, 4
inline constexpr Point kResultsPanel = offset(kMenuAnchor, -52, 255);              // 420 x 250
inline constexpr Point kLogo = offset(kMenuAnchor, -102, 45);                      // 520 x 130
constexpr Point prizeCardCentre(int i) {
    return offset(kMenuAnchor, 158 - 260 + 130 * i, 167);
}
inline constexpr int kPrizeWidth = 96;
inline constexpr int kPrizeHeight = 132;
constexpr Rect prizeCardRect(int i) {
    return rectAt(prizeCardCentre(i), -kPrizeWidth / 2, -kPrizeHeight / 2, kPrizeWidth / 2 - 1,
                  kPrizeHeight / 2 - 1);
}
// The marker of a face-down prize card: a 6 x 6 gem (corners cut) centred on the card.
constexpr Rect prizeMarkerRect(int i) {
    return rectAt(prizeCardCentre(i), -3, -3, 2, 2);
}

// --- Break page: laid out from the view's right edge, like the house icon, so that the
// reader, which measures it from where the house icon was last seen, finds it at any view
// width.
inline constexpr int kBreakDesignWidth = 848;
constexpr Rect breakContinueButton(int dx) {
    return {339 + dx, 398, 518 + dx, 441};
}
constexpr Rect breakBackToGameButton(int dx) {
    return {327 + dx, 128, 526 + dx, 171};
}
constexpr Rect breakContinueGameButton(int dx) {
    return {307 + dx, 128, 546 + dx, 171};
}

// --- Loading page
inline constexpr Rect kLoadingBar = {277, kHeaderHeight + 281, 570, kHeaderHeight + 292};

// The house icon's top-left corner in a view `viewWidth` page pixels wide.
constexpr Point houseIcon(int viewWidth) {
    return {viewWidth - kHouseFromRight, kHouseTop};
}

}  // namespace corvane::sim::render
