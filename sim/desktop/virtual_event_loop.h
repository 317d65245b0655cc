#pragma once
// VirtualEventLoop: the event loop of the simulated desktop. Time is virtual: it moves only
// when the program sleeps or when a test or the simulation advances it, so a run of many
// games takes seconds of real time and the same inputs give the same run.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/event_loop.h"

namespace corvane::sim {

class VirtualEventLoop final : public platform::EventLoop {
  public:
    // `startTick` is the 32-bit tick at virtual time 0 (choose one near 2^32 to exercise the
    // wrap); `startLocalSeconds` is the local wall-clock time at virtual time 0.
    explicit VirtualEventLoop(std::uint32_t startTick = 1'000'000,
                              std::int64_t startLocalSeconds = 1'800'000'000);

    std::uint32_t tickCount() const override;
    std::int64_t localSeconds() const override;
    void sleep(std::uint32_t ms) override;
    void pump() override;
    void setTimer(int timerId, std::uint32_t intervalMs) override;
    void killTimer(int timerId) override;
    bool isTimerActive(int timerId) const override;
    void setTimerHandler(TimerHandler handler) override;
    void post(Task task) override;

    // Virtual milliseconds since the loop was made (64-bit, never wraps).
    std::uint64_t now() const { return now_; }
    // Interval of an armed timer, or 0 when it is not armed.
    std::uint32_t timerInterval(int timerId) const;
    // Virtual time at which an armed timer fires next; 0 when not armed.
    std::uint64_t timerDue(int timerId) const;

    // Moves time forward by `ms`, pumping at every moment something falls due (and at the
    // end), as a message loop of a real program would.
    void advance(std::uint64_t ms);
    // Advances until `done()` holds (checked after every pump) or `limitMs` have passed;
    // returns whether `done()` held.
    bool runUntil(const std::function<bool()>& done, std::uint64_t limitMs);

    // Something that happens on its own in virtual time (the practice game's animations,
    // scripted faults). Scheduled callbacks run during a pump, in due order with the timers.
    void schedule(std::uint64_t atMs, Task task);

    // Called at every pump before anything is delivered (the simulated desktop uses it to
    // let the world catch up with the clock).
    void setPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }

  private:
    struct Timer {
        std::uint32_t interval = 0;
        std::uint64_t due = 0;
        std::uint64_t order = 0;  // arming order breaks ties of equal due times
    };

    std::uint64_t nextEventTime() const;
    bool runScheduled();
    void runPosted();

    std::uint32_t startTick_;
    std::int64_t startLocalSeconds_;
    std::uint64_t now_ = 0;
    std::uint64_t armCounter_ = 0;
    std::map<int, Timer> timers_;
    std::multimap<std::uint64_t, Task> scheduled_;
    TimerHandler handler_;
    std::function<void()> pumpHook_;

    mutable std::mutex postedMutex_;  // post() may be called from any thread
    std::deque<Task> posted_;
};

}  // namespace corvane::sim
