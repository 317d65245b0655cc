#pragma once
// EventLoop: time, sleeping, timers and message pumping of the UI thread. No code of the
// core reads a clock, sleeps or arms a timer except through this interface, so a simulated
// desktop can run the whole program in virtual time.

#include <cstdint>
#include <functional>

namespace corvane::platform {

class EventLoop {
  public:
    using TimerHandler = std::function<void(int timerId)>;
    using Task = std::function<void()>;

    virtual ~EventLoop() = default;

    // Milliseconds since the system started, as a 32-bit counter that wraps after about
    // 49.7 days. Compare ticks only by unsigned difference.
    virtual std::uint32_t tickCount() const = 0;
    // Local wall-clock time in whole seconds since 1970-01-01 00:00 local time.
    virtual std::int64_t localSeconds() const = 0;
    // Blocks the UI thread for `ms` milliseconds without dispatching anything.
    virtual void sleep(std::uint32_t ms) = 0;
    // Dispatches everything that is due now (posted tasks, expired timers, input), then
    // returns. Handlers may pump again (nested) and may arm or stop any timer.
    virtual void pump() = 0;

    // Window timers of the main window, by id. Arming a running id restarts it with the new
    // interval. A timer repeats every `intervalMs` until stopped; each expiry is delivered to
    // the timer handler during a pump, in order of due time, at most once per pump and id.
    virtual void setTimer(int timerId, std::uint32_t intervalMs) = 0;
    virtual void killTimer(int timerId) = 0;
    virtual bool isTimerActive(int timerId) const = 0;
    virtual void setTimerHandler(TimerHandler handler) = 0;

    // Runs `task` on the UI thread at the next pump. May be called from any thread.
    virtual void post(Task task) = 0;
};

}  // namespace corvane::platform
