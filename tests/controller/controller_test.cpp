/*
 * Drives the real controller on a virtual event loop with scripted doubles for the reader,
 * chooser, input, windows and view. The tests check its timers, status lines, reads and plays at
 * exact virtual times. Rig starts the controller with the pointer at the point later tests use as
 * over the AutoPlay button; tests then set the doubles, call the controller's commands and advance
 * the loop. With PlaySpeed 2, auto-play steps come 602 ms apart after the first at 500 ms, as
 * tickAt gives them. The main tick runs every 500 ms and reads only while auto-play is off.
 */
#include "controller/controller.h"

#include <gtest/gtest.h>

#include <tuple>

#include "testing/controller_doubles.h"

using namespace corvane;
using namespace corvane::controller;
using namespace corvane::testing;
using platform::Button;
using platform::Point;

namespace {

// The real controller on a virtual event loop with scripted collaborators. Time 0 is the
// end of the window's initialisation.
struct Rig : ControllerInDoubles {
    // The pointer starts at (1150, 550), and start() arms the controller's timers at virtual time
    // 0.
    Rig() {
        input.cursor = {1150, 550};
        ctl.start();
    }
    // Reads made by auto-play steps at or after `from`.
    std::vector<std::uint64_t> readsFrom(std::uint64_t from) const {
        std::vector<std::uint64_t> out;
        for (auto t : reader.readTimes)
            if (t >= from)
                out.push_back(t);
        return out;
    }
    // Adds window 77 with the bug-report dialog's class and title. While it exists the main tick
    // neither reads nor locates, and erasing it resumes monitoring.
    void openBugReport() { windows.windows[77] = {{0, 0, 300, 200}, "libBRDlg", "Send Bug Report"}; }
};

// Auto-play ticks after switching on at time 0 with PlaySpeed 2 and instant steps.
constexpr std::uint64_t tickAt(int k) {
    // First step at 500 ms, then every 301 × PlaySpeed ms: tickAt(1) = 1102, tickAt(4) = 2908,
    // tickAt(6) = 4112, tickAt(9) = 5918, tickAt(12) = 7724.
    return 500 + 602 * static_cast<std::uint64_t>(k);
}

}  // namespace

TEST(ControllerStart, WritesTheCountsAndArmsTheTickAndTheClockEnable) {
    Rig r;
    EXPECT_EQ(r.view.lines[2], "Games: 0");
    EXPECT_EQ(r.view.lines[4], "Wins: 0");
    // A main tick every 500 ms, and a 60,000 ms timer that enables the clock once and is then
    // stopped.
    EXPECT_EQ(r.loop.timerInterval(TIMER_TICK), 500u);
    EXPECT_EQ(r.loop.timerInterval(TIMER_CLOCK_ENABLE), 60000u);
    EXPECT_EQ(r.ctl.state(), (ControllerState{false, true, false, true, 0, 0}));
    r.loop.advance(60000);
    EXPECT_TRUE(r.ctl.state().clockEnabled);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_CLOCK_ENABLE));
}

