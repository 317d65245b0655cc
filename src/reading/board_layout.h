#pragma once
// Where the reader looks, as offsets from the game anchor: the card slots and their value
// rectangles, the lanes, the board picture and the marker area, and the detectors with their
// templates, tolerances and the regions they re-centre after a hit. The regions themselves
// (model::kRegionLayout) and the ScreenCode positions (model/screen_code.h) belong to the
// model, since the locator lays them out. All rectangles are inclusive.
//
// The practice game draws the same things where sim/render/layout.h says;
// tests/sim_render/layout_test.cpp holds the two tables together.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "model/board.h"
#include "model/screen_code.h"
#include "platform/types.h"

namespace corvane::reading::layout {

using model::atAnchor;
using model::kRegionLayout;
using platform::Colour;
using platform::Rect;

// Template ids tried in order; the first that matches decides.
class TemplateList {
  public:
    constexpr TemplateList(std::initializer_list<int> ids) {
        for (int id : ids) ids_[count_++] = id;
    }
    constexpr const int* begin() const { return ids_.data(); }
    constexpr const int* end() const { return ids_.data() + count_; }
    constexpr std::size_t size() const { return count_; }

  private:
    std::array<int, 4> ids_{};
    std::size_t count_ = 0;
};

// A detector: the templates that show a control, searched in one region with a per-channel
// tolerance and a share of pixels (percent) allowed to differ. A hit sets ScreenCode
// position `position`.
struct Detector {
    int position;
    int area;  // the region searched
    TemplateList templates;
    std::int32_t tolerance;
    std::int32_t percent;
};

// The rectangle a detector's region becomes around a hit: the match centre extended by
// `left` and `right` pixels across and `vertical` pixels up and down.
struct Reach {
    int left;
    int right;
    int vertical;
};
constexpr Rect around(platform::Point match, const Reach& r) {
    return {match.x - r.left, match.y - r.vertical, match.x + r.right, match.y + r.vertical};
}

// --- Menu screen
inline constexpr Detector kSmallButton{.position = model::kPosSmallButton,
                                       .area = model::kPosSmallButton,
                                       .templates = {210, 211},
                                       .tolerance = 55,
                                       .percent = 20};
inline constexpr Reach kSmallButtonReach{.left = 34, .right = 34, .vertical = 18};
inline constexpr Detector kSecondButton{.position = model::kPosSecondButton,
                                        .area = model::kPosSecondButton,
                                        .templates = {207, 208},
                                        .tolerance = 55,
                                        .percent = 20};
inline constexpr Reach kSecondButtonReach{.left = 29, .right = 29, .vertical = 21};
// The end-of-game panel: the won variant searched in region 3, else the lost one in region 4
// (region 8 becomes a copy of the area searched).
inline constexpr Detector kPanelWon{.position = model::kPosEndOfGamePanel,
                                    .area = model::kPosEndOfGamePanel,
                                    .templates = {204, 205},
                                    .tolerance = 55,
                                    .percent = 10};
inline constexpr Detector kPanelLost{.position = model::kPosEndOfGamePanel,
                                     .area = model::kPosEndOfGamePanel,
                                     .templates = {199, 200},
                                     .tolerance = 65,
                                     .percent = 20};

// --- Start screen
inline constexpr Detector kNewGame{.position = model::kPosNewGame,
                                   .area = model::kPosNewGame,
                                   .templates = {196, 197},
                                   .tolerance = 55,
                                   .percent = 20};

// --- Interstitial page
inline constexpr Detector kContinue{.position = model::kPosContinue,
                                    .area = model::kPosContinue,
                                    .templates = {987, 986},
                                    .tolerance = 55,
                                    .percent = 20};
inline constexpr Reach kContinueReach{.left = 70, .right = 70, .vertical = 15};
// Two labels: "continue game" (its end, 991 and 992) and "back to game" (989 and 990).
inline constexpr Detector kReturnToGame{.position = model::kPosReturnToGame,
                                        .area = model::kPosReturnToGame,
                                        .templates = {991, 992, 989, 990},
                                        .tolerance = 55,
                                        .percent = 20};
inline constexpr Reach kContinueGameReach{.left = 90, .right = 50, .vertical = 15};  // after 991, 992
inline constexpr Reach kBackToGameReach{.left = 70, .right = 70, .vertical = 15};    // after 989, 990
constexpr bool isContinueGameLabel(int templateId) {
    return templateId == 991 || templateId == 992;
}

// --- Board screen: the three controls, searched in this order.
inline constexpr Detector kClearControl{.position = model::kPosClearControl,
                                        .area = model::kPosClearControl,
                                        .templates = {212, 213},
                                        .tolerance = 55,
                                        .percent = 20};
inline constexpr Detector kRecallControl{.position = model::kPosRecallControl,
                                         .area = model::kPosRecallControl,
                                         .templates = {193, 194},
                                         .tolerance = 35,
                                         .percent = 15};
inline constexpr Detector kDeckControl{.position = model::kPosDeckControl,
                                       .area = model::kPosDeckControl,
                                       .templates = {192},
                                       .tolerance = 55,
                                       .percent = 20};

// The picture of the board the hint display shows.
inline constexpr Rect kBoardImage{1, 13, 742, 457};

// Cards: slots (the click point is a lower slot's centre, an upper card's value centre) and
// the rectangles their values are read from, for slot dx = 0. Every card and lane template
// is searched with the same tolerance and share.
inline constexpr std::int32_t kCardTolerance = 55;
inline constexpr std::int32_t kCardPercent = 15;

// Lower cards: the current card, then the second card 130 px to its right.
inline constexpr std::array<int, 2> kLowerDx{0, 130};
inline constexpr Rect kLowerSlot{329, 369, 400, 456};
inline constexpr Rect kLowerValue{334, 399, 397, 426};

// What a card template in a slot says: a bonus card's value (0: keep the value read) and the
// card's kind.
struct CardTemplate {
    int templateId;
    std::int32_t value;
    std::int32_t kind;
};
// Lower slots, tried in this order.
inline constexpr std::array<CardTemplate, 8> kLowerCardTemplates{{
    {.templateId = 178, .value = 200, .kind = model::kBonusCard},
    {.templateId = 184, .value = 150, .kind = model::kBonusCard},
    {.templateId = 202, .value = 300, .kind = model::kBonusCard},
    {.templateId = 179, .value = 0, .kind = model::kWildCard},
    {.templateId = 180, .value = 0, .kind = model::kLimitLift},
    {.templateId = 181, .value = 0, .kind = model::kRemedy4},
    {.templateId = 182, .value = 0, .kind = model::kRemedy2},
    {.templateId = 183, .value = 0, .kind = model::kRemedy3},
}};

// Upper cards, in the reader's order: the rightmost first.
inline constexpr std::array<int, 3> kUpperDx{0, -195, -366};
inline constexpr Rect kUpperSlot{526, 30, 596, 116};
inline constexpr Rect kUpperValue{529, 60, 594, 85};
inline constexpr std::array<CardTemplate, 2> kUpperCardTemplates{{
    {.templateId = 201, .value = 300, .kind = model::kBonusCard},
    {.templateId = 203, .value = 0, .kind = model::kWildCard},
}};

// Lanes, left to right: the card area (the click point is its centre; hazards and the limit
// marker are searched in it), the total above it and the target at its lower left.
inline constexpr std::array<int, 3> kLaneDx{0, 171, 366};
inline constexpr Rect kLaneCardArea{160, 218, 230, 305};
inline constexpr Rect kLaneTotal{147, 193, 240, 215};
inline constexpr Rect kLaneTarget{96, 270, 160, 284};
struct HazardTemplates {
    TemplateList templates;
    std::int32_t hazard;
};
inline constexpr std::array<HazardTemplates, 3> kHazardTemplates{{
    {.templates = {186, 185}, .hazard = model::kRemedy4},
    {.templates = {191, 190}, .hazard = model::kRemedy2},
    {.templates = {189, 188}, .hazard = model::kRemedy3},
}};
inline constexpr int kLimitMarkerTemplate = 187;

// A rectangle of slot or lane `dx` placed at the anchor.
constexpr Rect slotAt(platform::Point anchor, int dx, const Rect& offsets) {
    return atAnchor({anchor.x + dx, anchor.y}, offsets);
}

// --- Menu markers: small blobs of one colour, found in one area.
struct MarkerSearch {
    Rect area;  // from the anchor
    Colour colour;
    std::int32_t maskTolerance;
    std::int32_t minSize;  // width and height, right - left and bottom - top
    std::int32_t maxSize;
    std::int32_t limit;  // the search stops once more blobs than this are listed
};
inline constexpr MarkerSearch kMarkers{.area = {-179, 82, 495, 252},
                                       .colour = 0x80836A,
                                       .maskTolerance = 25,
                                       .minSize = 3,
                                       .maxSize = 8,
                                       .limit = 30};

}  // namespace corvane::reading::layout
