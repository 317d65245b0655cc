/*
 * Runs the command-line automation from one event-loop timer. Each check presses AutoPlay once the
 * game is located and the game window's rectangle and browser preparation have held steady. It
 * closes the program once the counted games reach the limit and the menu screen is left or
 * auto-play has stopped. routeTimers gives the automation the first look at each timer, and the
 * controller gets the timers it declines.
 */
#include "program/automation.h"

namespace corvane::program {

// Without --autoplay, autoPlayPressed_ starts true, so the pressing branch of check() never runs.
Automation::Automation(AutomationParts parts, AutomationOptions options)
    : parts_(std::move(parts)),
      options_(options),
      autoPlayPressed_(!options.autoPlay),
      stableSince_(parts_.loop.tickCount()) {}

Automation::~Automation() {
    stop();
}

void Automation::start() {
    if (options_.autoPlay || options_.quitAfterGames > 0)
        parts_.loop.setTimer(TIMER_AUTOMATION, kCheckMs);
}

void Automation::stop() {
    parts_.loop.killTimer(TIMER_AUTOMATION);
}

bool Automation::onTimer(int timerId) {
    if (timerId != TIMER_AUTOMATION)
        return false;
    check();
    return true;
}

void Automation::check() {
    const std::uint32_t now = parts_.loop.tickCount();
    if (!autoPlayPressed_) {
        const bool known = parts_.reader.isGameAreaKnown();
        // The located time restarts only when the area changes from unknown to known.
        if (known && !located_)
            locatedSince_ = now;
        located_ = known;
        const platform::WindowId w = parts_.gameWindow ? parts_.gameWindow() : platform::kNoWindow;
        const platform::Rect r = w != platform::kNoWindow ? parts_.windows.windowRect(w) : platform::Rect{};
        // A moved or resized window, or an unprepared browser, restarts the steady span. With a
        // steady span from tick 1000, the press comes at tick 2600 or later.
        if (!(r == lastRect_) || !parts_.reader.browserPrepared()) {
            lastRect_ = r;
            stableSince_ = now;
        }
        // Unsigned 32-bit differences stay correct when the tick count wraps.
        const bool prepared = now - stableSince_ >= kPreparedStableMs;
        if (known && (prepared || now - locatedSince_ >= kPressAnywayMs)) {
            autoPlayPressed_ = true;
            // The toggle is sent only when auto-play is off, so pressing never turns it off.
            if (!parts_.run.autoPlayOn)
                parts_.toggleAutoPlay();
        }
    }
    // Quit once the games are counted and the end-of-game panel has been left (the play-again
    // step played), or auto-play has stopped there.
    if (options_.quitAfterGames > 0 && parts_.gamesPlayed() >= options_.quitAfterGames)
        countReached_ = true;
    // countReached_ latches, so the close can wait for the panel to be left on a later check.
    if (countReached_ && (parts_.board.screenKind != model::ScreenKind::Menu || !parts_.run.autoPlayOn))
        parts_.closeProgram();
}

void routeTimers(platform::EventLoop& loop, Automation& automation, controller::Controller& controller) {
    loop.setTimerHandler([&automation, &controller](int timerId) {
        if (!automation.onTimer(timerId))
            controller.onTimer(timerId);
    });
}

}  // namespace corvane::program
