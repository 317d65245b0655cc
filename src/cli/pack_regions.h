#pragma once
// Where each template of the reader is cut from a labelled screenshot: its rectangle from
// the screen's anchor (inclusive), and what the label must show for the frame to hold it.
// The rectangles are the ones the built-in templates were cut at from the practice game;
// a control's second rendering may sit a pixel apart from the first.

#include <array>

#include "model/board.h"

namespace corvane::cli {

enum class Shows {
    Screen,       // any frame of the screen kind
    Code,         // ScreenCode position `value` is set
    WonPanel,     // the end-of-game panel, won (value 1) or lost (0)
    BreakButton,  // the break page's button `value` (0 CONTINUE, 1 BACK TO GAME, 2 CONTINUE GAME)
    LowerCard,    // a lower card of kind `value` (and value `cardValue` when not 0); per slot
    UpperCard,    // the same in the upper row
    Hazard,       // a lane with hazard `value`; per lane
    Limit,        // a limited lane; per lane
};

struct TemplateRegion {
    int id;
    int secondId;  // the second rendering's id (0: none)
    model::ScreenKind kind;
    Shows shows;
    int value;
    int cardValue;
    platform::Rect at;        // from the anchor; slot or lane 0
    platform::Rect secondAt;  // the second rendering's
};

using model::ScreenKind;
inline constexpr platform::Rect kSame{0, 0, -1, -1};  // secondAt: the same as `at`

inline constexpr std::array<TemplateRegion, 29> kTemplateRegions{{
    {206, 0, ScreenKind::Menu, Shows::Screen, 0, 0, {-9, -9, 9, 9}, kSame},
    {195, 0, ScreenKind::Start, Shows::Screen, 0, 0, {-9, -9, 9, 9}, kSame},
    {157, 177, ScreenKind::Board, Shows::Screen, 0, 0, {-25, -1, -7, 17}, kSame},
    {988, 0, ScreenKind::Start, Shows::Screen, 0, 0, {764, 9, 786, 31}, kSame},
    {192, 0, ScreenKind::Board, Shows::Code, model::kPosDeckControl, 0, {213, 398, 233, 422}, kSame},
    {193, 194, ScreenKind::Board, Shows::Code, model::kPosRecallControl, 0, {40, 402, 54, 414}, kSame},
    {212, 213, ScreenKind::Board, Shows::Code, model::kPosClearControl, 0, {647, 397, 665, 415}, kSame},
    {178, 0, ScreenKind::Board, Shows::LowerCard, model::kBonusCard, 200, {347, 403, 382, 422}, kSame},
    {184, 0, ScreenKind::Board, Shows::LowerCard, model::kBonusCard, 150, {347, 402, 382, 423}, kSame},
    {202, 0, ScreenKind::Board, Shows::LowerCard, model::kBonusCard, 300, {347, 400, 383, 425}, kSame},
    {179, 0, ScreenKind::Board, Shows::LowerCard, model::kWildCard, 0, {356, 404, 374, 422}, kSame},
    {180, 0, ScreenKind::Board, Shows::LowerCard, model::kLimitLift, 0, {356, 404, 374, 422}, kSame},
    {181, 0, ScreenKind::Board, Shows::LowerCard, model::kRemedy4, 0, {356, 404, 374, 422}, kSame},
    {182, 0, ScreenKind::Board, Shows::LowerCard, model::kRemedy2, 0, {356, 404, 374, 422}, kSame},
    {183, 0, ScreenKind::Board, Shows::LowerCard, model::kRemedy3, 0, {356, 404, 374, 422}, kSame},
    {201, 0, ScreenKind::Board, Shows::UpperCard, model::kBonusCard, 300, {545, 61, 579, 87}, kSame},
    {203, 0, ScreenKind::Board, Shows::UpperCard, model::kWildCard, 0, {553, 65, 571, 83}, kSame},
    {190, 191, ScreenKind::Board, Shows::Hazard, model::kRemedy2, 0, {187, 250, 205, 268}, kSame},
    {188, 189, ScreenKind::Board, Shows::Hazard, model::kRemedy3, 0, {187, 250, 205, 268}, kSame},
    {185, 186, ScreenKind::Board, Shows::Hazard, model::kRemedy4, 0, {187, 250, 205, 268}, kSame},
    {187, 0, ScreenKind::Board, Shows::Limit, 0, 0, {179, 283, 212, 299}, kSame},
    {210,
     211,
     ScreenKind::Menu,
     Shows::Code,
     model::kPosSmallButton,
     0,
     {135, 512, 153, 522},
     {136, 513, 154, 523}},
    {207, 208, ScreenKind::Menu, Shows::Code, model::kPosSecondButton, 0, {162, 330, 178, 342}, kSame},
    {204, 205, ScreenKind::Menu, Shows::WonPanel, 1, 0, {159, 420, 175, 428}, kSame},
    {199, 200, ScreenKind::Menu, Shows::WonPanel, 0, 0, {156, 421, 176, 427}, {156, 422, 176, 428}},
    {196,
     197,
     ScreenKind::Start,
     Shows::Code,
     model::kPosNewGame,
     0,
     {362, 251, 392, 259},
     {363, 251, 393, 259}},
    {987,
     986,
     ScreenKind::Interstitial,
     Shows::BreakButton,
     0,
     0,
     {-444, 332, -360, 339},
     {-445, 332, -361, 339}},
    {989,
     990,
     ScreenKind::Interstitial,
     Shows::BreakButton,
     1,
     0,
     {-445, 63, -364, 71},
     {-445, 63, -363, 71}},
    {991,
     992,
     ScreenKind::Interstitial,
     Shows::BreakButton,
     2,
     0,
     {-366, 63, -289, 71},
     {-371, 63, -289, 70}},
}};

}  // namespace corvane::cli
