/*
 * Drives the event loop through a hidden message-only window. Its procedure hands WM_TIMER to the
 * timer handler and a private wake message to the queued tasks. post queues a task under the mutex
 * and sends at most one wake message until runTasks drains the queue. Timer ids are kept in a set
 * so that expiries of killed ids are dropped. pump dispatches every waiting message of the thread
 * and stops at WM_QUIT.
 */
#include "platform/win32/win32_event_loop.h"

#include <windows.h>

#include <deque>
#include <mutex>
#include <set>

namespace corvane::platform::win32 {

namespace {

constexpr UINT kWakeMessage = WM_APP + 0x2A;
constexpr wchar_t kClassName[] = L"CorvaneEventLoop";

}  // namespace

struct Win32EventLoop::State {
    HWND window = nullptr;
    TimerHandler handler;
    std::set<int> active;
    std::mutex mutex;  // guards tasks and wakePending
    std::deque<Task> tasks;
    bool wakePending = false;

    static LRESULT CALLBACK procedure(HWND w, UINT message, WPARAM wp, LPARAM lp) {
        // GWLP_USERDATA is zero until the constructor stores the State and again after the
        // destructor clears it; messages arriving then go to DefWindowProcW.
        auto* self = reinterpret_cast<State*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (self != nullptr) {
            if (message == WM_TIMER) {
                const int id = static_cast<int>(wp);
                // A WM_TIMER that was already queued when its id was killed is dropped here,
                // because killTimer erases the id from the set.
                if (self->active.count(id) != 0 && self->handler)
                    self->handler(id);
                return 0;
            }
            if (message == kWakeMessage) {
                self->runTasks();
                return 0;
            }
        }
        return DefWindowProcW(w, message, wp, lp);
    }

    // Runs the tasks queued so far; those they post wait for the next wake-up.
    void runTasks() {
        std::deque<Task> now;
        {
            std::lock_guard lock(mutex);
            // Swapping the queue and clearing wakePending before any task runs lets tasks posted
            // meanwhile, including by these tasks, send a new wake message.
            now.swap(tasks);
            wakePending = false;
        }
        for (Task& t : now) t();
    }
};

Win32EventLoop::Win32EventLoop() : state_(std::make_unique<State>()) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = State::procedure;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly when a second loop registers it again
    state_->window =
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (state_->window)
        SetWindowLongPtrW(state_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
}

Win32EventLoop::~Win32EventLoop() {
    if (state_->window) {
        for (int id : state_->active) KillTimer(state_->window, static_cast<UINT_PTR>(id));
        SetWindowLongPtrW(state_->window, GWLP_USERDATA, 0);
        DestroyWindow(state_->window);
    }
}

std::uint32_t Win32EventLoop::tickCount() const {
    return GetTickCount();
}

std::int64_t Win32EventLoop::localSeconds() const {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    FILETIME asIfUtc{};
    if (!SystemTimeToFileTime(&local, &asIfUtc))
        return 0;
    // The local time was converted as if it were UTC, so this counts 100 ns ticks since 1601 in
    // local time. Dividing by ten million and subtracting the seconds from 1601 to 1970 gives
    // local seconds since 1970.
    const auto ticks = (static_cast<std::int64_t>(asIfUtc.dwHighDateTime) << 32) | asIfUtc.dwLowDateTime;
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSeconds1601To1970 = 11'644'473'600;
    return ticks / kTicksPerSecond - kSeconds1601To1970;
}

void Win32EventLoop::sleep(std::uint32_t ms) {
    Sleep(ms);
}

void Win32EventLoop::pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again so that an outer nested pump or message loop still sees it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Win32EventLoop::setTimer(int timerId, std::uint32_t intervalMs) {
    if (!state_->window)
        return;
    // USER_TIMER_MINIMUM is 10 ms; SetTimer raises shorter intervals itself.
    if (SetTimer(state_->window, static_cast<UINT_PTR>(timerId), intervalMs, nullptr) != 0)
        state_->active.insert(timerId);
}

void Win32EventLoop::killTimer(int timerId) {
    if (state_->window)
        KillTimer(state_->window, static_cast<UINT_PTR>(timerId));
    state_->active.erase(timerId);
}

bool Win32EventLoop::isTimerActive(int timerId) const {
    return state_->active.count(timerId) != 0;
}

void Win32EventLoop::setTimerHandler(TimerHandler handler) {
    state_->handler = std::move(handler);
}

void Win32EventLoop::post(Task task) {
    bool wake = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
        wake = !state_->wakePending;
        state_->wakePending = true;
    }
    // Without a window the task stays queued and never runs.
    if (wake && state_->window)
        PostMessageW(state_->window, kWakeMessage, 0, 0);
}

std::uintptr_t Win32EventLoop::windowHandle() const {
    return reinterpret_cast<std::uintptr_t>(state_->window);
}

}  // namespace corvane::platform::win32
