/*
 * Tests a simulated event loop whose clock moves only when sleep, advance or runUntil move it. The
 * tests cover 32-bit tick wraparound, repeating and restarted timers, the order of timers due at
 * the same moment, posted tasks, nested pumping inside a timer handler, and scheduled callbacks.
 * Every timer is delivered through the one handler set with setTimerHandler. Recorder wraps that
 * handler to log each id with the virtual time it fired.
 */
#include "sim/desktop/virtual_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane::sim::VirtualEventLoop;

namespace {

// Holds a reference to the loop, so the loop must outlive it; the handler captures this, so the
// Recorder must stay in place after attach.
struct Recorder {
    VirtualEventLoop& loop;
    std::vector<std::pair<int, std::uint64_t>> fired;  // (id, virtual time)
    void attach() {
        loop.setTimerHandler([this](int id) { fired.emplace_back(id, loop.now()); });
    }
};

}  // namespace

TEST(VirtualEventLoop, TickWrapsAndDiffersUnsigned) {
    // The tick count starts 0x100 below the 32-bit wrap, so sleeping 0x200 ends 0x100 past zero;
    // the unsigned difference still comes out as 0x200.
    VirtualEventLoop loop(0xFFFFFF00u);
    const std::uint32_t start = loop.tickCount();
    loop.sleep(0x200);
    EXPECT_LT(loop.tickCount(), start);  // wrapped past 2^32
    EXPECT_EQ(static_cast<std::uint32_t>(loop.tickCount() - start), 0x200u);
}

TEST(VirtualEventLoop, SleepAdvancesTimeAndLocalSecondsFollow) {
    // Local seconds start at 1000 and gain whole seconds of virtual time: 2500 ms gives 1000 + 2 =
    // 1002.
    VirtualEventLoop loop(0, 1000);
    loop.sleep(2500);
    EXPECT_EQ(loop.now(), 2500u);
    EXPECT_EQ(loop.localSeconds(), 1002);
}

TEST(VirtualEventLoop, TimersRepeatUntilStoppedAndFireInDueOrder) {
    VirtualEventLoop loop;
    Recorder rec{loop, {}};
    rec.attach();
    loop.setTimer(2, 300);
    loop.setTimer(1, 200);
    loop.advance(650);  // at 600 both are due: 2 was re-armed first (at 300), so it goes first
    std::vector<std::pair<int, std::uint64_t>> expected{{1, 200}, {2, 300}, {1, 400}, {2, 600}, {1, 600}};
    EXPECT_EQ(rec.fired, expected);
    loop.killTimer(1);
    rec.fired.clear();
    // With timer 1 killed, advancing from 650 to 950 leaves only timer 2, due at 900.
    loop.advance(300);
    EXPECT_EQ(rec.fired, (std::vector<std::pair<int, std::uint64_t>>{{2, 900}}));
}

TEST(VirtualEventLoop, ArmingARunningTimerRestartsIt) {
    VirtualEventLoop loop;
    Recorder rec{loop, {}};
    rec.attach();
    loop.setTimer(7, 500);
    loop.advance(400);
    loop.setTimer(7, 500);  // restart at 400: next expiry at 900, not 500
    loop.advance(450);
    // At 850 the restarted timer is still 50 ms short, and the old 500 expiry never fired.
    EXPECT_TRUE(rec.fired.empty());
    loop.advance(50);
    ASSERT_EQ(rec.fired.size(), 1u);
    EXPECT_EQ(rec.fired[0].second, 900u);
}

TEST(VirtualEventLoop, HandlerMayStopOrRearmItsOwnTimerAndArmOthers) {
    VirtualEventLoop loop;
    std::vector<std::pair<int, std::uint64_t>> fired;
    loop.setTimerHandler([&](int id) {
        fired.emplace_back(id, loop.now());
        if (id == 1) {
            loop.killTimer(1);      // one-shot
            loop.sleep(50);         // a slow handler
            loop.setTimer(1, 100);  // re-armed from the end of the handler
            // The size is 1 only on the first entry, so timer 2 is armed once: at 150, due at 180.
            if (fired.size() == 1)
                loop.setTimer(2, 30);
        } else {
            loop.killTimer(2);
        }
    });
    loop.setTimer(1, 100);
    loop.advance(400);
    // 1 at 100 (handler ends at 150), 2 at 180, 1 at 250 (ends 300), 1 at 400.
    std::vector<std::pair<int, std::uint64_t>> expected{{1, 100}, {2, 180}, {1, 250}, {1, 400}};
    EXPECT_EQ(fired, expected);
}

TEST(VirtualEventLoop, PostedTasksRunAtTheNextPumpOnly) {
    VirtualEventLoop loop;
    int runs = 0;
    loop.post([&] {
        ++runs;
        // A task posted during a pump waits for the next pump, so one pump cannot loop forever on
        // tasks that post more tasks.
        loop.post([&] { runs += 10; });  // left for the following pump
    });
    EXPECT_EQ(runs, 0);
    loop.pump();
    EXPECT_EQ(runs, 1);
    loop.pump();
    EXPECT_EQ(runs, 11);
}

TEST(VirtualEventLoop, NestedPumpingDeliversOtherTimersInsideAHandler) {
    VirtualEventLoop loop;
    std::vector<std::string> log;
    loop.setTimerHandler([&](int id) {
        log.push_back("enter " + std::to_string(id));
        if (id == 105) {
            loop.killTimer(105);
            // a message-pumping wait of 300 ms, as the action player does
            const std::uint32_t start = loop.tickCount();
            // The unsigned subtraction stays correct across tick wrap; timer 104 falls due at 200
            // inside this wait and is delivered nested, so it enters and leaves before 105 leaves.
            while (loop.tickCount() - start < 300u) {
                loop.pump();
                loop.sleep(1);
            }
        } else {
            loop.killTimer(id);
        }
        log.push_back("leave " + std::to_string(id));
    });
    loop.setTimer(105, 100);
    loop.setTimer(104, 200);
    loop.advance(500);
    std::vector<std::string> expected{"enter 105", "enter 104", "leave 104", "leave 105"};
    EXPECT_EQ(log, expected);
}

TEST(VirtualEventLoop, RunUntilStopsWhenDoneOrAtTheLimit) {
    VirtualEventLoop loop;
    int count = 0;
    loop.setTimerHandler([&](int) { ++count; });
    loop.setTimer(1, 100);
    // The timer fires at 100, 200 and 300, and the third firing makes the predicate true, so the
    // loop stops at 300.
    EXPECT_TRUE(loop.runUntil([&] { return count == 3; }, 10'000));
    EXPECT_EQ(loop.now(), 300u);
    // A predicate that never holds uses up the whole 1000 ms limit, so the clock moves from 300 to
    // 1300 and runUntil returns false.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 1000));
    EXPECT_EQ(loop.now(), 1300u);
}

TEST(VirtualEventLoop, ScheduledCallbacksRunInVirtualTime) {
    VirtualEventLoop loop;
    std::vector<std::uint64_t> at;
    // Callbacks run in order of due time, not of registration, so 120 runs before 250.
    loop.schedule(250, [&] { at.push_back(loop.now()); });
    loop.schedule(120, [&] { at.push_back(loop.now()); });
    loop.advance(1000);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{120, 250}));
}
