#pragma once
// Launcher: how background work (the move search) is started. Production runs it on a
// worker thread; the simulated desktop runs it as a task at the next pump, so runs stay
// deterministic and the polling of the caller is still exercised.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/event_loop.h"

namespace corvane::platform {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts `job` without waiting for it. False when it could not be started (the job
    // then never runs).
    virtual bool launch(std::function<void()> job) = 0;
};

// Runs the jobs one after another, in order, on one worker thread that is started by the
// first launch and joined by the destructor once every job launched has run. No thread is
// started or left detached per job: under Wine, MinGW's thread library now and then lost a
// detached thread started just as the previous one was ending, so its job never ran. A job
// must not throw.
class ThreadLauncher final : public Launcher {
  public:
    ThreadLauncher() = default;
    ThreadLauncher(const ThreadLauncher&) = delete;
    ThreadLauncher& operator=(const ThreadLauncher&) = delete;
    ~ThreadLauncher() override;

    // False when the worker could not be started (the job then never runs).
    bool launch(std::function<void()> job) override;

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;  // started by the first launch
};

// Runs each job as a task of the event loop, at its next pump.
class LoopLauncher final : public Launcher {
  public:
    explicit LoopLauncher(EventLoop& loop) : loop_(loop) {}
    bool launch(std::function<void()> job) override;

  private:
    EventLoop& loop_;
};

}  // namespace corvane::platform
