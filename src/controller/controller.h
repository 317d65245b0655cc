#pragma once
// Controller: the program's main loop. It has no thread of its own; everything runs in the
// handler of the main window's timers and in the button commands, on the UI thread. It finds
// and watches the game, plays it while auto-play is on, waits for the engine's search by
// 20 ms polls, stops after the chosen play time, shows the elapsed time and the statistics,
// and keeps the game window in front.
//
// Handlers can nest: playActions pumps messages while it pauses, so the main tick, the clock,
// the foreground keeper and the commands may run inside an auto-play step. Steps themselves
// never nest because each one-shot or self-re-arming timer is stopped while its handler runs
// and re-armed at its end (an interval is counted from the end of the previous step).

#include <cstdint>
#include <optional>
#include <string>

#include "controller/notices.h"
#include "controller/statistics.h"
#include "controller/timers.h"
#include "controller/view.h"
#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "platform/platform.h"

namespace corvane::controller {

// The platform services the controller uses.
struct ControllerServices {
    platform::EventLoop& loop;
    platform::Input& input;
    platform::WindowSystem& windows;

    ControllerServices(platform::EventLoop& l, platform::Input& i, platform::WindowSystem& w)
        : loop(l), input(i), windows(w) {}
    ControllerServices(const platform::Platform& p)  // NOLINT(google-explicit-constructor)
        : ControllerServices(p.loop, p.input, p.windows) {}
};

// What a window or a headless run may show of the controller.
struct ControllerState {
    bool autoPlayOn = false;
    bool readyForMove = true;
    bool clockEnabled = false;
    bool expanded = true;
    std::int32_t gamesPlayed = 0;
    std::int32_t gamesWon = 0;
    friend bool operator==(const ControllerState&, const ControllerState&) = default;
};

// Status texts of line 0.
inline constexpr int kMainStatusLine = 0;
inline constexpr int kClockLine = 1;
// How long a start-up notice (Controller::showStartNotice) holds the main status line.
inline constexpr std::uint32_t kStartNoticeMs = 20000;

// "%H:%M:%S" of a time difference in seconds; a day or more wraps to 00 hours, and a
// negative difference (the wall clock was set back) wraps the same way into 0..24 h.
std::string formatElapsed(std::int64_t seconds);

class Controller {
  public:
    Controller(model::RunState& run, model::BoardState& board, ControllerServices services,
               model::GameReader& reader, model::ActionChooser& chooser, model::HintDisplay& display,
               ControllerView& view);
    // Detaches the timer handler; timers still armed then fire into nothing.
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The controller's part of the window's initialisation: installs the timer handler, sets
    // readyForMove, clears clockEnabled, writes "Games: 0" and "Wins: 0", and arms the main
    // tick (500 ms) and the clock enable (60 s).
    void start();
    // The one timer handler of the main window (ids in timers.h); other ids are ignored.
    void onTimer(int timerId);

    // AutoPlay button; also how the controller stops auto-play. Switching on happens only
    // when the game can be located at this moment.
    void toggleAutoPlay();
    // Show Hint button: shows the engine's next move without touching the game.
    void showHint();
    // Play Hint button: plays one move through a short auto-play run.
    void playHint();
    // Collapse button: hides or shows the upper part of the window.
    void collapseExpand();
    // The window is being minimised: with MinimizeToTray it goes to the tray 100 ms later.
    void minimizeRequested();

    // Shows `notice` on the main status line, before any other, for kStartNoticeMs from now
    // (what went wrong at start-up, e.g. a pack that could not be loaded); logs its sentence.
    void showStartNotice(Notice notice);

    ControllerState state() const;
    const GameStatistics& statistics() const { return stats_; }

  private:
    void mainTick();
    void monitoringStep();
    void autoPlayTick();
    void autoPlayStep();
    void holdRule();
    void moveWait();
    void hintWait();
    void playTimeOver();
    void clockTick();
    void clockEnable();
    void foregroundKeeper();
    void toTray();
    void armPlayTime();
    void armNextStep();
    bool primaryButtonDown() const;
    void setStatus(int line, const std::string& text);
    // The main status line: `text`, or in its place the notice of what keeps the game from
    // being found or played (notices.h).
    void setMainStatus(const std::string& text);

    model::RunState& run_;
    model::SettingValues& settings_;
    ControllerServices services_;
    model::GameReader& reader_;
    model::ActionChooser& chooser_;
    model::HintDisplay& display_;
    ControllerView& view_;
    GameStatistics stats_;

    bool readyForMove_ = true;
    bool clockEnabled_ = false;
    bool expanded_ = true;
    std::int64_t autoPlayStart_ = 0;  // local seconds when auto-play was last switched on

    // Hold rule: where the current press was last seen to move, and since when it is still.
    platform::Point holdAnchor_{0, 0};
    std::uint32_t holdSince_ = 0;
    bool holdSinceSet_ = false;  // holdSince starts as the tick of the first auto-play tick
    bool foregroundWaitArmed_ = false;

    // The notice on the main status line, since when it shows, and the withheld clicks seen.
    std::optional<Notice> notice_;
    std::optional<Notice> startNotice_;
    std::uint32_t startNoticeSince_ = 0;
    std::uint32_t noticeSince_ = 0;
    std::uint32_t withheldSeen_ = 0;
    std::uint32_t withheldAt_ = 0;
    bool withheldRecent_ = false;
};

}  // namespace corvane::controller
