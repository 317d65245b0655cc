/*
 * Starts background jobs in one of two ways: on a single worker thread that is started lazily, or
 * as tasks of the event loop. ThreadLauncher::launch queues each job under the mutex and signals
 * the worker. work runs jobs from the front of the queue. The destructor sets stopping_ and joins
 * the worker once the queue is empty.
 */
#include "platform/launcher.h"

#include <system_error>
#include <thread>
#include <utility>

namespace corvane::platform {

ThreadLauncher::~ThreadLauncher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
}

bool ThreadLauncher::launch(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    jobs_.push_back(std::move(job));
    wake_.notify_one();
    return true;
}

void ThreadLauncher::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;  // stopping, and every job has run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The lock is released while the job runs, so launch can queue further jobs in the
        // meantime.
        lock.unlock();
        job();
        job = nullptr;  // whatever the job holds goes before the next one starts
        lock.lock();
    }
}

bool LoopLauncher::launch(std::function<void()> job) {
    loop_.post(std::move(job));
    return true;
}

}  // namespace corvane::platform
