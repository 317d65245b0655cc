// QtEventLoop: timers by id, restart on re-arm, posts from other threads, time.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>

#include <thread>
#include <vector>

#include "app/qt_event_loop.h"
#include "gui_fixture.h"

namespace corvane::app {
namespace {

class QtEventLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { test::application(); }

    // Pumps until `done` holds, at most 10 s; whether it held.
    template <typename Done>
    bool pumpUntil(Done done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000) {
            loop.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Pumps for `ms` milliseconds of real time.
    void pumpFor(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            loop.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QtEventLoop loop;
    std::vector<int> fired;
};

TEST_F(QtEventLoopTest, TimersFireByIdUntilKilled) {
    loop.setTimerHandler([this](int id) { fired.push_back(id); });
    loop.setTimer(104, 20);
    loop.setTimer(108, 60000);
    EXPECT_TRUE(loop.isTimerActive(104));
    EXPECT_EQ(loop.timerInterval(104), 20);
    ASSERT_TRUE(pumpUntil([&] { return std::count(fired.begin(), fired.end(), 104) >= 3; }));
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 108), 0);

    loop.killTimer(104);
    EXPECT_FALSE(loop.isTimerActive(104));
    fired.clear();
    pumpFor(60);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 104), 0);
    loop.killTimer(999);  // never armed: nothing happens
}

// A timer never fires before its interval has passed, so re-arming it shows in when it fires:
// counted from the re-arming, not from the first arming.
TEST_F(QtEventLoopTest, ArmingARunningTimerRestartsIt) {
    loop.setTimerHandler([this](int id) { fired.push_back(id); });
    QElapsedTimer sinceRearm;
    loop.setTimer(105, 300);
    pumpFor(200);
    loop.setTimer(105, 300);
    sinceRearm.start();
    ASSERT_TRUE(pumpUntil([&] { return !fired.empty(); }));
    EXPECT_GE(sinceRearm.elapsed(), 250) << "fired as armed first, not as re-armed";
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(QtEventLoopTest, AHandlerThatStopsAndReArmsItsTimerDoesNotNestWhilePumping) {
    int depth = 0;
    int maxDepth = 0;
    loop.setTimerHandler([&](int id) {
        loop.killTimer(id);
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        fired.push_back(id);
        pumpFor(20);  // a pumping wait inside the step, as the action player does
        if (fired.size() < 3)
            loop.setTimer(id, 5);
        --depth;
    });
    loop.setTimer(112, 5);
    ASSERT_TRUE(pumpUntil([&] { return fired.size() >= 3; }));
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(QtEventLoopTest, PostedTasksRunOnTheUiThreadAtThePump) {
    const auto uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> ran{false};
    std::thread worker([&] {
        loop.post([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    worker.join();
    EXPECT_FALSE(ran.load());
    loop.pump();
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(ranOn, uiThread);
}

TEST_F(QtEventLoopTest, ATimerHandlerMayReplaceTheHandler) {
    loop.setTimerHandler([this](int id) {
        fired.push_back(id);
        loop.setTimerHandler({});  // the controller going away inside its own handler
    });
    loop.setTimer(107, 5);
    ASSERT_TRUE(pumpUntil([&] { return !fired.empty(); }));
    pumpFor(40);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(QtEventLoopTest, TickAndLocalTime) {
    const std::uint32_t before = loop.tickCount();
    loop.sleep(30);
    const std::uint32_t elapsed = loop.tickCount() - before;  // unsigned difference survives the wrap
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 1000u);

    const QDateTime now = QDateTime::currentDateTime();
    const std::int64_t expected = now.toSecsSinceEpoch() + now.offsetFromUtc();
    EXPECT_LE(std::llabs(loop.localSeconds() - expected), 1);
}

}  // namespace
}  // namespace corvane::app
