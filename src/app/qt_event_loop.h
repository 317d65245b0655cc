#pragma once
// QtEventLoop: the program's EventLoop on Qt's event loop, for the desktop program. The
// window timers are QTimers owned by the loop, keyed by the window's timer ids; posted tasks
// are queued calls into the UI thread. Create it on the UI thread; it may be created before the
// QApplication (the X11 backend is opened first), but its timers and tasks run only once the
// application's event loop does.

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

#include "platform/event_loop.h"

namespace corvane::app {

class QtEventLoop final : public platform::EventLoop {
  public:
    QtEventLoop();
    ~QtEventLoop() override;
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;

    // The system's monotonic clock (milliseconds since boot), cut to 32 bits so that it wraps
    // like the Windows tick counter.
    std::uint32_t tickCount() const override;
    std::int64_t localSeconds() const override;
    void sleep(std::uint32_t ms) override;
    // Processes every pending event of the UI thread (posted tasks, expired timers, input).
    void pump() override;

    // A timer fires repeatedly until killed. As with window timers, a handler that pumps while
    // its timer is still armed may be entered again; handlers that stop their timer on entry
    // and re-arm it at their end never nest.
    void setTimer(int timerId, std::uint32_t intervalMs) override;
    void killTimer(int timerId) override;
    bool isTimerActive(int timerId) const override;
    int timerInterval(int timerId) const;  // ms of an armed timer, 0 when not armed
    void setTimerHandler(TimerHandler handler) override;

    // Thread-safe. Tasks still queued when the loop is destroyed are dropped.
    void post(Task task) override;

  private:
    void fire(int timerId);

    std::unique_ptr<QObject> context_;  // receiver of posted tasks; parent of the timers
    std::map<int, QTimer*> timers_;     // owned by context_; stopped, never deleted, when killed
    TimerHandler handler_;
};

}  // namespace corvane::app
