#include "reading/game_screen.h"

#include "imaging/search.h"
#include "input/mouse.h"

namespace corvane::reading {

using model::ScreenCode;
using model::ScreenKind;
using platform::WindowId;

namespace {

constexpr int kFontCardValue = 2010;
constexpr int kFontLaneTotal = 2011;
constexpr int kFontLaneTarget = 2012;
constexpr std::int32_t kCardTolerance = 55;
constexpr std::int32_t kCardPercent = 15;
constexpr std::uint32_t kLongPauseMs = 1500;

Rect around(Point p, int dxLeft, int dxRight, int dy) {
    return {p.x - dxLeft, p.y - dy, p.x + dxRight, p.y + dy};
}

}  // namespace

GameScreen::GameScreen(const platform::Platform& platform, model::RunState& run, model::BoardState& board,
                       imaging::CaptureContext& capture)
    : platform_(platform),
      run_(run),
      board_(board),
      capture_(capture),
      locator_(platform, run, board, capture) {}

std::optional<Point> GameScreen::searchTemplates(const Rect& r, std::initializer_list<int> ids,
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

std::optional<Point> GameScreen::detect(const Detector& d, ScreenCode& code) {
    auto match = searchTemplates(locator_.regions()[static_cast<std::size_t>(d.region)], d.templates,
                                 d.tolerance, d.percent);
    code.set(d.position, match.has_value());
    return match;
}

std::int32_t GameScreen::readNumber(const Rect& r, int fontId, platform::Colour ink, std::int32_t tolerance,
                                    char joined, const char* pair) {
    const Point a = locator_.anchor();
    recog_.setup(locator_.gameWindow(), a.x, a.y, fontId);
    std::string text = recog_.readText(r.left, r.top, r.right, r.bottom, ink, kPaper, tolerance);
    std::string edited;
    edited.reserve(text.size() + 2);
    for (char c : text) {
        if (c == joined)
            edited += pair;
        else
            edited += c;
    }
    return TextRecog::toNumber(edited);
}

std::int32_t GameScreen::readCardValue(const Rect& r) {
    return readNumber(r, kFontCardValue, kCardValueInk, 65, 'T', "10");
}

std::int32_t GameScreen::readLaneTotal(const Rect& r) {
    platform::Colour ink = kTotalBlack;
    const WindowId w = locator_.gameWindow();
    if (imaging::countAreaColour(capture_, w, kTotalGreen, r.left, r.top, r.right, r.bottom, 25) >= 25)
        ink = kTotalGreen;
    else if (imaging::countAreaColour(capture_, w, kTotalYellow, r.left, r.top, r.right, r.bottom, 25) >= 25)
        ink = kTotalYellow;
    return readNumber(r, kFontLaneTotal, ink, 25, 'T', "10");
}

std::int32_t GameScreen::readLaneTarget(const Rect& r) {
    return readNumber(r, kFontLaneTarget, kTargetInk, 50, 'Y', "70");
}

ScreenCode GameScreen::read(bool takeCapture) {
    if (!(takeCapture ? locator_.locateGame() : locator_.locateInCurrentCapture()))
        return ScreenCode::blank();
    if (!lastScreenCode_)
        lastScreenCode_ = ScreenCode::blank();
    if (input::primaryButtonDown(platform_.input))
        return *lastScreenCode_;
    ScreenCode code = ScreenCode::blank();
    const ScreenKind kind = board_.screenKind;
    const Point a = locator_.anchor();
    auto& regions = locator_.regions();

    if (kind == ScreenKind::Board) {
        if (auto m = detect({11, 11, {212, 213}, 55, 20}, code))
            board_.position11Point.store(*m);
        if (auto m = detect({10, 10, {193, 194}, 35, 15}, code))
            board_.position10Point.store(*m);
        detect({9, 9, {192}, 55, 20}, code);
        buildLowerCards();
        buildUpperCards();
        buildLanes();
        captureBoardImage({a.x + 1, a.y + 13, a.x + 742, a.y + 457});
    } else {
        if (!board_.lowerCards.empty())
            run_.resetBestMove();
        board_.lowerCards.clear();
        board_.lanes.clear();
        board_.upperCards.clear();
        board_.cardHistory.clear();
    }

    if (kind == ScreenKind::Interstitial) {
        if (auto m = detect({6, 6, {987, 986}, 55, 20}, code)) {
            board_.regionSnapshots[6] = {};
            regions[6] = around(*m, 70, 70, 15);
        }
        int id = 0;
        if (auto m = searchTemplates(regions[7], {991, 992, 989, 990}, 55, 20, &id)) {
            code.set(7);
            board_.regionSnapshots[7] = {};
            regions[7] = (id == 991 || id == 992) ? around(*m, 90, 50, 15) : around(*m, 70, 70, 15);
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
        detect({5, 5, {196, 197}, 55, 20}, code);

    takeSnapshots(code);
    lastScreenCode_ = code;
    return code;
}

void GameScreen::readMenu(ScreenCode& code) {
    auto& regions = locator_.regions();
    if (auto m = detect({1, 1, {210, 211}, 55, 20}, code))
        regions[1] = around(*m, 34, 34, 18);
    if (auto m = detect({2, 2, {207, 208}, 55, 20}, code))
        regions[2] = around(*m, 29, 29, 21);
    // The end-of-game panel: the won variant in region 3, else the lost one in region 4.
    regions[8] = regions[3];
    if (detect({8, 8, {204, 205}, 55, 10}, code)) {
        board_.gameWonSeen = true;
    } else {
        regions[8] = regions[4];
        detect({8, 8, {199, 200}, 65, 20}, code);
    }
}

void GameScreen::buildLowerCards() {
    const Point a = locator_.anchor();
    board_.lowerCards.clear();
    board_.upperCards.clear();
    struct CardTemplate {
        int id;
        std::int32_t value;  // 0: keep the value read
        std::int32_t kind;
    };
    static constexpr CardTemplate kTemplates[] = {{178, 200, 1}, {184, 150, 1}, {202, 300, 1}, {179, 0, 6},
                                                  {180, 0, 5},   {181, 0, 4},   {182, 0, 2},   {183, 0, 3}};
    for (int k = 0; k < 2; ++k) {
        const int dx = 130 * k;
        const Rect slot{a.x + 329 + dx, a.y + 369, a.x + 400 + dx, a.y + 456};
        const Rect value{a.x + 334 + dx, a.y + 399, a.x + 397 + dx, a.y + 426};
        model::mainType card;
        card.value = readCardValue(value);
        const Point c = model::centreOf(slot);
        card.x = c.x;
        card.y = c.y;
        imaging::ScopedTolerance scoped(capture_, kCardTolerance);
        for (const CardTemplate& t : kTemplates) {
            if (imaging::findResourceImageLoose(capture_, locator_.gameWindow(), t.id, slot.left, slot.top,
                                                slot.right, slot.bottom, kCardPercent)) {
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
    for (int dx : {0, -195, -366}) {
        const Rect slot{a.x + 526 + dx, a.y + 30, a.x + 596 + dx, a.y + 116};
        const Rect value{a.x + 529 + dx, a.y + 60, a.x + 594 + dx, a.y + 85};
        model::mainType card;
        card.value = readCardValue(value);
        const Point c = model::centreOf(value);
        card.x = c.x;
        card.y = c.y;
        if (searchTemplates(slot, {201}, kCardTolerance, kCardPercent)) {
            card.value = 300;
            card.kind = 1;
        } else if (searchTemplates(slot, {203}, kCardTolerance, kCardPercent)) {
            card.kind = 6;
        }
        board_.upperCards.push_back(card);
    }
}

void GameScreen::buildLanes() {
    const Point a = locator_.anchor();
    board_.lanes.clear();
    for (int dx : {0, 171, 366}) {
        const Rect area{a.x + 160 + dx, a.y + 218, a.x + 230 + dx, a.y + 305};
        const Rect total{a.x + 147 + dx, a.y + 193, a.x + 240 + dx, a.y + 215};
        const Rect target{a.x + 96 + dx, a.y + 270, a.x + 160 + dx, a.y + 284};
        model::Lane lane;
        lane.total = readLaneTotal(total);
        lane.target = readLaneTarget(target);
        const Point c = model::centreOf(area);
        lane.x = c.x;
        lane.y = c.y;
        if (searchTemplates(area, {186, 185}, kCardTolerance, kCardPercent))
            lane.hazard = 4;
        else if (searchTemplates(area, {191, 190}, kCardTolerance, kCardPercent))
            lane.hazard = 2;
        else if (searchTemplates(area, {189, 188}, kCardTolerance, kCardPercent))
            lane.hazard = 3;
        if (searchTemplates(area, {187}, kCardTolerance, kCardPercent))
            lane.limited = 1;
        board_.lanes.push_back(lane);
    }
}

void GameScreen::findMarkers() {
    const Point a = locator_.anchor();
    const Rect m{a.x - 179, a.y + 82, a.x + 495, a.y + 252};
    platform::Image area =
        imaging::captureArea(capture_, locator_.gameWindow(), m.left, m.top, m.right, m.bottom);
    imaging::makeColourMaskInPlace(area, kMarkerColour, 0x000000, 25);
    std::vector<imaging::BlobRect> blobs;
    imaging::findColourBlobs(area, kMarkerColour, 3, 3, 8, 8, blobs, 30, false);
    for (const auto& b : blobs) {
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

void GameScreen::click(const Rect& r) {
    input::clickInRect(platform_, locator_.gameWindow(), r, platform::Button::Left, true, false,
                       input::kClickRestoreDelayMs, input::kClickSettleDelayMs, input::kClickHoldMs);
}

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
        if (code == 8 && !run_.settings.AlwaysPlayAgain && !run_.playHintPending)
            return true;
        if (!locator_.isGameInForeground())
            return true;
        if (code == model::kActionClickBestMove) {
            const Point m = run_.bestMove.load();
            if (m != platform::kNoPoint && m != Point{0, 0} && inWindow(m.x - 3, m.y - 3) &&
                inWindow(m.x + 3, m.y + 3)) {
                if (m == board_.position10Point.load())
                    pause = true;
                click({m.x - 3, m.y - 3, m.x + 3, m.y + 3});
            }
        } else if (code >= 0 && code <= 12) {
            if (code == 10)
                pause = true;
            const Rect& r = locator_.regions()[static_cast<std::size_t>(code)];
            if (inWindow(r.left, r.top) && inWindow(r.right, r.bottom))
                click(r);
        }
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
