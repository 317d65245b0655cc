/*
 * Presents the game Site as a browser page. render and click convert between view pixels and page
 * pixels at the given zoom. hit maps a page point on the current screen to one control, and
 * clickPage forwards that control to the matching Site move. Each render records the view width
 * and zoom, and later clicks and truth calls use them to place the break page's buttons, which are
 * measured from the view's right edge. Time and the frame version go straight through to the Site.
 */
#include "sim/render/practice_page.h"

#include "sim/render/layout.h"

namespace corvane::sim::render {

using game::Screen;
using platform::Point;

PracticePage::PracticePage(imaging::ResourceStore& store, const game::GameConfig& config, std::uint32_t seed,
                           std::uint64_t nowMs, game::SiteTimings timings)
    : site_(config, seed, nowMs, timings), renderer_(store), lastViewWidth_(kPageWidth) {}

void PracticePage::render(platform::Image& view, int zoomPercent) const {
    // A zoom of zero or below counts as 100 %, so the divisions below never divide by zero.
    const int zoom = zoomPercent > 0 ? zoomPercent : 100;
    // Example: a view 1272 pixels wide at 150 % is 1272 * 100 / 150 = 848 page pixels wide. This
    // is mutable state written from a const method.
    lastViewWidth_ = view.width() * 100 / zoom;
    lastZoom_ = zoom;
    renderer_.render(view, site_, zoom);
}

void PracticePage::click(Point viewPoint, int zoomPercent) {
    const int zoom = zoomPercent > 0 ? zoomPercent : 100;
    // The view width in page pixels follows the zoom of the last frame drawn.
    const int viewWidth = zoom == lastZoom_ ? lastViewWidth_ : lastViewWidth_ * lastZoom_ / zoom;
    // The integer division truncates, so view point (301, 0) at 150 % lands on page x 200.
    clickPage({viewPoint.x * 100 / zoom, viewPoint.y * 100 / zoom}, viewWidth);
}

PracticePage::Hit PracticePage::hit(Point p, int viewWidth) const {
    switch (site_.screen()) {
        case Screen::Loading:
            return {};
        case Screen::Start:
            return inside(kNewGameButton, p) ? Hit{Control::NewGame} : Hit{};
        // The tests run in a fixed order: lanes, upper slots, the second lower card, deck, recall,
        // then clear. The first rectangle that holds the point wins. Lower slot 0, the current
        // card, is not a control.
        case Screen::Board:
            for (int i = 0; i < game::Game::kLanes; ++i)
                if (inside(laneHitRect(i), p))
                    return {Control::Lane, i};
            for (int i = 0; i < game::Game::kUpper; ++i)
                if (inside(upperSlot(i), p))
                    return {Control::Upper, i};
            if (inside(lowerSlot(1), p))
                return {Control::Second};
            if (inside(kDeckRect, p))
                return {Control::Deck};
            if (inside(kRecallRect, p))
                return {Control::Recall};
            if (inside(kClearRect, p))
                return {Control::Clear};
            return {};
        case Screen::Tally:
            return inside(kNextButton, p) ? Hit{Control::Next} : Hit{};
        case Screen::Prize:
            for (int i = 0; i < game::Site::kPrizeCards; ++i)
                if (inside(prizeCardRect(i), p))
                    return {Control::Prize, i};
            return {};
        case Screen::Results:
            return inside(kPlayAgainButton, p) ? Hit{Control::PlayAgain} : Hit{};
        case Screen::MainMenu:
            return inside(kPlayButton, p) ? Hit{Control::Play} : Hit{};
        case Screen::Break: {
            // dx is how much wider the view is than the 848-pixel design, and it is negative when
            // the view is narrower. Only the button the site currently shows is tested, at the
            // same rectangle drawBreak uses.
            const int dx = viewWidth - kBreakDesignWidth;
            platform::Rect button = breakContinueButton(dx);
            if (site_.breakButton() == game::BreakButton::BackToGame)
                button = breakBackToGameButton(dx);
            else if (site_.breakButton() == game::BreakButton::ContinueGame)
                button = breakContinueGameButton(dx);
            return inside(button, p) ? Hit{Control::BreakButton} : Hit{};
        }
    }
    // Reached only if the screen value matches none of the cases above.
    return {};
}

// A point on a control counts even when the game would refuse the move at this moment.
bool PracticePage::onControl(Point pagePoint, int viewWidth) const {
    return hit(pagePoint, viewWidth).control != Control::None;
}

// Returns the Site move's own result. A point on no control returns false and leaves the game
// untouched.
bool PracticePage::clickPage(Point p, int viewWidth) {
    const Hit h = hit(p, viewWidth);
    switch (h.control) {
        case Control::None:
            return false;
        case Control::NewGame:
            return site_.pressNewGame();
        case Control::Lane:
            return site_.playOnLane(h.index);
        case Control::Upper:
            return site_.swapWithUpper(h.index);
        case Control::Second:
            return site_.swapWithSecond();
        case Control::Deck:
            return site_.pressDeck();
        case Control::Recall:
            return site_.pressRecall();
        case Control::Clear:
            return site_.pressClear();
        case Control::Next:
            return site_.pressNext();
        case Control::Prize:
            return site_.pickPrize(h.index);
        case Control::PlayAgain:
            return site_.pressPlayAgain();
        case Control::Play:
            return site_.pressPlay();
        case Control::BreakButton:
            return site_.pressBreakButton();
    }
    return false;
}

void PracticePage::advanceTo(std::uint64_t nowMs) {
    site_.advanceTo(nowMs);
}

std::uint64_t PracticePage::frameVersion() const {
    return site_.version();
}

// The loading and break screens have titles of their own; every other screen shares one title.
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

// A viewWidth of zero or below falls back to the width recorded by the last render.
FrameTruth PracticePage::truth(Point pageOrigin, int viewWidth) const {
    return frameTruth(site_, pageOrigin, viewWidth > 0 ? viewWidth : lastViewWidth_);
}

}  // namespace corvane::sim::render
