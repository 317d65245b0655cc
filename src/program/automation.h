#pragma once
// The command line's automation of the desktop program: --autoplay presses AutoPlay once the
// game's browser is prepared, --quit-after-games N closes the program once the statistics have
// counted N games. It checks on a window timer of the program's event loop, so it runs in
// virtual time on the simulated desktop and on the real loop of every front end alike.

#include <cstdint>
#include <functional>

#include "controller/controller.h"
#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "platform/event_loop.h"
#include "platform/window_system.h"

namespace corvane::program {

struct AutomationOptions {
    bool autoPlay = false;   // press AutoPlay once, as soon as the game's browser is prepared
    int quitAfterGames = 0;  // close once the statistics have counted this many; 0: never
};

// What the automation watches and what it does.
struct AutomationParts {
    platform::EventLoop& loop;
    model::RunState& run;
    model::BoardState& board;
    model::GameReader& reader;
    platform::WindowSystem& windows;
    std::function<platform::WindowId()> gameWindow;  // may be empty
    std::function<void()> toggleAutoPlay;            // the AutoPlay button
    std::function<int()> gamesPlayed;                // as the statistics count them
    std::function<void()> closeProgram;              // closes the main window
};

class Automation {
  public:
    // A window timer of the main window that the controller does not use.
    static constexpr int TIMER_AUTOMATION = 120;
    static constexpr std::uint32_t kCheckMs = 100;
    // AutoPlay is pressed once the browser is prepared: the game located, the zoom reset done,
    // the page view sized, and all of that and the window's rectangle unchanged for this long
    // (a window manager applies a resize some time after it is asked for, and the program
    // sizes the page view only while auto-play is off). It is pressed anyway once the game has
    // been located for the longer time.
    static constexpr std::uint32_t kPreparedStableMs = 1600;
    static constexpr std::uint32_t kPressAnywayMs = 20000;

    Automation(AutomationParts parts, AutomationOptions options);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Arms the check timer when there is anything to do; stop() kills it.
    void start();
    void stop();
    // The loop's timer handler calls this first; true when the timer was the automation's.
    bool onTimer(int timerId);
    // One check (the timer's).
    void check();

    bool autoPlayPressed() const { return autoPlayPressed_; }
    // Whether the counted games reached the number to quit after.
    bool countReached() const { return countReached_; }

  private:
    AutomationParts parts_;
    AutomationOptions options_;
    bool autoPlayPressed_;
    bool countReached_ = false;
    bool located_ = false;
    platform::Rect lastRect_{};
    std::uint32_t stableSince_;
    std::uint32_t locatedSince_ = 0;
};

// Routes the loop's window timers to the automation first and the controller for the rest.
// Call after the controller has started (it sets the handler for its own timers).
void routeTimers(platform::EventLoop& loop, Automation& automation, controller::Controller& controller);

}  // namespace corvane::program
