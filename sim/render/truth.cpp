/*
 * Builds the reading the screen reader should produce for the practice site's current frame, and
 * lists how a real read differs from it. frameTruth switches on the site's screen to set the
 * screen kind, anchor and code bits. On the board it also fills the lower cards, upper cards and
 * lanes from the layout functions, shifting every page point by the origin into window
 * coordinates. lowerCardAsRead and upperCardAsRead decide what the reader can recognise of one
 * card. differencesFromTruth appends one clause ending in ';' per mismatching part, so an empty
 * string means the read agreed.
 */
#include "sim/render/truth.h"

#include <algorithm>
#include <sstream>

#include "model/board_text.h"
#include "sim/render/layout.h"

namespace corvane::sim::render {

using game::CardType;
using game::Screen;
using model::ScreenKind;
using platform::Point;
using platform::Rect;

namespace {

// Moves a page point into the window; for example (10, 20) with origin (8, 90) becomes (18, 110).
Point toWindow(Point p, Point origin) {
    return {p.x + origin.x, p.y + origin.y};
}
// All four edges move by the same amount, so an inclusive rectangle keeps its size.
Rect toWindow(const Rect& r, Point origin) {
    return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

}  // namespace

// An empty slot returns a default-constructed mainType with no value or kind set here.
model::mainType lowerCardAsRead(const std::optional<game::Card>& card) {
    model::mainType m;
    if (!card)
        return m;
    switch (card->type) {
        case CardType::Number:
            m.value = card->value;
            break;
        case CardType::Bonus:  // the large digits' template decides
            m.value = card->value;
            // A bonus keeps its value and also gets the bonus kind, so a comparison checks both.
            m.kind = model::kBonusCard;
            break;
        case CardType::Remedy:
        case CardType::Lift:
        case CardType::Wild:
            // These cards carry no value in the result; only their kind is read.
            m.kind = card->kind();
            break;
        // Any other card type reads like an empty slot.
        default:
            break;
    }
    return m;
}

// This is stricter than the lower row: only number cards, a bonus of exactly 300 and wild cards
// are recognised. A bonus of any other value falls through and reads like an empty slot.
model::mainType upperCardAsRead(const std::optional<game::Card>& card) {
    model::mainType m;
    if (!card)
        return m;
    if (card->type == CardType::Number) {
        m.value = card->value;
    } else if (card->type == CardType::Bonus && card->value == 300) {
        m.value = 300;
        m.kind = model::kBonusCard;
    } else if (card->type == CardType::Wild) {
        m.kind = model::kWildCard;
    }
    // Silver bonus digits, remedies and lifts have no template in the upper row.
    return m;
}

FrameTruth frameTruth(const game::Site& site, Point origin, int viewWidth) {
    FrameTruth t;
    t.rendering = game::themeLetter(site.theme());
    const Point house = houseIcon(viewWidth);
    // The marker is the house icon's centre: its top-left corner plus half of kHouseSize on each
    // axis, then moved into the window.
    const Point marker = toWindow(offset(house, kHouseSize / 2, kHouseSize / 2), origin);
    // pageMarker stays empty on the break page, although that page's anchor below still uses the
    // same point.
    if (site.screen() != Screen::Break)
        t.pageMarker = marker;

    switch (site.screen()) {
        case Screen::Loading:
            t.screenKind = ScreenKind::PageOnly;
            t.anchor = marker;
            break;
        case Screen::Break:
            t.screenKind = ScreenKind::Interstitial;
            t.anchor = marker;
            // Continue sets the continue bit, and both other buttons set return-to-game;
            // breakButton records which of the three was shown.
            t.code.set(site.breakButton() == game::BreakButton::Continue ? model::kPosContinue
                                                                         : model::kPosReturnToGame);
            t.breakButton = static_cast<int>(site.breakButton());
            break;
        case Screen::Start:
            t.screenKind = ScreenKind::Start;
            t.anchor = toWindow(kStartAnchor, origin);
            t.code.set(model::kPosNewGame);
            break;
        case Screen::Tally:
        case Screen::Prize:
        case Screen::Results:
        case Screen::MainMenu:
            // These four screens share the menu anchor and differ only in the code bit or extra
            // data set below. The prize pick sets no code bit.
            t.screenKind = ScreenKind::Menu;
            t.anchor = toWindow(kMenuAnchor, origin);
            if (site.screen() == Screen::Tally)
                t.code.set(model::kPosSmallButton);
            if (site.screen() == Screen::MainMenu)
                t.code.set(model::kPosSecondButton);
            if (site.screen() == Screen::Results) {
                t.code.set(model::kPosEndOfGamePanel);
                t.wonPanel = site.game()->won();
            }
            if (site.screen() == Screen::Prize) {
                // The picked card gets no marker. The others are pushed in index order, each
                // rectangle together with its centre.
                for (int i = 0; i < game::Site::kPrizeCards; ++i) {
                    if (site.pickedPrize() == i)
                        continue;
                    const Rect r = toWindow(prizeMarkerRect(i), origin);
                    t.markerRects.push_back(r);
                    t.candidatePoints.push_back(model::centreOf(r));
                }
            }
            break;
        case Screen::Board: {
            const game::Game& g = *site.game();
            t.screenKind = ScreenKind::Board;
            t.anchor = toWindow(kBoardAnchor, origin);
            t.code.set(model::kPosDeckControl, g.deckControlShown());
            t.code.set(model::kPosRecallControl, g.recallControlShown());
            t.code.set(model::kPosClearControl, g.clearControlShown());
            // k = 0 is the current card, hidden while a recall is pending, and k = 1 is the second
            // card. Both slots are always pushed, so lowerCards holds exactly two entries on the
            // board.
            for (int k = 0; k < 2; ++k) {
                const std::optional<game::Card> shown =
                    k == 0 ? (g.recallPending() ? std::nullopt : g.current()) : g.second();
                model::mainType m = lowerCardAsRead(shown);
                const Point p = model::centreOf(toWindow(lowerSlot(k), origin));
                m.x = p.x;
                m.y = p.y;
                t.lowerCards.push_back(m);
            }
            // Screen indices are walked downward to give the reader's order; with kUpper = 3 the
            // list holds indices 2, 1, 0.
            for (int screenIndex = game::Game::kUpper - 1; screenIndex >= 0; --screenIndex) {
                model::mainType m = upperCardAsRead(g.upper()[static_cast<std::size_t>(screenIndex)]);
                const Point p = model::centreOf(toWindow(upperValueRect(screenIndex), origin));
                m.x = p.x;
                m.y = p.y;
                t.upperCards.push_back(m);
            }
            // One Lane per lane in index order, placed at the centre of its card area, with
            // limited stored as 0 or 1.
            for (int i = 0; i < game::Game::kLanes; ++i) {
                const auto& lane = g.lanes()[static_cast<std::size_t>(i)];
                model::Lane l;
                const Point p = model::centreOf(toWindow(laneCardArea(i), origin));
                l.x = p.x;
                l.y = p.y;
                l.total = lane.total;
                l.target = lane.target;
                l.hazard = lane.hazard;
                l.limited = lane.limited ? 1 : 0;
                t.lanes.push_back(l);
            }
            break;
        }
    }
    return t;
}

namespace {
// Only position, value and kind take part in this comparison.
bool sameCard(const model::mainType& a, const model::mainType& b) {
    return a.x == b.x && a.y == b.y && a.value == b.value && a.kind == b.kind;
}
}  // namespace

std::string differencesFromTruth(const FrameRead& read, const FrameTruth& truth) {
    using model::cardText;
    using model::laneText;
    using model::listText;
    using model::screenKindName;
    std::ostringstream d;
    if (read.kind != truth.screenKind)
        d << " kind " << screenKindName(read.kind) << " != " << screenKindName(truth.screenKind) << ";";
    if (read.code != truth.code)
        d << " code " << read.code.text() << " != " << truth.code.text() << ";";
    auto cards = [&](const char* name, const std::vector<model::mainType>& got,
                     const std::vector<model::mainType>& want) {
        // The sizes are checked first because the three-iterator std::equal reads `want` only as
        // far as the length of `got`.
        if (got.size() != want.size() || !std::equal(got.begin(), got.end(), want.begin(), sameCard))
            d << " " << name << " " << listText(got, cardText) << " != " << listText(want, cardText) << ";";
    };
    cards("lower", read.lowerCards, truth.lowerCards);
    cards("upper", read.upperCards, truth.upperCards);
    if (read.lanes != truth.lanes)
        d << " lanes " << listText(read.lanes, laneText) << " != " << listText(truth.lanes, laneText) << ";";
    // Marker points are compared in full, but only their counts are printed.
    if (read.candidatePoints != truth.candidatePoints)
        d << " markers " << read.candidatePoints.size() << " != " << truth.candidatePoints.size() << ";";
    return d.str();
}

}  // namespace corvane::sim::render