TEST(MainTick, StatusFollowsWhatTheLocatorKnows) {
    struct Case {
        const char* name;
        bool areaKnown, locatable, windowKnown, settling, bugReport;
        const char* status;
        std::size_t reads;
    };
    // A read happens only when the area is known or can be located now. The settling and searching
    // statuses differ only in the lower-case first letter, and an open bug report blanks the
    // status and skips locating.
    const Case cases[] = {
        {"area known", true, false, true, false, false, "Monitoring game...", 1},
        {"located now", false, true, false, false, false, "Monitoring game...", 1},
        {"no window", false, false, false, false, false, "Game Not Found", 0},
        {"settling", false, false, true, true, false, "searching for game area", 0},
        {"searching", false, false, true, false, false, "Searching for game area", 0},
        {"bug report open", true, true, true, false, true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.reader.areaKnown = c.areaKnown;
        r.reader.locatable = c.locatable;
        r.reader.windowKnown = c.windowKnown;
        r.reader.settling = c.settling;
        if (c.bugReport)
            r.openBugReport();
        // Nothing reads before 500 ms; then exactly the expected reads happen at 500.
        r.loop.advance(499);
        EXPECT_TRUE(r.reader.readTimes.empty());
        r.loop.advance(1);
        EXPECT_EQ(r.view.lines[0], c.status);
        EXPECT_EQ(r.reader.readTimes.size(), c.reads);
        EXPECT_EQ(r.loop.timerDue(TIMER_TICK), 1000u);  // re-armed in every case
        if (c.bugReport) {
            EXPECT_EQ(r.reader.locateCalls, 0);
        }
    }
}

TEST(MainTick, MonitorsEveryHalfSecondAndResumesWhenTheBugReportCloses) {
    Rig r;
    r.chooser.answer = {6};
    r.openBugReport();
    // The ticks at 500 and 1000 fall while the bug report is open and read nothing; the ticks at
    // 1500 and 2000 read after it closes.
    r.loop.advance(1000);
    EXPECT_TRUE(r.reader.readTimes.empty());
    r.windows.windows.erase(77);
    r.loop.advance(1000);
    EXPECT_EQ(r.reader.readTimes, (std::vector<std::uint64_t>{1500, 2000}));
    EXPECT_EQ(r.display.codes.size(), 2u);
    EXPECT_EQ(r.display.actions, (std::vector<model::ActionList>{{6}, {6}}));

    r.run.settings.AlwaysHint = false;  // then the engine is not asked while monitoring
    // The tick at 2500 still reads and shows its code, making three codes, but it neither asks the
    // chooser nor shows actions.
    r.loop.advance(500);
    EXPECT_EQ(r.chooser.asked.size(), 2u);
    EXPECT_EQ(r.display.actions.size(), 2u);
    EXPECT_EQ(r.display.codes.size(), 3u);
}

TEST(ToggleAutoPlay, SwitchesOnWithItsTimersAndOffAgain) {
    Rig r;
    r.input.cursor = {500, 400};
    r.ctl.toggleAutoPlay();
    EXPECT_TRUE(r.run.autoPlayOn);
    // Switching on moves the pointer 25 px up, from (500, 400) to (500, 375); switching off leaves
    // it there.
    EXPECT_EQ(r.input.cursor, (Point{500, 375}));
    EXPECT_EQ(r.loop.timerInterval(TIMER_AUTOPLAY_STEP), 500u);
    EXPECT_EQ(r.loop.timerInterval(TIMER_CLOCK), 1000u);
    EXPECT_EQ(r.loop.timerInterval(TIMER_FOREGROUND), 500u);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_PLAY_TIME));  // PlayTime 6: no limit
    EXPECT_TRUE(r.view.autoPlayLook);
    EXPECT_FALSE(r.view.showHintEnabled);
    EXPECT_FALSE(r.view.playHintEnabled);

    r.ctl.toggleAutoPlay();
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_EQ(r.input.cursor, (Point{500, 375}));
    for (int id : {TIMER_AUTOPLAY_STEP, TIMER_PLAY_TIME, TIMER_CLOCK, TIMER_FOREGROUND})
        EXPECT_FALSE(r.loop.isTimerActive(id)) << id;
    EXPECT_TRUE(r.view.showHintEnabled);
    EXPECT_TRUE(r.view.playHintEnabled);
}

TEST(ToggleAutoPlay, DoesNothingWhenTheGameCannotBeLocated) {
    Rig r;
    r.reader.locatable = false;
    r.ctl.toggleAutoPlay();
    EXPECT_FALSE(r.run.autoPlayOn);
    // The pointer is left at its start point, since the toggle returned before moving it.
    EXPECT_EQ(r.input.cursor, (Point{1150, 550}));
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_AUTOPLAY_STEP));
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_FOREGROUND));
}

TEST(ToggleAutoPlay, ArmsThePlayTimeAndRestoresAlwaysPlayAgain) {
    struct Case {
        std::int32_t playTime;
        bool alwaysPlayAgainAfter;  // starting from false
        std::uint32_t timer106;     // 0: stopped; otherwise its interval
    };
    // PlayTime 0 to 5 arm intervals from 3,600,000 up to 86,400,000 ms and set AlwaysPlayAgain. 6
    // stops the timer. 7 and -1 leave the preset 1234 ms timer as it was, but only -1 sets
    // AlwaysPlayAgain.
    const Case cases[] = {
        {0, true, 3'600'000},  {1, true, 7'200'000},  {2, true, 14'400'000}, {3, true, 28'800'000},
        {4, true, 57'600'000}, {5, true, 86'400'000}, {6, false, 0},  // stopped, setting kept
        {7, false, 1234},      {-1, true, 1234},  // unknown values leave the timer as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playTime);
        Rig r;
        r.run.settings.PlayTime = c.playTime;
        r.run.settings.AlwaysPlayAgain = false;
        r.loop.setTimer(TIMER_PLAY_TIME, 1234);
        r.ctl.toggleAutoPlay();
        EXPECT_EQ(r.run.settings.AlwaysPlayAgain, c.alwaysPlayAgainAfter);
        EXPECT_EQ(r.loop.timerInterval(TIMER_PLAY_TIME), c.timer106);
    }
}

