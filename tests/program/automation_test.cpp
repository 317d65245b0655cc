// The desktop program's automation in virtual time: when --autoplay presses AutoPlay, and
// when --quit-after-games closes the program.

#include "program/automation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "controller/fakes.h"
#include "input/fake_devices.h"
#include "sim/desktop/virtual_event_loop.h"

namespace corvane::program {
namespace {

constexpr platform::WindowId kGame = 42;

// The program's state around the automation, on a virtual clock.
struct World {
    World() { windows.windows[kGame] = {{0, 0, 860, 700}, "Chrome_WidgetWin_1", "game"}; }

    // Starts the automation on the loop, as the program does once its window shows.
    std::unique_ptr<Automation> start(AutomationOptions options) {
        const auto press = [this] {
            run.autoPlayOn = !run.autoPlayOn;
            if (!pressedAt)
                pressedAt = loop.now();
        };
        auto a = std::make_unique<Automation>(
            AutomationParts{loop, run, board, reader, windows, [] { return kGame; }, press,
                            [this] { return games; }, [this] { ++closes; }},
            options);
        loop.setTimerHandler([raw = a.get()](int id) { raw->onTimer(id); });
        a->start();
        return a;
    }

    sim::VirtualEventLoop loop;
    model::RunState run;
    model::BoardState board;
    corvane::testing::ScriptedReader reader{loop};
    corvane::testing::FakeWindows windows;
    std::optional<std::uint64_t> pressedAt;
    int games = 0;
    int closes = 0;
};

class AutomationTest : public ::testing::Test, protected World {};

// The browser must have been prepared, in an unchanged window, for kPreparedStableMs counted
// from the last check that saw otherwise (checks every 100 ms).
TEST(Automation, AutoPlayWaitsForTheBrowserPreparedInAStillWindow) {
    struct Case {
        const char* what;
        std::optional<std::uint64_t> preparedAt;  // none: prepared from the start
        std::optional<std::uint64_t> movedAt;     // the game window changes size
        std::uint64_t pressed;
    };
    const Case cases[] = {
        {"prepared and still from the start: 1600 ms after the first check", {}, {}, 1700},
        {"prepared at 2450 ms: 1600 ms after the check at 2400", 2450, {}, 4000},
        {"resized at 1050 ms: 1600 ms after the check at 1100", {}, 1050, 2700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.reader.settling = c.preparedAt.has_value();
        if (c.preparedAt)
            w.loop.schedule(*c.preparedAt, [&w] { w.reader.settling = false; });
        if (c.movedAt)
            w.loop.schedule(*c.movedAt, [&w] { w.windows.windows[kGame].rect.right += 20; });
        auto automation = w.start({.autoPlay = true});
        w.loop.advance(10000);
        EXPECT_EQ(w.pressedAt, c.pressed);
        EXPECT_TRUE(w.run.autoPlayOn);
        EXPECT_TRUE(automation->autoPlayPressed());
    }
}

TEST_F(AutomationTest, AutoPlayIsPressedAnywayOnceTheGameHasBeenLocatedLongEnough) {
    reader.areaKnown = false;
    reader.settling = true;  // never prepared
    loop.schedule(1050, [this] { reader.areaKnown = true; });
    auto automation = start({.autoPlay = true});
    loop.advance(21000);
    EXPECT_FALSE(pressedAt);
    loop.advance(200);
    EXPECT_EQ(pressedAt, 1100u + Automation::kPressAnywayMs);
}

TEST_F(AutomationTest, AutoPlayAlreadyOnIsNotSwitchedOff) {
    run.autoPlayOn = true;
    auto automation = start({.autoPlay = true});
    loop.advance(3000);
    EXPECT_TRUE(run.autoPlayOn);
    EXPECT_TRUE(automation->autoPlayPressed());
}

// The program closes once the games are counted and the end-of-game panel has been left, or
// auto-play has stopped on it.
TEST_F(AutomationTest, QuitsAfterTheCountedGamesOffTheEndOfGamePanel) {
    run.autoPlayOn = true;
    board.screenKind = model::ScreenKind::Menu;
    auto automation = start({.quitAfterGames = 2});
    games = 1;
    loop.advance(1000);
    EXPECT_EQ(closes, 0);
    games = 2;
    loop.advance(1000);
    EXPECT_TRUE(automation->countReached());
    EXPECT_EQ(closes, 0) << "still on the end-of-game panel with auto-play on";
    board.screenKind = model::ScreenKind::Board;
    loop.advance(100);
    EXPECT_EQ(closes, 1);

    closes = 0;
    board.screenKind = model::ScreenKind::Menu;
    run.autoPlayOn = false;  // auto-play stopped on the panel
    loop.advance(100);
    EXPECT_EQ(closes, 1);
}

TEST_F(AutomationTest, NothingToDoArmsNoTimerAndOtherTimersAreNotItsOwn) {
    auto idle = start({});
    EXPECT_FALSE(loop.isTimerActive(Automation::TIMER_AUTOMATION));
    EXPECT_FALSE(idle->onTimer(controller::TIMER_TICK));
    auto busy = start({.quitAfterGames = 1});
    EXPECT_EQ(loop.timerInterval(Automation::TIMER_AUTOMATION), Automation::kCheckMs);
    busy->stop();
    EXPECT_FALSE(loop.isTimerActive(Automation::TIMER_AUTOMATION));
}

}  // namespace
}  // namespace corvane::program
