#pragma once
// Launcher: how background work (the move search) is started. Production runs it on a
// detached thread; the simulated desktop runs it as a task at the next pump, so runs stay
// deterministic and the polling of the caller is still exercised.

#include <functional>

#include "platform/event_loop.h"

namespace corvane::platform {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts `job` without waiting for it. False when it could not be started (the job
    // then never runs).
    virtual bool launch(std::function<void()> job) = 0;
};

// Runs each job on a new detached std::thread.
class ThreadLauncher final : public Launcher {
  public:
    bool launch(std::function<void()> job) override;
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