TEST(AutoPlay, FirstStepAfter500msThenPlaySpeedTimes301FromTheEndOfEachStep) {
    const std::tuple<std::int32_t, std::uint64_t> cases[] = {{2, 602}, {10, 3010}, {1, 301}};
    for (const auto& [speed, interval] : cases) {
        SCOPED_TRACE(speed);
        Rig r;
        r.run.settings.PlaySpeed = speed;
        r.chooser.answer = {4};
        r.reader.playPauseMs = 100;  // each step's list takes 100 ms to play
        r.ctl.toggleAutoPlay();
        // Each step reads, plays a 100 ms list, then re-arms its interval from the step's end. At
        // speed 2 the reads come at 500, 1202, 1904 and 2606, and the loop stops exactly at the
        // fourth.
        r.loop.advance(500 + 3 * (100 + interval));
        const std::uint64_t i = interval;
        EXPECT_EQ(r.readsFrom(0), (std::vector<std::uint64_t>{500, 600 + i, 700 + 2 * i, 800 + 3 * i}));
        EXPECT_EQ(r.reader.played.size(), 4u);
        EXPECT_TRUE(r.ctl.state().readyForMove);
    }
}

TEST(AutoPlay, MainTickReadsNothingWhileAutoPlayRunsAndShowsPlaying) {
    Rig r;
    r.ctl.toggleAutoPlay();
    r.loop.advance(1100);  // main ticks at 500 and 1000, one step at 500
    EXPECT_EQ(r.readsFrom(0), (std::vector<std::uint64_t>{500}));
    EXPECT_EQ(r.view.lines[0], "Playing...");
    EXPECT_EQ(r.display.actions.size(), 0u);  // the action list is not shown during auto-play
}

TEST(AutoPlay, EndOfGamePanelStopsBeforeTheEngineUnlessAlwaysPlayAgain) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again);
        Rig r;
        r.run.settings.AlwaysPlayAgain = again;
        r.reader.current = panelCode();
        r.chooser.answer = {8};
        r.ctl.toggleAutoPlay();
        r.loop.advance(500);
        // Without AlwaysPlayAgain the panel ends auto-play before the chooser is asked and before
        // anything is played; either way the panel counts as one game.
        EXPECT_EQ(r.run.autoPlayOn, again);
        EXPECT_EQ(r.chooser.asked.size(), again ? 1u : 0u);
        EXPECT_EQ(r.reader.played.size(), again ? 1u : 0u);
        EXPECT_EQ(r.ctl.state().gamesPlayed, 1);
    }
}

TEST(AutoPlay, ASearchAcrossSeveralTicksIsPlayedOnceByTheMoveWait) {
    Rig r;
    // The search runs for 2000 ms from the step at 500, so its result is ready at 2500.
    r.chooser.searchMs = 2000;
    r.chooser.searchMove = {300, 200};
    r.ctl.toggleAutoPlay();
    r.loop.advance(500);
    EXPECT_FALSE(r.ctl.state().readyForMove);
    // The step did not play; a 20 ms move-wait timer polls for the search's result instead.
    EXPECT_EQ(r.loop.timerInterval(TIMER_MOVE_WAIT), 20u);
    r.loop.advance(500);  // main tick at 1000 while the search runs
    EXPECT_EQ(r.view.lines[0], "Thinking...");
    r.loop.advance(1999);  // ticks at 1102, 1704, 2306 skip the step
    EXPECT_EQ(r.readsFrom(0), (std::vector<std::uint64_t>{500, 2500}));
    EXPECT_EQ(r.reader.played, (std::vector<model::ActionList>{{13}}));
    EXPECT_TRUE(r.ctl.state().readyForMove);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_MOVE_WAIT));
    EXPECT_EQ(r.loop.timerDue(TIMER_AUTOPLAY_STEP), 2500u + 602u);  // re-armed by the move wait
    r.loop.advance(602);
    // The next step after 3000 is at 3102, and it asks the chooser a second time.
    EXPECT_EQ(r.readsFrom(3000), (std::vector<std::uint64_t>{3102}));
    EXPECT_EQ(r.chooser.asked.size(), 2u);
    EXPECT_EQ(r.view.lines[0], "Playing...");
}

