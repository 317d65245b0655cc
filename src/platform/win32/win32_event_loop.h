#pragma once
// EventLoop on the Win32 message queue of the thread that creates it (the UI thread). Timers
// are SetTimer timers by id on a message-only window of the loop; tasks from other threads
// wake the queue with PostMessage and run in that window's procedure, so they run under
// any message loop of the thread, this pump's or a dialog's.

#include <memory>

#include "platform/event_loop.h"

namespace corvane::platform::win32 {

class Win32EventLoop final : public EventLoop {
  public:
    Win32EventLoop();
    ~Win32EventLoop() override;
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    // GetTickCount.
    std::uint32_t tickCount() const override;
    std::int64_t localSeconds() const override;
    void sleep(std::uint32_t ms) override;
    // PeekMessage until the queue is empty. A WM_QUIT met on the way is put back for the
    // thread's main loop.
    void pump() override;
    void setTimer(int timerId, std::uint32_t intervalMs) override;
    void killTimer(int timerId) override;
    bool isTimerActive(int timerId) const override;
    void setTimerHandler(TimerHandler handler) override;
    void post(Task task) override;

    // The loop's message-only window, as an opaque handle value.
    std::uintptr_t windowHandle() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace corvane::platform::win32
