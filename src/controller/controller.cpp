/*
 * Runs the program's main loop from timer callbacks and button commands on one thread. onTimer
 * dispatches each timer id to a handler: mainTick locates and monitors the game, and while
 * auto-play is on autoPlayTick reads the screen, asks the chooser for actions and plays them. When
 * the engine is still searching, readyForMove_ stays false and a poll timer (moveWait or hintWait)
 * finishes the move later. toggleAutoPlay is the one switch for auto-play and arms or kills the
 * step, play-time, clock and foreground timers together; the hold rule, a lost window and Play
 * Hint stop a run through it. Shared state lives in RunState and the settings it holds.
 */
#include "controller/controller.h"

#include <cmath>
#include <cstdio>

#include "input/mouse.h"
#include "log/log.h"

namespace corvane::controller {

namespace {

constexpr const char* kBugReportClass = "libBRDlg";
constexpr const char* kBugReportTitle = "Send Bug Report";

// A best move with any negative coordinate counts as no move, so the wait handlers play or show
// nothing for it.
bool isMove(platform::Point p) {
    return p.x > -1 && p.y > -1;
}

}  // namespace

std::string formatElapsed(std::int64_t seconds) {
    constexpr std::int64_t kDay = 24 * 3600;
    // C++ % keeps the sign of the dividend, so the value is first brought into 0..86399. For
    // example -5 gives 86395, shown as "23:59:55", and 90000 gives 3600, shown as "01:00:00".
    const std::int64_t s = ((seconds % kDay) + kDay) % kDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

// settings_ is a reference into run.settings, so the AlwaysPlayAgain changes made here are the
// run's own settings.
Controller::Controller(model::RunState& run, model::BoardState& board, ControllerServices services,
                       model::GameReader& reader, model::ActionChooser& chooser, model::HintDisplay& display,
                       ControllerView& view)
    : run_(run),
      settings_(run.settings),
      services_(services),
      reader_(reader),
      chooser_(chooser),
      display_(display),
      view_(view),
      stats_(board, reader, view) {}

Controller::~Controller() {
    // Clearing the handler keeps the loop from calling into a destroyed controller.
    services_.loop.setTimerHandler({});
}

void Controller::start() {
    // The handler is installed before any timer is armed, so the first tick already reaches
    // onTimer.
    services_.loop.setTimerHandler([this](int id) { onTimer(id); });
    readyForMove_ = true;
    clockEnabled_ = false;
    stats_.showCounts();
    services_.loop.setTimer(TIMER_TICK, kTickMs);
    services_.loop.setTimer(TIMER_CLOCK_ENABLE, kClockEnableMs);
}

void Controller::onTimer(int timerId) {
    switch (timerId) {
        case TIMER_TO_TRAY:
            toTray();
            break;
        case TIMER_TICK:
            mainTick();
            break;
        case TIMER_AUTOPLAY_STEP:
            autoPlayTick();
            break;
        case TIMER_PLAY_TIME:
            playTimeOver();
            break;
        case TIMER_CLOCK:
            clockTick();
            break;
        case TIMER_CLOCK_ENABLE:
            clockEnable();
            break;
        case TIMER_FOREGROUND:
            foregroundKeeper();
            break;
        case TIMER_HINT_WAIT:
            hintWait();
            break;
        case TIMER_MOVE_WAIT:
            moveWait();
            break;
        default:
            break;
    }
}

ControllerState Controller::state() const {
    return {run_.autoPlayOn, readyForMove_,        clockEnabled_,
            expanded_,       stats_.gamesPlayed(), stats_.gamesWon()};
}

void Controller::setStatus(int line, const std::string& text) {
    view_.setStatusText(line, text, true);
}

void Controller::showStartNotice(Notice notice) {
    log::line(log::Category::Reader, "status: ", notice.sentence);
    startNotice_ = std::move(notice);
    startNoticeSince_ = services_.loop.tickCount();
    setStatus(kMainStatusLine, noticePage(*startNotice_, 0));
}

void Controller::setMainStatus(const std::string& text) {
    const model::GameReader::Notices n = reader_.notices();
    const std::uint32_t now = services_.loop.tickCount();
    // A start notice takes the line for kStartNoticeMs. The unsigned subtraction stays correct
    // when the tick count wraps.
    if (startNotice_ && now - startNoticeSince_ < kStartNoticeMs) {
        setStatus(kMainStatusLine, noticePage(*startNotice_, now - startNoticeSince_));
        return;
    }
    startNotice_.reset();
    // A change in the reader's withheld-click count, in either direction, starts a window of
    // kWithheldNoticeMs in which the covered-game notice may show.
    if (n.withheldClicks != withheldSeen_) {
        withheldSeen_ = n.withheldClicks;
        withheldAt_ = now;
        withheldRecent_ = true;
    }
    if (withheldRecent_ && now - withheldAt_ >= kWithheldNoticeMs)
        withheldRecent_ = false;
    std::optional<Notice> notice = noticeFor(n, reader_.isGameAreaKnown(), withheldRecent_);
    if (!notice) {
        notice_.reset();
        setStatus(kMainStatusLine, text);
        return;
    }
    // since is reset, and the sentence logged, only when a different notice appears, so pages keep
    // rotating from its first showing instead of restarting on every tick.
    if (!notice_ || *notice_ != *notice) {
        notice_ = std::move(notice);
        noticeSince_ = now;
        log::line(log::Category::Reader, "status: ", notice_->sentence);
    }
    setStatus(kMainStatusLine, noticePage(*notice_, now - noticeSince_));
}

bool Controller::primaryButtonDown() const {
    return input::primaryButtonDown(services_.input);
}

void Controller::armNextStep() {
    services_.loop.setTimer(TIMER_AUTOPLAY_STEP, model::stepIntervalMs(settings_.PlaySpeed));
}

// ---- main tick and monitoring ----

void Controller::mainTick() {
    // The tick is stopped on entry and re-armed at the end, so a tick that nests inside a step
    // cannot run twice and the interval counts from the end of the previous tick.
    services_.loop.killTimer(TIMER_TICK);
    // While the support library's bug-report window is open the tick does nothing, so the
    // report shows the screen as it was. The tick itself keeps running.
    if (services_.windows.findTopLevel(kBugReportClass, kBugReportTitle) == platform::kNoWindow) {
        if (reader_.isGameAreaKnown()) {
            monitoringStep();
        } else if (reader_.locateGame()) {
            monitoringStep();
        } else if (!reader_.isGameWindowKnown()) {
            setMainStatus("Game Not Found");
        } else if (reader_.isGameAreaKnown()) {
            // located meanwhile: leave the status alone
        } else {
            // Only the capitalisation differs: lower case marks that the reader reports the window
            // as still settling.
            setMainStatus(reader_.windowSettling() ? "searching for game area" : "Searching for game area");
        }
    }
    services_.loop.setTimer(TIMER_TICK, kTickMs);
}

void Controller::monitoringStep() {
    // While auto-play is on, its own step does the reading.
    if (!run_.autoPlayOn) {
        const model::ScreenCode code = reader_.readScreen();
        stats_.updateStatistics(code);
        display_.setScreenCode(code);
        if (settings_.AlwaysHint)
            display_.setActions(chooser_.chooseAction(code));
    }
    // The engine being busy takes precedence over the auto-play and monitoring texts.
    if (run_.isEngineBusy())
        setMainStatus("Thinking...");
    else if (run_.autoPlayOn)
        setMainStatus("Playing...");
    else
        setMainStatus("Monitoring game...");
}

// ---- auto-play ----

void Controller::autoPlayTick() {
    services_.loop.killTimer(TIMER_AUTOPLAY_STEP);
    // A step waiting for the engine leaves readyForMove_ false, so ticks pass without a new read
    // until moveWait has played the move.
    if (readyForMove_)
        autoPlayStep();
    // A lost game window ends auto-play. If the step has just ended it, this tries to switch
    // it on again, which succeeds only when the game can be located.
    if (!reader_.isGameWindowKnown())
        toggleAutoPlay();
    holdRule();
    if (run_.autoPlayOn)
        armNextStep();
}

void Controller::holdRule() {
    const std::uint32_t now = services_.loop.tickCount();
    if (!holdSinceSet_) {
        holdSince_ = now;
        holdSinceSet_ = true;
    }
    // A press held within kHoldSlackPx of its anchor for kHoldMs stops auto-play, unless the
    // pointer is on the AutoPlay button. Since auto-play must be on here, the toggle can only
    // switch it off.
    if (primaryButtonDown() && run_.autoPlayOn) {
        const platform::Point p = services_.input.cursorPos();
        const float dx = static_cast<float>(p.x) - static_cast<float>(holdAnchor_.x);
        const float dy = static_cast<float>(p.y) - static_cast<float>(holdAnchor_.y);
        // Moving further than the slack restarts the still time at the new point, so a drag never
        // counts as a hold.
        if (std::sqrt(dx * dx + dy * dy) > kHoldSlackPx) {
            holdAnchor_ = p;
            holdSince_ = now;
        }
        if (static_cast<std::uint32_t>(now - holdSince_) >= kHoldMs &&
            !view_.isAutoPlayButtonAt(services_.input.cursorPos()))
            toggleAutoPlay();
    } else {
        holdSince_ = now;
    }
}

void Controller::autoPlayStep() {
    const model::ScreenCode code = reader_.readScreen();
    stats_.updateStatistics(code);
    display_.setScreenCode(code);
    // With AlwaysPlayAgain off, an end-of-game panel stops the run before any action is chosen.
    // This is how playTimeOver ends a run.
    if (!settings_.AlwaysPlayAgain && showsEndOfGamePanel(code)) {
        toggleAutoPlay();
        return;
    }
    // readyForMove_ is cleared before choosing, so a nested tick or a Show Hint press cannot start
    // a second step meanwhile.
    readyForMove_ = false;
    const model::ActionList actions = chooser_.chooseAction(code);
    if (run_.isEngineBusy()) {
        // The move wait plays the search's move; until then ticks skip the step.
        services_.loop.setTimer(TIMER_MOVE_WAIT, kSearchPollMs);
        return;
    }
    // playActions promises true; the step counts as played whatever it managed to do, so a
    // reader that ever answered false cannot stall auto-play for good.
    reader_.playActions(actions);
    readyForMove_ = true;
    // A Play Hint run ends after the first step that played anything, or after kPlayHintGiveUpMs
    // counted from the press if no step had actions.
    if (run_.playHintPending) {
        if (!actions.empty())
            toggleAutoPlay();  // the one move of Play Hint has been played
        else if (static_cast<std::uint32_t>(services_.loop.tickCount() - run_.playHintTick) >=
                 kPlayHintGiveUpMs)
            toggleAutoPlay();  // nothing to play: give up
    }
}

void Controller::moveWait() {
    if (run_.isEngineBusy())
        return;  // poll again in 20 ms
    // The timer is killed only once the search is done; until then it keeps firing every
    // kSearchPollMs.
    services_.loop.killTimer(TIMER_MOVE_WAIT);
    reader_.readScreen();  // refreshes the board; the code is not needed
    if (isMove(run_.bestMove.load())) {
        // The move is played only if auto-play is still on, because the user may have switched it
        // off while the engine searched.
        if (run_.autoPlayOn)
            reader_.playActions({model::kActionClickBestMove});
        if (run_.playHintPending)
            toggleAutoPlay();
    }
    // This releases the steps that autoPlayTick skipped while waiting.
    readyForMove_ = true;
    if (run_.autoPlayOn)
        armNextStep();
}

void Controller::hintWait() {
    if (run_.isEngineBusy())
        return;
    services_.loop.killTimer(TIMER_HINT_WAIT);
    const model::ScreenCode code = reader_.readScreen();
    // A search that ended without a move leaves the hint display unchanged.
    if (isMove(run_.bestMove.load())) {
        display_.setScreenCode(code);
        display_.setActions({model::kActionClickBestMove});
    }
}

void Controller::playTimeOver() {
    services_.loop.killTimer(TIMER_PLAY_TIME);
    // Finish the current game: the step stops at its end-of-game panel.
    settings_.AlwaysPlayAgain = false;
}

void Controller::clockTick() {
    // The clock shows nothing until clockEnable has run. It counts local seconds since the run was
    // switched on, so a changed wall clock wraps through formatElapsed.
    if (clockEnabled_)
        setStatus(kClockLine, formatElapsed(services_.loop.localSeconds() - autoPlayStart_));
}

void Controller::clockEnable() {
    services_.loop.killTimer(TIMER_CLOCK_ENABLE);
    clockEnabled_ = true;
}

void Controller::foregroundKeeper() {
    services_.loop.killTimer(TIMER_FOREGROUND);
    // A held mouse button counts like a game in front, so a drag in another window is never
    // interrupted.
    if (reader_.isGameInForeground() || primaryButtonDown()) {
        services_.loop.setTimer(TIMER_FOREGROUND, kForegroundCheckMs);
    } else if (!foregroundWaitArmed_) {
        // One grace period, so a user who glances at another window is not interrupted.
        foregroundWaitArmed_ = true;
        services_.loop.setTimer(TIMER_FOREGROUND, kForegroundGraceMs);
    } else {
        // The game is brought to the front only when it was still not in front at the check after
        // the grace period.
        reader_.bringGameToFront();
        foregroundWaitArmed_ = false;
        services_.loop.setTimer(TIMER_FOREGROUND, kForegroundCheckMs);
    }
}

void Controller::toTray() {
    services_.loop.killTimer(TIMER_TO_TRAY);
    view_.hideToTray();
}

// ---- commands ----

void Controller::armPlayTime() {
    // Unlimited play time leaves no timer. If no interval is given for the setting, no timer is
    // armed either.
    if (settings_.PlayTime == kPlayTimeUnlimited)
        services_.loop.killTimer(TIMER_PLAY_TIME);
    else if (const auto ms = playTimeIntervalMs(settings_.PlayTime))
        services_.loop.setTimer(TIMER_PLAY_TIME, *ms);
}

void Controller::toggleAutoPlay() {
    // Switching on needs the game to be located now; switching off always succeeds.
    if (!run_.autoPlayOn && !reader_.locateGame())
        return;
    run_.autoPlayOn = !run_.autoPlayOn;
    const bool on = run_.autoPlayOn;
    auto& loop = services_.loop;

    // A Play Hint run is excluded because its press came from the Play Hint button, not the
    // AutoPlay button.
    if (on && !run_.playHintPending) {
        // Move the pointer off the AutoPlay button the user has just pressed.
        const platform::Point p = services_.input.cursorPos();
        services_.input.setCursorPos({p.x, p.y - kCursorLiftPx});
    }
    if (!on)
        run_.playHintPending = false;

    if (on) {
        // All timers of a run are armed here and killed together below, so none of them outlives
        // the run.
        loop.setTimer(TIMER_AUTOPLAY_STEP, kFirstStepMs);
        armPlayTime();
        autoPlayStart_ = loop.localSeconds();
        loop.setTimer(TIMER_CLOCK, kClockMs);
    } else {
        loop.killTimer(TIMER_AUTOPLAY_STEP);
        loop.killTimer(TIMER_PLAY_TIME);
        loop.killTimer(TIMER_CLOCK);
    }
    // A run after the play time has ended plays again until its own time is over.
    if (settings_.PlayTime < kPlayTimeUnlimited && !settings_.AlwaysPlayAgain)
        settings_.AlwaysPlayAgain = true;
    if (on) {
        if (!reader_.isGameInForeground())
            reader_.bringGameToFront();
        loop.setTimer(TIMER_FOREGROUND, kForegroundCheckMs);
    } else {
        loop.killTimer(TIMER_FOREGROUND);
    }
    view_.setAutoPlayLook(on, expanded_);
}

void Controller::showHint() {
    // Hints are refused while auto-play is on or a step is waiting for the engine, so only one
    // read and choice runs at a time.
    if (!reader_.isGameAreaKnown() || run_.autoPlayOn || !readyForMove_)
        return;
    const model::ScreenCode code = reader_.readScreen();
    display_.setScreenCode(code);
    stats_.updateStatistics(code);
    const model::ActionList actions = chooser_.chooseAction(code);
    // A busy engine means the chosen list is not final; hintWait shows the best move when the
    // search ends.
    if (run_.isEngineBusy())
        services_.loop.setTimer(TIMER_HINT_WAIT, kSearchPollMs);
    else
        display_.setActions(actions);
}

void Controller::playHint() {
    if (!reader_.isGameAreaKnown() || run_.autoPlayOn || !readyForMove_)
        return;
    run_.playHintTick = services_.loop.tickCount();
    // The flag is set before the toggle so it skips the pointer lift and the step knows this run
    // plays only one move.
    run_.playHintPending = true;
    toggleAutoPlay();
    // The game was lost between the check and the toggle: no run started, so no run may be
    // marked as a Play Hint run (a later AutoPlay would otherwise stop after one move).
    if (!run_.autoPlayOn)
        run_.playHintPending = false;
}

void Controller::collapseExpand() {
    // Collapse and expand shift the buttons and window height by the same kCollapseDelta in
    // opposite directions, so the layout returns exactly.
    if (expanded_) {
        view_.setHintPanelVisible(false);
        view_.moveButtons(-kCollapseDelta);
        view_.changeWindowHeight(-kCollapseDelta);
        view_.setShowHintEnabled(false);
        view_.setCollapseButtonText("Expand");
        expanded_ = false;
    } else {
        view_.setHintPanelVisible(true);
        view_.moveButtons(kCollapseDelta);
        view_.changeWindowHeight(kCollapseDelta);
        // On expand, Show Hint is enabled only while auto-play is off; it is disabled while
        // collapsed.
        view_.setShowHintEnabled(!run_.autoPlayOn);
        view_.setCollapseButtonText("Collapse");
        expanded_ = true;
    }
    view_.setExpandedLook(expanded_);
}

void Controller::minimizeRequested() {
    // Without MinimizeToTray nothing is armed and the window simply minimises.
    if (settings_.MinimizeToTray)
        services_.loop.setTimer(TIMER_TO_TRAY, kToTrayDelayMs);
}

}  // namespace corvane::controller