TEST(AutoPlay, SwitchingOffWhileTheMoveWaitPollsPlaysNothingAndDoesNotRearm) {
    Rig r;
    r.chooser.searchMs = 1000;
    r.chooser.searchMove = {300, 200};
    r.ctl.toggleAutoPlay();
    // Auto-play is switched off at 600, while the search begun at 500 runs until 1500.
    r.loop.advance(600);
    r.ctl.toggleAutoPlay();
    EXPECT_TRUE(r.loop.isTimerActive(TIMER_MOVE_WAIT));
    r.ctl.showHint();  // ignored while the move is waited for
    r.ctl.playHint();
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_TRUE(r.display.codes.size() == 1u);  // only the step's own code
    r.loop.advance(1000);
    // When the search ends at 1500 nothing is played, readiness is restored, and neither the move
    // wait nor the step timer keeps running.
    EXPECT_TRUE(r.reader.played.empty());
    EXPECT_TRUE(r.ctl.state().readyForMove);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_MOVE_WAIT));
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_AUTOPLAY_STEP));
}

TEST(AutoPlay, LostGameWindowEndsAutoPlayAtTheNextTick) {
    Rig r;
    r.ctl.toggleAutoPlay();
    r.loop.advance(700);
    // From 700 the area, the window and a new location are all unavailable, so the step at 1102
    // ends auto-play.
    r.reader.windowKnown = r.reader.areaKnown = false;
    r.reader.locatable = false;
    r.loop.advance(402);  // tick at 1102
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_AUTOPLAY_STEP));
}

TEST(PlayTime, OverClearsAlwaysPlayAgainAndStopsAtTheNextEndOfGamePanel) {
    Rig r;
    r.run.settings.PlayTime = 0;
    r.run.settings.AlwaysHint = false;  // only auto-play steps ask the engine
    r.chooser.answer = {1};
    r.ctl.toggleAutoPlay();
    // PlayTime 0 arms 3,600,000 ms. AlwaysPlayAgain stays set up to the last millisecond and is
    // cleared when the timer fires, which also stops the timer.
    r.loop.advance(3'600'000 - 1);
    EXPECT_TRUE(r.run.settings.AlwaysPlayAgain);
    r.loop.advance(1);
    EXPECT_FALSE(r.run.settings.AlwaysPlayAgain);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_PLAY_TIME));
    r.loop.advance(5000);
    EXPECT_TRUE(r.run.autoPlayOn);  // the game in progress goes on
    const auto asked = r.chooser.asked.size();
    // The panel appears before the next step, and that step ends auto-play without asking the
    // chooser.
    r.reader.current = panelCode();
    r.loop.advance(602);
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_EQ(r.chooser.asked.size(), asked);

    EXPECT_TRUE(r.run.settings.AlwaysPlayAgain);  // the switch-off restores it already
    r.ctl.toggleAutoPlay();
    // A new run re-arms the full play time.
    EXPECT_EQ(r.loop.timerInterval(TIMER_PLAY_TIME), 3'600'000u);
}

TEST(PlayHint, EndsAfterTheFirstNonEmptyListWithoutMovingThePointer) {
    Rig r;
    r.chooser.answer = {5};
    // Play Hint starts auto-play for one list without moving the pointer, and records the tick of
    // the press.
    r.ctl.playHint();
    EXPECT_TRUE(r.run.autoPlayOn);
    EXPECT_TRUE(r.run.playHintPending);
    EXPECT_EQ(r.run.playHintTick, r.loop.tickCount());
    EXPECT_EQ(r.input.cursor, (Point{1150, 550}));
    r.loop.advance(500);
    EXPECT_EQ(r.reader.played, (std::vector<model::ActionList>{{5}}));
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_FALSE(r.run.playHintPending);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_AUTOPLAY_STEP));
}

TEST(PlayHint, EndsWhenTheMoveWaitPlaysTheSearchedMove) {
    Rig r;
    // The search from 500 ends at 1200. The move wait plays its list, and that ends the run before
    // 1300.
    r.chooser.searchMs = 700;
    r.chooser.searchMove = {300, 200};
    r.ctl.playHint();
    r.loop.advance(1300);
    EXPECT_EQ(r.reader.played, (std::vector<model::ActionList>{{13}}));
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_AUTOPLAY_STEP));
}

