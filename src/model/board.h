#pragma once
// The board model as the reader reports it and the engine consumes it: screen kinds,
// card and lane records, and the region layout measured from the game anchor.
// All points and rectangles are window coordinates (relative to the top-left corner of the
// browser window's outer rectangle); rectangles are inclusive.

#include <array>
#include <cstdint>
#include <vector>

#include "model/screen_code.h"
#include "platform/types.h"

namespace corvane::model {

using platform::Point;
using platform::Rect;

// Which screen the last successful location pass recognised. No other value is stored.
enum class ScreenKind : int { None = 0, Menu = 2, Start = 4, Board = 5, PageOnly = 7, Interstitial = 8 };

// What a card is, as the reader tells kinds apart: the values of mainType::kind. A lane's
// hazard (Lane::hazard) is numbered as the remedy that lifts it, and 0 is no hazard. The
// enumeration is unscoped so that its names compare with and assign to the records' int32
// fields, which keep the plain values.
enum CardKind : std::int32_t {
    kNumberCard = 0,
    kBonusCard = 1,  // 150, 200 or 300; the value comes from the card's template
    kRemedy2 = 2,    // lifts hazard 2
    kRemedy3 = 3,    // lifts hazard 3
    kRemedy4 = 4,    // lifts hazard 4
    kLimitLift = 5,  // lifts a lane's limit marker
    kWildCard = 6,   // lifts any hazard or the limit
};
inline constexpr std::int32_t kNoHazard = 0;

// A card as read from the board.
struct mainType {
    std::int32_t x = -1;  // point to click to play the card
    std::int32_t y = -1;
    std::int32_t value = 0;           // number on the card, 0 = none read
    std::int32_t kind = kNumberCard;  // a CardKind

    Point point() const { return {x, y}; }
    // Cards are equal when value and kind are equal; positions do not count.
    friend bool operator==(const mainType& a, const mainType& b) {
        return a.value == b.value && a.kind == b.kind;
    }
};

// A lane as read from the board.
struct Lane {
    std::int32_t x = -1;  // point to click to play onto the lane
    std::int32_t y = -1;
    std::int32_t total = 0;           // running total shown above the lane
    std::int32_t target = 0;          // target shown at the lane's lower left
    std::int32_t hazard = kNoHazard;  // or the remedy kind that lifts it: 2, 3, 4
    std::int32_t reserved = 0;        // never written by the reader
    std::uint8_t limited = 0;         // 1 when the limit marker is shown

    Point point() const { return {x, y}; }
    friend bool operator==(const Lane&, const Lane&) = default;
};

inline constexpr int kRegionCount = 14;
using Regions = std::array<Rect, kRegionCount>;

// Where the regions lie, as offsets from the anchor (ax, ay): region i belongs to ScreenCode
// position i (the names in screen_code.h). Regions 0, 12 and 13 have no offsets: they are
// the empty rectangle kEmptyRegion.
struct RegionOffsets {
    int position;
    Rect fromAnchor;
};
inline constexpr Rect kEmptyRegion{0, 10, 0, 10};
inline constexpr std::array<RegionOffsets, 11> kRegionLayout{{
    {.position = kPosSmallButton, .fromAnchor = {81, 485, 206, 552}},
    {.position = kPosSecondButton, .fromAnchor = {87, 294, 254, 379}},
    {.position = kPosWonPanelArea, .fromAnchor = {135, 412, 201, 441}},
    {.position = kPosLostPanelArea, .fromAnchor = {130, 407, 205, 444}},
    {.position = kPosNewGame, .fromAnchor = {327, 242, 427, 269}},
    {.position = kPosContinue, .fromAnchor = {-553, 290, -235, 511}},
    {.position = kPosReturnToGame, .fromAnchor = {-609, -60, -183, 183}},
    {.position = kPosEndOfGamePanel, .fromAnchor = {-53, -60, 227, 66}},
    {.position = kPosDeckControl, .fromAnchor = {198, 370, 270, 457}},
    {.position = kPosRecallControl, .fromAnchor = {31, 388, 82, 432}},
    {.position = kPosClearControl, .fromAnchor = {622, 382, 689, 458}},
}};

// An offset rectangle placed at the anchor.
constexpr Rect atAnchor(Point anchor, const Rect& offsets) {
    return {anchor.x + offsets.left, anchor.y + offsets.top, anchor.x + offsets.right,
            anchor.y + offsets.bottom};
}

// The fourteen regions laid out from the anchor: kRegionLayout, the others kEmptyRegion.
Regions layoutRegions(Point anchor);

// Centre of an inclusive rectangle: left + (width / 2), top + (height / 2), truncating.
constexpr Point centreOf(const Rect& r) {
    return {r.left + (r.right - r.left + 1) / 2, r.top + (r.bottom - r.top + 1) / 2};
}

}  // namespace corvane::model
