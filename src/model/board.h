#pragma once
// The board model as the reader reports it and the engine consumes it: screen kinds,
// card and lane records, and the region layout measured from the game anchor.
// All points and rectangles are window coordinates (relative to the top-left corner of the
// browser window's outer rectangle); rectangles are inclusive.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace corvane::model {

using platform::Point;
using platform::Rect;

// Which screen the last successful location pass recognised. No other value is stored.
enum class ScreenKind : int { None = 0, Menu = 2, Start = 4, Board = 5, PageOnly = 7, Interstitial = 8 };

// A card as read from the board.
struct mainType {
    std::int32_t x = -1;  // point to click to play the card
    std::int32_t y = -1;
    std::int32_t value = 0;  // number on the card, 0 = none read
    std::int32_t kind = 0;   // 0 number, 1 bonus, 2..4 remedy, 5 limit lift, 6 wild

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
    std::int32_t total = 0;     // running total shown above the lane
    std::int32_t target = 0;    // target shown at the lane's lower left
    std::int32_t hazard = 0;    // 0 none, or 2, 3, 4
    std::int32_t reserved = 0;  // never written by the reader
    std::uint8_t limited = 0;   // 1 when the limit marker is shown

    Point point() const { return {x, y}; }
    friend bool operator==(const Lane&, const Lane&) = default;
};

inline constexpr int kRegionCount = 14;
using Regions = std::array<Rect, kRegionCount>;

// The fourteen regions laid out from the anchor (ax, ay): region i belongs to ScreenCode
// position i. Regions 0, 12 and 13 are the empty rectangle (0, 10, 0, 10).
Regions layoutRegions(Point anchor);

// Centre of an inclusive rectangle: left + (width / 2), top + (height / 2), truncating.
constexpr Point centreOf(const Rect& r) {
    return {r.left + (r.right - r.left + 1) / 2, r.top + (r.bottom - r.top + 1) / 2};
}

}  // namespace corvane::model
