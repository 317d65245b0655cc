#pragma once
// FrameTruth: what the screen reader should report for the frame the practice site shows,
// in window coordinates. Integration tests, `corvane simulate` and the template cutter
// compare every read with it (differencesFromTruth). It assumes the page is shown at 100 %
// zoom with its top-left corner at `pageOrigin` (window coordinates;
// platform::chromium::kPageOrigin in a normal Chromium window).

#include <optional>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/screen_code.h"
#include "platform/types.h"
#include "sim/game/site.h"

namespace corvane::sim::render {

struct FrameTruth {
    model::ScreenKind screenKind = model::ScreenKind::None;
    model::ScreenCode code = model::ScreenCode::blank();
    // Where the locator anchors this screen (window coordinates). On the break page this is
    // where the house icon was last shown: its place on this same page.
    platform::Point anchor{0, 0};
    // The page marker's match point when the house icon is visible.
    std::optional<platform::Point> pageMarker;
    // Board: the cards and lanes as the reader sees them (empty on other screens). Upper
    // cards are in the reader's order, right to left on screen; a card the reader cannot
    // recognise there is value 0, kind 0.
    std::vector<model::mainType> lowerCards;
    std::vector<model::mainType> upperCards;
    std::vector<model::Lane> lanes;
    // Prize pick: the markers' rectangles (inclusive) and their centres, in the order the
    // blob search meets them (top to bottom, then left to right).
    std::vector<platform::Rect> markerRects;
    std::vector<platform::Point> candidatePoints;
    // Results: the won variant of the end-of-game panel is shown.
    bool wonPanel = false;
    // The artwork: 'A', 'B' (the second rendering of each two-template control), 'C' or 'D'
    // (the themes only a pack cut from their own frames reads; each has one rendering).
    char rendering = 'A';
    // Break page: 0 CONTINUE, 1 BACK TO GAME, 2 CONTINUE GAME.
    int breakButton = 0;
};

FrameTruth frameTruth(const game::Site& site, platform::Point pageOrigin, int viewWidth);

// What the reader makes of one card in a lower or an upper slot.
model::mainType lowerCardAsRead(const std::optional<game::Card>& card);
model::mainType upperCardAsRead(const std::optional<game::Card>& card);

// One read of a frame, as it is compared with the frame's truth.
struct FrameRead {
    model::ScreenKind kind;
    const model::ScreenCode& code;
    const std::vector<model::mainType>& lowerCards;
    const std::vector<model::mainType>& upperCards;
    const std::vector<model::Lane>& lanes;
    const std::vector<platform::Point>& candidatePoints;
};
// What differs between a read and the truth of its frame (screen kind, code, cards, lanes,
// markers), as " kind Board != Menu; code ... != ...;"; empty when nothing does.
std::string differencesFromTruth(const FrameRead& read, const FrameTruth& truth);

}  // namespace corvane::sim::render