TEST(PlayHint, WithNothingToPlayGivesUpAtTheFirstStepThreeSecondsAfterThePress) {
    Rig r;
    r.ctl.playHint();
    r.loop.advance(tickAt(4));  // 2908: still under 3000 ms
    EXPECT_TRUE(r.run.autoPlayOn);
    // With nothing to play, each step measures the time since the press. Steps under 3000 ms go
    // on, and the step at 3510 is the first past it, so it alone stops the run.
    r.loop.advance(tickAt(5) - tickAt(4) - 1);
    EXPECT_TRUE(r.run.autoPlayOn);
    r.loop.advance(1);  // 3510
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_FALSE(r.run.playHintPending);
}

TEST(PlayHint, IsIgnoredUnlessTheAreaIsKnownAndAutoPlayIsOff) {
    {
        Rig r;
        r.reader.areaKnown = false;
        r.ctl.playHint();
        EXPECT_FALSE(r.run.autoPlayOn);
        EXPECT_FALSE(r.run.playHintPending);
    }
    {
        Rig r;
        r.ctl.toggleAutoPlay();
        r.ctl.playHint();
        EXPECT_FALSE(r.run.playHintPending);
    }
    {
        // The game is lost between the check and the toggle: no run, and no stale mark that
        // would end the next AutoPlay run after one move.
        Rig r;
        r.reader.locatable = false;
        r.ctl.playHint();
        EXPECT_FALSE(r.run.autoPlayOn);
        EXPECT_FALSE(r.run.playHintPending);
    }
}

