/*
 * Reads each pass of the game window into a ScreenCode and the shared BoardState, and plays action
 * codes back as clicks. read first locates the game, in a new capture or the one already held. It
 * then chooses its work by the BoardState's screenKind: controls, cards and lanes on the board,
 * buttons and markers on the menu, exit buttons on an interstitial. Last, it snapshots each region
 * whose bit is set. Templates are searched through searchTemplates under a scoped capture
 * tolerance, and numbers are read through the one TextRecog. Regions live in the locator and are
 * moved here around the controls that were found, so the clicks in playActions land on them.
 */
#include "reading/game_screen.h"

#include "imaging/search.h"
#include "input/mouse.h"
#include "reading/board_layout.h"
#include "reading/number_reader.h"

namespace corvane::reading {

using layout::around;
using layout::slotAt;
using model::ScreenCode;
using model::ScreenKind;
using platform::WindowId;

namespace {

// The pause after a click on the recall control (or on the move that repeats its point).
constexpr std::uint32_t kLongPauseMs = 1500;

}  // namespace

// locator_ is built on the same platform, run state, board and capture, so the anchor and regions
// it finds belong to the capture every read here searches.
GameScreen::GameScreen(const platform::Platform& platform, model::RunState& run, model::BoardState& board,
                       imaging::CaptureContext& capture)
    : platform_(platform),
      run_(run),
      board_(board),
      capture_(capture),
      locator_(platform, run, board, capture) {}

// Tries the templates in list order and returns the first match, so earlier templates win.
// matchedId is written only on a match. The tolerance lasts only as long as this call.
std::optional<Point> GameScreen::searchTemplates(const Rect& r, const layout::TemplateList& ids,
                                                 std::int32_t tolerance, std::int32_t percent,
                                                 int* matchedId) {
    imaging::ScopedTolerance scoped(capture_, tolerance);
    for (int id : ids) {
        auto match = imaging::findResourceImageLoose(capture_, locator_.gameWindow(), id, r.left, r.top,
                                                     r.right, r.bottom, percent);
        if (match) {
            if (matchedId)
                *matchedId = id;
            return match;
        }
    }
    return std::nullopt;
}

// Writes the bit at d.position whether or not the template matched, so it is true or false after
// this call.
std::optional<Point> GameScreen::detect(const layout::Detector& d, ScreenCode& code) {
    auto match = searchTemplates(locator_.regions()[static_cast<std::size_t>(d.area)], d.templates,
                                 d.tolerance, d.percent);
    code.set(d.position, match.has_value());
    return match;
}

std::int32_t GameScreen::readNumber(const Rect& r, NumberKind kind) {
    return reading::readNumber(recog_, locator_.gameWindow(), locator_.anchor(), r, kind);
}

ScreenCode GameScreen::read(bool takeCapture) {
    // With no game located, the pass is blank and lastScreenCode_ keeps its old value.
    if (!(takeCapture ? locator_.locateGame() : locator_.locateInCurrentCapture()))
        return ScreenCode::blank();
    if (!lastScreenCode_)
        lastScreenCode_ = ScreenCode::blank();
    // While the primary button is down, nothing is read and BoardState is left as it was. The
    // previous pass's code is returned, or a blank one on the first located pass.
    if (input::primaryButtonDown(platform_.input))
        return *lastScreenCode_;
    ScreenCode code = ScreenCode::blank();
    const ScreenKind kind = board_.screenKind;
    const Point a = locator_.anchor();
    auto& regions = locator_.regions();

    // The clear and recall controls keep their points. position10Point is the recall control's
    // point, and playActions compares the best move with it to decide on the long pause.
    if (kind == ScreenKind::Board) {
        if (auto m = detect(layout::kClearControl, code))
            board_.position11Point.store(*m);
        if (auto m = detect(layout::kRecallControl, code))
            board_.position10Point.store(*m);
        detect(layout::kDeckControl, code);
        // buildLowerCards also empties upperCards, so it must run before buildUpperCards.
        buildLowerCards();
        buildUpperCards();
        buildLanes();
        captureBoardImage(model::atAnchor(a, layout::kBoardImage));
    } else {
        // On leaving the board, the best move is reset only while lowerCards still holds the last
        // board's cards, so this happens once per exit.
        if (!board_.lowerCards.empty())
            run_.resetBestMove();
        board_.lowerCards.clear();
        board_.lanes.clear();
        board_.upperCards.clear();
        board_.cardHistory.clear();
    }

    if (kind == ScreenKind::Interstitial) {
        constexpr auto kContinue = static_cast<std::size_t>(model::kPosContinue);
        constexpr auto kReturn = static_cast<std::size_t>(model::kPosReturnToGame);
        // A moved Continue region has its snapshot emptied, so takeSnapshots captures it again at
        // its new place.
        if (auto m = detect(layout::kContinue, code)) {
            board_.regionSnapshots[kContinue] = {};
            regions[kContinue] = around(*m, layout::kContinueReach);
        }
        int id = 0;
        const layout::Detector& back = layout::kReturnToGame;
        // This is searched directly, not through detect, to learn which template matched: the
        // continue-game label and the back-to-game label get different reaches. Its bit is set
        // only on a match.
        if (auto m = searchTemplates(regions[static_cast<std::size_t>(back.area)], back.templates,
                                     back.tolerance, back.percent, &id)) {
            code.set(back.position);
            board_.regionSnapshots[kReturn] = {};
            regions[kReturn] = around(
                *m, layout::isContinueGameLabel(id) ? layout::kContinueGameReach : layout::kBackToGameReach);
        }
    }

    if (kind == ScreenKind::Menu) {
        readMenu(code);
        board_.candidatePoints.clear();
        findMarkers();
    } else {
        board_.candidatePoints.clear();
    }

    if (kind == ScreenKind::Start)
        detect(layout::kNewGame, code);

    // Snapshots come last, after the regions have moved, so each region is captured where this
    // pass found it.
    takeSnapshots(code);
    lastScreenCode_ = code;
    return code;
}

// The won panel's area is copied into region kPanel first. When the won panel is not found, the
// lost panel's area replaces it, and it stays even if no lost panel matches. gameWonSeen is set
// here, never cleared.
void GameScreen::readMenu(ScreenCode& code) {
    auto& regions = locator_.regions();
    constexpr auto kSmall = static_cast<std::size_t>(model::kPosSmallButton);
    constexpr auto kSecond = static_cast<std::size_t>(model::kPosSecondButton);
    constexpr auto kPanel = static_cast<std::size_t>(model::kPosEndOfGamePanel);
    if (auto m = detect(layout::kSmallButton, code))
        regions[kSmall] = around(*m, layout::kSmallButtonReach);
    if (auto m = detect(layout::kSecondButton, code))
        regions[kSecond] = around(*m, layout::kSecondButtonReach);
    // The end-of-game panel: the won variant in region 3, else the lost one in region 4.
    regions[kPanel] = regions[model::kPosWonPanelArea];
    if (detect(layout::kPanelWon, code)) {
        board_.gameWonSeen = true;
    } else {
        regions[kPanel] = regions[model::kPosLostPanelArea];
        detect(layout::kPanelLost, code);
    }
}

// One card per kLowerDx offset. Its value comes from the number area, and the first matching
// template sets the card's kind. That template overrides the value only when its own value is
// nonzero. The card's point is the centre of its slot.
void GameScreen::buildLowerCards() {
    const Point a = locator_.anchor();
    board_.lowerCards.clear();
    board_.upperCards.clear();
    for (int dx : layout::kLowerDx) {
        const Rect slot = slotAt(a, dx, layout::kLowerSlot);
        const Rect value = slotAt(a, dx, layout::kLowerValue);
        model::mainType card;
        card.value = readNumber(value, NumberKind::CardValue);
        const Point c = model::centreOf(slot);
        card.x = c.x;
        card.y = c.y;
        // The tolerance guard lasts for one slot's template loop, so the next slot's number is
        // read without it.
        imaging::ScopedTolerance scoped(capture_, layout::kCardTolerance);
        for (const layout::CardTemplate& t : layout::kLowerCardTemplates) {
            if (imaging::findResourceImageLoose(capture_, locator_.gameWindow(), t.templateId, slot.left,
                                                slot.top, slot.right, slot.bottom, layout::kCardPercent)) {
                if (t.value != 0)
                    card.value = t.value;
                card.kind = t.kind;
                break;
            }
        }
        board_.lowerCards.push_back(card);
    }
    if (!board_.lowerCards.empty())
        board_.cardHistory.noteCurrentCard(board_.lowerCards.front());
}

void GameScreen::buildUpperCards() {
    const Point a = locator_.anchor();
    board_.upperCards.clear();
    for (int dx : layout::kUpperDx) {
        const Rect slot = slotAt(a, dx, layout::kUpperSlot);
        const Rect value = slotAt(a, dx, layout::kUpperValue);
        model::mainType card;
        card.value = readNumber(value, NumberKind::CardValue);
        // Unlike the lower cards, the point here is the centre of the value rectangle, not of the
        // slot.
        const Point c = model::centreOf(value);
        card.x = c.x;
        card.y = c.y;
        for (const layout::CardTemplate& t : layout::kUpperCardTemplates) {
            if (searchTemplates(slot, {t.templateId}, layout::kCardTolerance, layout::kCardPercent)) {
                if (t.value != 0)
                    card.value = t.value;
                card.kind = t.kind;
                break;
            }
        }
        board_.upperCards.push_back(card);
    }
}

// Each lane takes its total and target, the first hazard group that matches in its card area, and
// limited = 1 when the limit marker is there.
void GameScreen::buildLanes() {
    const Point a = locator_.anchor();
    board_.lanes.clear();
    for (int dx : layout::kLaneDx) {
        const Rect area = slotAt(a, dx, layout::kLaneCardArea);
        const Rect total = slotAt(a, dx, layout::kLaneTotal);
        const Rect target = slotAt(a, dx, layout::kLaneTarget);
        model::Lane lane;
        lane.total = readNumber(total, NumberKind::LaneTotal);
        lane.target = readNumber(target, NumberKind::LaneTarget);
        const Point c = model::centreOf(area);
        lane.x = c.x;
        lane.y = c.y;
        for (const layout::HazardTemplates& h : layout::kHazardTemplates) {
            if (searchTemplates(area, h.templates, layout::kCardTolerance, layout::kCardPercent)) {
                lane.hazard = h.hazard;
                break;
            }
        }
        if (searchTemplates(area, {layout::kLimitMarkerTemplate}, layout::kCardTolerance,
                            layout::kCardPercent))
            lane.limited = 1;
        board_.lanes.push_back(lane);
    }
}

// Masks the captured marker area to the marker colour and collects up to s.limit blobs whose sides
// lie between minSize and maxSize.
void GameScreen::findMarkers() {
    const Point a = locator_.anchor();
    const layout::MarkerSearch& s = layout::kMarkers;
    const Rect m = model::atAnchor(a, s.area);
    platform::Image area =
        imaging::captureArea(capture_, locator_.gameWindow(), m.left, m.top, m.right, m.bottom);
    imaging::makeColourMaskInPlace(area, s.colour, 0x000000, s.maskTolerance);
    std::vector<imaging::BlobRect> blobs;
    imaging::findColourBlobs(area, s.colour, s.minSize, s.minSize, s.maxSize, s.maxSize, blobs, s.limit,
                             false);
    for (const auto& b : blobs) {
        // Blob rectangles are relative to the captured area, so they are shifted by its top-left:
        // a blob at (4,6)-(10,12) in an area starting at (200,300) becomes (204,306)-(210,312).
        const Rect shifted{b.left + m.left, b.top + m.top, b.right + m.left, b.bottom + m.top};
        board_.candidatePoints.push_back(model::centreOf(shifted));
    }
    if (!board_.candidatePoints.empty())
        captureBoardImage(m);
}

void GameScreen::captureBoardImage(const Rect& r) {
    board_.boardImageRect = r;
    imaging::captureAreaInto(capture_, locator_.gameWindow(), r.left, r.top, r.right, r.bottom,
                             board_.boardImage);
}

// A region is captured once, on the first pass that sets its bit. The snapshot is kept until it is
// emptied, as read does for moved regions.
void GameScreen::takeSnapshots(const ScreenCode& code) {
    const auto& regions = locator_.regions();
    for (int i = 0; i < model::kRegionCount; ++i) {
        auto& snapshot = board_.regionSnapshots[static_cast<std::size_t>(i)];
        if (code.has(i) && snapshot.empty()) {
            const Rect& r = regions[static_cast<std::size_t>(i)];
            snapshot =
                imaging::captureArea(capture_, locator_.gameWindow(), r.left, r.top, r.right, r.bottom);
        }
    }
}

// A click that another window covers counts as withheld. The covering window's title is kept, or
// emptied when the cover names no window.
void GameScreen::click(const Rect& r) {
    input::ClickCover cover;
    input::clickInRect(platform_, locator_.gameWindow(), r, platform::Button::Left, true, false,
                       input::kClickRestoreDelayMs, input::kClickSettleDelayMs, input::kClickHoldMs, &cover);
    if (cover.covered) {
        ++withheldClicks_;
        coveringTitle_ = cover.by != platform::kNoWindow ? platform_.windows.title(cover.by) : std::string();
    }
}

model::GameReader::Notices GameScreen::notices() const {
    Notices n;
    n.withheldClicks = withheldClicks_;
    n.coveringTitle = coveringTitle_;
    n.browserBehind = locator_.browserBehind();
    n.browserScalePercent = locator_.browserScalePercent();
    n.chromiumOnWayland = locator_.chromiumOnWayland();
    return n;
}

// Always returns true. Before each action it stops if auto-play is off, if the game is not in
// front, or if the code is the end-of-game panel with neither AlwaysPlayAgain nor a pending play
// hint. A change partway through the list halts the rest.
bool GameScreen::playActions(const model::ActionList& codes) {
    if (!locator_.isGameAreaKnown() || input::primaryButtonDown(platform_.input) || codes.empty())
        return true;
    const auto& ws = platform_.windows;
    const WindowId w = locator_.gameWindow();
    auto inWindow = [&](std::int32_t x, std::int32_t y) { return input::pointInWindow(ws, w, x, y); };
    bool pause = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (!run_.autoPlayOn)
            return true;
        if (code == model::kPosEndOfGamePanel && !run_.settings.AlwaysPlayAgain && !run_.playHintPending)
            return true;
        if (!locator_.isGameInForeground())
            return true;
        // The click is a 6 by 6 square around the move: a move at (400,250) clicks within
        // (397,247)-(403,253). It happens only when the move is set, is not (0,0), and both
        // corners lie in the window.
        if (code == model::kActionClickBestMove) {
            const Point m = run_.bestMove.load();
            if (m != platform::kNoPoint && m != Point{0, 0} && inWindow(m.x - 3, m.y - 3) &&
                inWindow(m.x + 3, m.y + 3)) {
                if (m == board_.position10Point.load())
                    pause = true;
                click({m.x - 3, m.y - 3, m.x + 3, m.y + 3});
            }
        } else if (code >= 0 && code < model::kActionClickBestMove) {
            if (code == model::kPosRecallControl)
                pause = true;
            const Rect& r = locator_.regions()[static_cast<std::size_t>(code)];
            if (inWindow(r.left, r.top) && inWindow(r.right, r.bottom))
                click(r);
        }
        // The step pause comes between actions, not after the last one. The long pause follows a
        // recall even when it is last, so the list {recall, best move} runs: click, step pause,
        // 1500 ms, click.
        if (i + 1 < codes.size())
            input::waitPumping(platform_.loop, model::stepIntervalMs(run_.settings.PlaySpeed));
        if (pause) {
            input::waitPumping(platform_.loop, kLongPauseMs);
            pause = false;
        }
    }
    return true;
}

}  // namespace corvane::reading
