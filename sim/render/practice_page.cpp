#include "sim/render/practice_page.h"

#include "sim/render/layout.h"

namespace corvane::sim::render {

using game::Screen;
using platform::Point;

PracticePage::PracticePage(imaging::ResourceStore& store, const game::GameConfig& config, std::uint32_t seed,
                           std::uint64_t nowMs, game::SiteTimings timings)
    : site_(config, seed, nowMs, timings), renderer_(store), lastViewWidth_(kPageWidth) {}

void PracticePage::render(platform::Image& view, int zoomPercent) const {
    const int zoom = zoomPercent > 0 ? zoomPercent : 100;
    lastViewWidth_ = view.width() * 100 / zoom;
    lastZoom_ = zoom;
    renderer_.render(view, site_, zoom);
}

void PracticePage::click(Point viewPoint, int zoomPercent) {
    const int zoom = zoomPercent > 0 ? zoomPercent : 100;
    // The view width in page pixels follows the zoom of the last frame drawn.
    const int viewWidth = zoom == lastZoom_ ? lastViewWidth_ : lastViewWidth_ * lastZoom_ / zoom;
    clickPage({viewPoint.x * 100 / zoom, viewPoint.y * 100 / zoom}, viewWidth);
}

bool PracticePage::clickPage(Point p, int viewWidth) {
    switch (site_.screen()) {
        case Screen::Loading:
            return false;
        case Screen::Start:
            return inside(kNewGameButton, p) && site_.pressNewGame();
        case Screen::Board:
            for (int i = 0; i < game::Game::kLanes; ++i)
                if (inside(laneHitRect(i), p))
                    return site_.playOnLane(i);
            for (int i = 0; i < game::Game::kUpper; ++i)
                if (inside(upperSlot(i), p))
                    return site_.swapWithUpper(i);
            if (inside(lowerSlot(1), p))
                return site_.swapWithSecond();
            if (inside(kDeckRect, p))
                return site_.pressDeck();
            if (inside(kRecallRect, p))
                return site_.pressRecall();
            if (inside(kClearRect, p))
                return site_.pressClear();
            return false;
        case Screen::Tally:
            return inside(kNextButton, p) && site_.pressNext();
        case Screen::Prize:
            for (int i = 0; i < game::Site::kPrizeCards; ++i)
                if (inside(prizeCardRect(i), p))
                    return site_.pickPrize(i);
            return false;
        case Screen::Results:
            return inside(kPlayAgainButton, p) && site_.pressPlayAgain();
        case Screen::MainMenu:
            return inside(kPlayButton, p) && site_.pressPlay();
        case Screen::Break: {
            const int dx = viewWidth - kBreakDesignWidth;
            platform::Rect button = breakContinueButton(dx);
            if (site_.breakButton() == game::BreakButton::BackToGame)
                button = breakBackToGameButton(dx);
            else if (site_.breakButton() == game::BreakButton::ContinueGame)
                button = breakContinueGameButton(dx);
            return inside(button, p) && site_.pressBreakButton();
        }
    }
    return false;
}

void PracticePage::advanceTo(std::uint64_t nowMs) {
    site_.advanceTo(nowMs);
}

std::uint64_t PracticePage::frameVersion() const {
    return site_.version();
}

std::string PracticePage::title() const {
    switch (site_.screen()) {
        case Screen::Loading:
            return "Playfield - Loading";
        case Screen::Break:
            return "Playfield - Take a break";
        default:
            return "Thousand Trails - Playfield";
    }
}

FrameTruth PracticePage::truth(Point pageOrigin, int viewWidth) const {
    return frameTruth(site_, pageOrigin, viewWidth > 0 ? viewWidth : lastViewWidth_);
}

}  // namespace corvane::sim::render