TEST(HoldRule, AStillPressOfThreeSecondsEndsAutoPlay) {
    struct Case {
        const char* name;
        bool swapped;
        Button held;
        Point drift;  // where the pointer moves at 2500 ms, relative to the press
        bool overAutoPlay;
        std::optional<std::uint64_t> offAt;
    };
    // The step at 3510, one tick before the stop, is only 2408 ms after the press. A drift of {12,
    // 10} is about 15.6 px, beyond the slack. With swapped buttons only the Right press counts. A
    // press over AutoPlay never stops the run.
    const Case cases[] = {
        {"still", false, Button::Left, {0, 0}, false, tickAt(6)},  // press seen at 1102, 4112 - 1102 >= 3000
        {"small drift", false, Button::Left, {9, 12}, false, tickAt(6)},  // 15.0 px: not more than the slack
        {"moved", false, Button::Left, {12, 10}, false, tickAt(9)},       // restarts at 2908: off at 5918
        {"over AutoPlay", false, Button::Left, {0, 0}, true, std::nullopt},
        {"swapped, right", true, Button::Right, {0, 0}, false, tickAt(6)},
        {"swapped, left", true, Button::Left, {0, 0}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.input.swapped = c.swapped;
        r.ctl.toggleAutoPlay();
        const Point press = c.overAutoPlay ? Point{1150, 550} : Point{400, 300};
        r.loop.schedule(1000, [&] {
            r.input.cursor = press;
            r.input.held[c.held] = true;
        });
        r.loop.schedule(2500, [&] { r.input.cursor = {press.x + c.drift.x, press.y + c.drift.y}; });
        // Cases that never stop are checked up to tickAt(12), 7724 ms.
        const std::uint64_t end = c.offAt.value_or(tickAt(12));
        r.loop.advance(end - 1);
        EXPECT_TRUE(r.run.autoPlayOn);
        r.loop.advance(1);
        EXPECT_EQ(r.run.autoPlayOn, !c.offAt.has_value());
    }
}

TEST(Clock, StaysEmptyForTheFirstMinuteThenShowsTheRunTime) {
    Rig r;
    r.ctl.toggleAutoPlay();
    r.loop.advance(59'999);
    EXPECT_EQ(r.view.lines[1], "");
    // The clock is enabled at 60,000 and the run began at 0, so at 65,000 it shows one minute and
    // five seconds.
    r.loop.advance(5001);
    EXPECT_EQ(r.view.lines[1], "00:01:05");
    r.ctl.toggleAutoPlay();
    r.loop.advance(3000);
    EXPECT_EQ(r.view.lines[1], "00:01:05");  // the last value stays
    r.ctl.toggleAutoPlay();                  // a new run counts from its own start
    r.loop.advance(2000);
    EXPECT_EQ(r.view.lines[1], "00:00:02");
}

TEST(Clock, FormatsTheDifferenceAsHoursMinutesSecondsWrappingAtADay) {
    const std::tuple<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},     {65, "00:01:05"},    {3600 * 10 + 59, "10:00:59"},
        {86399, "23:59:59"}, {86405, "00:00:05"}, {-1, "23:59:59"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(formatElapsed(s), text) << s;
}

TEST(ForegroundKeeper, RaisesTheGameAfterOneGracePeriod) {
    Rig r;
    r.ctl.toggleAutoPlay();
    // The keeper's check at 1500 finds the game behind and starts a 3000 ms grace instead of
    // raising it.
    r.loop.schedule(1200, [&] { r.reader.inForeground = false; });
    r.loop.advance(4499);  // checks at 1500 (grace armed), next check 4500
    EXPECT_TRUE(r.reader.bringTimes.empty());
    r.loop.advance(1);
    EXPECT_EQ(r.reader.bringTimes, (std::vector<std::uint64_t>{4500}));
    // After raising, the keeper goes back to checking every 500 ms.
    EXPECT_EQ(r.loop.timerInterval(TIMER_FOREGROUND), 500u);
}

TEST(ForegroundKeeper, GraceIsGivenOnceUntilTheKeeperRaisesTheWindowItself) {
    Rig r;
    r.ctl.toggleAutoPlay();
    r.loop.schedule(1200, [&] { r.reader.inForeground = false; });  // grace armed at 1500
    r.loop.schedule(3000, [&] { r.reader.inForeground = true; });   // back by itself
    // After the grace, checks come every 500 ms, so the loss at 6200 is raised at the 6500 check.
    r.loop.schedule(6200, [&] { r.reader.inForeground = false; });  // lost again
    r.loop.advance(6500);
    EXPECT_EQ(r.reader.bringTimes, (std::vector<std::uint64_t>{6500}));  // no second grace
}

TEST(ForegroundKeeper, NeverRaisesWhileThePrimaryButtonIsHeld) {
    Rig r;
    r.ctl.toggleAutoPlay();
    r.reader.inForeground = false;
    r.input.held[Button::Left] = true;
    r.input.cursor = {1150, 550};  // over the AutoPlay button, so the hold rule does not stop
    r.loop.advance(10'000);
    EXPECT_TRUE(r.reader.bringTimes.empty());
    // A held primary button blocks raising for the whole 10 s, and auto-play stays on.
    EXPECT_TRUE(r.run.autoPlayOn);
}

TEST(ToggleAutoPlay, RaisesAGameThatIsNotInFront) {
    Rig r;
    r.reader.inForeground = false;
    r.ctl.toggleAutoPlay();
    // Switching on raises a game that is behind at once, at time 0.
    EXPECT_EQ(r.reader.bringTimes, (std::vector<std::uint64_t>{0}));
}

TEST(ShowHint, ShowsCodeAndActionsAndCountsTheScreen) {
    Rig r;
    r.chooser.answer = {7};
    r.reader.current = panelCode();
    r.ctl.showHint();
    // Show Hint reads once, shows that code and the chooser's actions, and counts the panel as a
    // game.
    EXPECT_EQ(r.display.codes, (std::vector<model::ScreenCode>{panelCode()}));
    EXPECT_EQ(r.display.actions, (std::vector<model::ActionList>{{7}}));
    EXPECT_EQ(r.view.lines[2], "Games: 1");
    EXPECT_TRUE(r.reader.played.empty());  // never clicks
    r.loop.advance(500);                   // the main tick sees the same panel
    // The tick at 500 sees the same panel and does not count it again.
    EXPECT_EQ(r.ctl.state().gamesPlayed, 1);
}

TEST(ShowHint, WaitsForARunningSearchAndShowsItsMoveIfItFoundOne) {
    for (bool found : {true, false}) {
        SCOPED_TRACE(found);
        Rig r;
        r.run.settings.AlwaysHint = false;
        r.chooser.searchMs = 100;
        r.chooser.searchMove = found ? Point{300, 200} : platform::kNoPoint;
        r.ctl.showHint();
        // While a search runs, the hint waits, polling every 20 ms, with nothing shown yet.
        EXPECT_EQ(r.loop.timerInterval(TIMER_HINT_WAIT), 20u);
        EXPECT_TRUE(r.display.actions.empty());
        r.loop.advance(120);
        EXPECT_FALSE(r.loop.isTimerActive(TIMER_HINT_WAIT));
        // The search ends at 100 and the wait reads again. It shows a second code and the list
        // {13} only when a move was found.
        EXPECT_EQ(r.reader.readTimes, (std::vector<std::uint64_t>{0, 100}));
        EXPECT_EQ(r.display.codes.size(), found ? 2u : 1u);
        EXPECT_EQ(r.display.actions,
                  found ? std::vector<model::ActionList>{{13}} : std::vector<model::ActionList>{});
    }
}

TEST(ShowHint, IsIgnoredWithoutAreaOrDuringAutoPlay) {
    Rig r;
    r.reader.areaKnown = false;
    r.ctl.showHint();
    r.reader.areaKnown = true;
    r.ctl.toggleAutoPlay();
    r.ctl.showHint();
    // Neither call reads: the first has no area, the second comes during auto-play.
    EXPECT_TRUE(r.reader.readTimes.empty());
}

TEST(CollapseExpand, TwoPressesRestoreTheLayout) {
    Rig r;
    const FakeView::Layout first = r.view.layout;
    r.ctl.collapseExpand();
    EXPECT_EQ(r.view.layout, (FakeView::Layout{391 - 232, {4, 5, 34, 34}, false}));
    EXPECT_EQ(r.view.collapseText, "Expand");
    EXPECT_FALSE(r.view.expandedLook);
    EXPECT_FALSE(r.view.showHintEnabled);
    EXPECT_FALSE(r.ctl.state().expanded);

    // Auto-play is switched on and off while collapsed. Its end re-enables Play Hint but not Show
    // Hint.
    r.ctl.toggleAutoPlay();
    r.ctl.toggleAutoPlay();
    EXPECT_FALSE(r.view.showHintEnabled);  // still collapsed
    EXPECT_TRUE(r.view.playHintEnabled);

    r.ctl.collapseExpand();
    EXPECT_EQ(r.view.layout, first);
    EXPECT_EQ(r.view.collapseText, "Collapse");
    EXPECT_TRUE(r.view.expandedLook);
    EXPECT_TRUE(r.view.showHintEnabled);
}

TEST(CollapseExpand, ExpandingDuringAutoPlayKeepsShowHintDisabled) {
    Rig r;
    r.ctl.collapseExpand();
    r.ctl.toggleAutoPlay();
    // Expanding while auto-play runs must not enable Show Hint; only switching auto-play off does.
    r.ctl.collapseExpand();
    EXPECT_FALSE(r.view.showHintEnabled);
    r.ctl.toggleAutoPlay();
    EXPECT_TRUE(r.view.showHintEnabled);
}

TEST(ToTray, MinimiseHidesToTheTray100msLaterOnlyWithMinimizeToTray) {
    for (bool toTray : {false, true}) {
        Rig r;
        r.run.settings.MinimizeToTray = toTray;
        r.ctl.minimizeRequested();
        // Nothing happens by 99 ms. The hide to the tray comes only with MinimizeToTray, and its
        // timer runs once.
        r.loop.advance(99);
        EXPECT_EQ(r.view.trayCalls, 0);
        r.loop.advance(1000);
        EXPECT_EQ(r.view.trayCalls, toTray ? 1 : 0);
        EXPECT_FALSE(r.loop.isTimerActive(TIMER_TO_TRAY));
    }
}

TEST(Controller, HandlersRunInsideThePausesOfAStep) {
    // A list that takes 2 s to play: the main tick, the clock and the keeper run inside it,
    // and the user can switch auto-play off; the step then does not re-arm.
    Rig r;
    r.chooser.answer = {2};
    r.reader.playPauseMs = 2000;
    r.ctl.toggleAutoPlay();
    // The step at 500 plays a list lasting until 2500. The switch-off at 1500 runs inside that
    // pause, so the step ends without re-arming.
    r.loop.schedule(1500, [&] { r.ctl.toggleAutoPlay(); });
    r.loop.advance(3000);
    EXPECT_FALSE(r.run.autoPlayOn);
    EXPECT_EQ(r.readsFrom(0).front(), 500u);
    EXPECT_FALSE(r.loop.isTimerActive(TIMER_AUTOPLAY_STEP));
    EXPECT_TRUE(r.ctl.state().readyForMove);
    EXPECT_GE(r.reader.readTimes.size(), 3u);  // main ticks read again once auto-play is off
}
