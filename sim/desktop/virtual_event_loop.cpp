/*
 * Keeps a virtual millisecond clock, `now_`, that only `sleep`, `advance` and `runUntil` move
 * forward. Timers are keyed by id and hold an interval, a due time and an arming sequence number,
 * and one-off tasks wait in a time-ordered multimap. `pump` runs the hook first, then the posted
 * batch, then every scheduled task already due, then each due timer once, earliest first.
 * `advance` and `runUntil` jump the clock from one pending event to the next and pump at each
 * stop. Only the posted queue is locked; the rest of the state has no locking.
 */
#include "sim/desktop/virtual_event_loop.h"

#include <algorithm>
#include <limits>

namespace corvane::sim {

namespace {
// Returned by `nextEventTime` when nothing is pending; it is larger than any reachable end, so
// `advance` stops.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
}

VirtualEventLoop::VirtualEventLoop(std::uint32_t startTick, std::int64_t startLocalSeconds)
    : startTick_(startTick), startLocalSeconds_(startLocalSeconds) {}

std::uint32_t VirtualEventLoop::tickCount() const {
    // The 64-bit sum is cut to 32 bits. With startTick 4294967000 and now_ 500, the sum 4294967500
    // becomes 204.
    return static_cast<std::uint32_t>(startTick_ + now_);  // wraps like the real counter
}

std::int64_t VirtualEventLoop::localSeconds() const {
    // Integer division drops partial seconds: at now_ 1999 only one second has been added.
    return startLocalSeconds_ + static_cast<std::int64_t>(now_ / 1000);
}

void VirtualEventLoop::sleep(std::uint32_t ms) {
    now_ += ms;
}

void VirtualEventLoop::setTimer(int timerId, std::uint32_t intervalMs) {
    // `operator[]` creates the entry for a new id. Re-arming an existing id restarts its due time
    // from now and gives it a fresh place in the tie order.
    Timer& t = timers_[timerId];
    // Like the real window timers, intervals below 10 ms are raised to 10 ms.
    t.interval = std::max<std::uint32_t>(intervalMs, 10);
    // A request for 3 ms becomes a 10 ms interval, due at now + 10.
    t.due = now_ + t.interval;
    t.order = ++armCounter_;
}

void VirtualEventLoop::killTimer(int timerId) {
    timers_.erase(timerId);
}

bool VirtualEventLoop::isTimerActive(int timerId) const {
    return timers_.count(timerId) != 0;
}

std::uint32_t VirtualEventLoop::timerInterval(int timerId) const {
    auto it = timers_.find(timerId);
    return it == timers_.end() ? 0 : it->second.interval;
}

// After arming, a due time is always at least now + 10, so 0 cannot be mistaken for an armed
// timer.
std::uint64_t VirtualEventLoop::timerDue(int timerId) const {
    auto it = timers_.find(timerId);
    return it == timers_.end() ? 0 : it->second.due;
}

void VirtualEventLoop::setTimerHandler(TimerHandler handler) {
    handler_ = std::move(handler);
}

void VirtualEventLoop::post(Task task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void VirtualEventLoop::schedule(std::uint64_t atMs, Task task) {
    scheduled_.emplace(atMs, std::move(task));
}

void VirtualEventLoop::runPosted() {
    // Only the tasks present now: a task that posts another leaves it for the next pump.
    std::deque<Task> batch;
    {
        std::lock_guard lock(postedMutex_);
        // Swapping under the lock and running outside it lets a task call `post` without
        // deadlocking on the mutex.
        batch.swap(posted_);
    }
    for (auto& task : batch) task();
}

bool VirtualEventLoop::runScheduled() {
    auto it = scheduled_.begin();
    // Only the earliest entry is examined; the multimap keeps equal times in insertion order.
    if (it == scheduled_.end() || it->first > now_)
        return false;
    // The task is moved out and erased before it runs, so it may schedule more tasks. One due at
    // or before now runs in this same pump.
    Task task = std::move(it->second);
    scheduled_.erase(it);
    task();
    return true;
}

void VirtualEventLoop::pump() {
    if (pumpHook_)
        pumpHook_();
    runPosted();
    // Unlike posted tasks, scheduled ones are drained until none is due.
    while (runScheduled()) {
    }
    // Each timer at most once per pump: collect the ids due now, deliver in due order.
    std::vector<int> delivered;
    // Each pass picks the undelivered due timer with the smallest due time, ties going to the
    // lower arming order. The `delivered` list matters when a handler sleeps: re-armed timers
    // could otherwise fall due again within the same pump.
    for (;;) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > now_)
                continue;
            bool already = false;
            for (int d : delivered) already = already || d == it->first;
            if (already)
                continue;
            if (best == timers_.end() || it->second.due < best->second.due ||
                (it->second.due == best->second.due && it->second.order < best->second.order))
                best = it;
        }
        if (best == timers_.end())
            break;
        int id = best->first;
        delivered.push_back(id);
        // Re-arming happens before the handler runs, so a `killTimer` or `setTimer` inside the
        // handler wins. It counts from now, not the old due time, so missed periods are not
        // replayed. For example, a timer due at 100 with interval 30, pumped at 175, is next due
        // at 205.
        best->second.due = now_ + best->second.interval;
        best->second.order = ++armCounter_;
        if (handler_)
            handler_(id);
    }
}

std::uint64_t VirtualEventLoop::nextEventTime() const {
    std::uint64_t next = kNever;
    for (const auto& [id, t] : timers_) next = std::min(next, t.due);
    if (!scheduled_.empty())
        next = std::min(next, scheduled_.begin()->first);
    {
        std::lock_guard lock(postedMutex_);
        // Pending posted work makes "now" the next event time.
        if (!posted_.empty())
            next = now_;
    }
    return next;
}

void VirtualEventLoop::advance(std::uint64_t ms) {
    const std::uint64_t end = now_ + ms;
    for (;;) {
        std::uint64_t next = nextEventTime();
        if (next > end)
            break;
        // The clock never moves backward; an overdue event is pumped at the current time.
        if (next > now_)
            now_ = next;
        pump();
        // A handler that sleeps may carry time past the end; that is fine.
        if (now_ >= end && nextEventTime() > now_)
            break;
    }
    // The final pump happens even when nothing fell due during the interval.
    if (now_ < end)
        now_ = end;
    pump();
}

bool VirtualEventLoop::runUntil(const std::function<bool()>& done, std::uint64_t limitMs) {
    const std::uint64_t end = now_ + limitMs;
    if (done())
        return true;
    while (now_ < end) {
        // Capping at `end` keeps the clock within the limit unless a handler sleeps. With nothing
        // pending, the clock jumps straight to `end` and pumps once.
        std::uint64_t next = std::min(nextEventTime(), end);
        if (next > now_)
            now_ = next;
        pump();
        if (done())
            return true;
    }
    // This is reached when the limit passed without `done()` holding after a pump.
    return done();
}

}  // namespace corvane::sim
