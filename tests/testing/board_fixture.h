#pragma once
// Small builders for the engine's tests: boards with distinct points per slot, so that an
// answer names exactly one lane, card or control.

#include <array>
#include <initializer_list>

#include "engine/move_search.h"
#include "model/board_state.h"
#include "model/screen_code.h"

namespace corvane::testing {

using engine::Snapshot;
using model::Lane;
using model::mainType;
using platform::Point;

struct LaneSpec {
    int total = 0;
    int target = 1000;
    int hazard = 0;
    bool limited = false;
};

struct CardSpec {
    int value = 0;
    int kind = 0;
};

inline constexpr std::array<Point, 3> kLanePoints = {{{101, 301}, {272, 301}, {467, 301}}};
inline constexpr std::array<Point, 2> kLowerPoints = {{{150, 500}, {280, 500}}};
inline constexpr std::array<Point, 3> kUpperPoints = {{{600, 120}, {405, 120}, {234, 120}}};
inline constexpr Point kPosition10{56, 410};
inline constexpr Point kPosition11{655, 420};

inline Lane makeLane(int index, const LaneSpec& s) {
    const Point p = kLanePoints[static_cast<std::size_t>(index)];
    return Lane{p.x, p.y, s.total, s.target, s.hazard, 0, static_cast<std::uint8_t>(s.limited ? 1 : 0)};
}

inline mainType makeCard(Point p, const CardSpec& s) {
    return mainType{p.x, p.y, s.value, s.kind};
}

// A code with 'X' at the given positions.
inline model::ScreenCode codeWith(std::initializer_list<int> marks) {
    model::ScreenCode code = model::ScreenCode::blank();
    for (int pos : marks) code.set(pos);
    return code;
}

// Fills the reader's lists of `board` as one Board read would.
inline void fillBoard(model::BoardState& board, const std::array<LaneSpec, 3>& lanes, CardSpec a0,
                      CardSpec a1 = {}, const std::array<CardSpec, 3>& upper = {}) {
    board.lanes.clear();
    for (int i = 0; i < 3; ++i) board.lanes.push_back(makeLane(i, lanes[static_cast<std::size_t>(i)]));
    board.lowerCards = {makeCard(kLowerPoints[0], a0), makeCard(kLowerPoints[1], a1)};
    board.upperCards.clear();
    for (std::size_t i = 0; i < 3; ++i) board.upperCards.push_back(makeCard(kUpperPoints[i], upper[i]));
}

inline Snapshot snapshotOf(const model::BoardState& board, model::ScreenCode code) {
    return Snapshot{std::move(code), board.lowerCards, board.lanes, board.upperCards};
}

}  // namespace corvane::testing
