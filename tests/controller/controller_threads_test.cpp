// The move wait picks up a move that a real worker thread publishes: the worker stores
// bestMove and then clears engineBusy (release); the controller's 20 ms polls load the flag
// (acquire) and only then the move. Run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "controller/controller.h"
#include "testing/controller_doubles.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

class ThreadedChooser final : public model::ActionChooser {
  public:
    explicit ThreadedChooser(model::RunState& run) : run_(run) {}
    ~ThreadedChooser() override {
        release.store(true, std::memory_order_release);
        if (worker_.joinable())
            worker_.join();
    }
    model::ActionList chooseAction(const model::ScreenCode&) override {
        if (worker_.joinable())
            return {};
        run_.engineBusy.store(true, std::memory_order_release);
        worker_ = std::thread([this] {
            // The search "ends" only once the test has seen the controller waiting for it.
            while (!release.load(std::memory_order_acquire)) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            run_.bestMove.store({321, 123});
            run_.engineBusy.store(false, std::memory_order_release);
        });
        return {};
    }

    std::atomic<bool> release{false};

  private:
    model::RunState& run_;
    std::thread worker_;
};

}  // namespace

TEST(ControllerThreads, MoveWaitPlaysTheMoveAWorkerPublished) {
    CoreDoubles core;
    auto& [loop, screen, input, windows, run, board, reader, display, view] = core;
    ThreadedChooser chooser{run};
    controller::Controller ctl{run, board, {loop, input, windows}, reader, chooser, display, view};
    ctl.start();
    ctl.toggleAutoPlay();
    loop.advance(500);  // the first step starts the search
    ASSERT_FALSE(ctl.state().readyForMove);
    chooser.release.store(true, std::memory_order_release);
    for (int i = 0; i < 5000 && !ctl.state().readyForMove; ++i) {
        loop.advance(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ctl.state().readyForMove);
    EXPECT_EQ(reader.played, (std::vector<model::ActionList>{{13}}));
    EXPECT_EQ(run.bestMove.load(), (platform::Point{321, 123}));
}
