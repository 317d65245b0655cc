#include "app/qt_event_loop.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <thread>

namespace corvane::app {

QtEventLoop::QtEventLoop() : context_(std::make_unique<QObject>()) {}

QtEventLoop::~QtEventLoop() = default;

std::uint32_t QtEventLoop::tickCount() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
}

std::int64_t QtEventLoop::localSeconds() const {
    const QDateTime now = QDateTime::currentDateTime();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

void QtEventLoop::sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtEventLoop::pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::setTimer(int timerId, std::uint32_t intervalMs) {
    QTimer*& timer = timers_[timerId];
    if (timer == nullptr) {
        timer = new QTimer(context_.get());  // owned by context_
        // Precise timers keep the auto-play pace (PlaySpeed x 301 ms) to the millisecond.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, context_.get(), [this, timerId] { fire(timerId); });
    }
    timer->start(
        static_cast<int>(std::min<std::uint32_t>(intervalMs, 0x7FFFFFFF)));  // restarts a running timer
}

void QtEventLoop::killTimer(int timerId) {
    // Stopped, not deleted: the timer may be the one whose handler is running right now.
    if (auto it = timers_.find(timerId); it != timers_.end())
        it->second->stop();
}

bool QtEventLoop::isTimerActive(int timerId) const {
    auto it = timers_.find(timerId);
    return it != timers_.end() && it->second->isActive();
}

int QtEventLoop::timerInterval(int timerId) const {
    return isTimerActive(timerId) ? timers_.at(timerId)->interval() : 0;
}

void QtEventLoop::setTimerHandler(TimerHandler handler) {
    handler_ = std::move(handler);
}

void QtEventLoop::fire(int timerId) {
    // A copy: the handler may replace itself (a controller going away) while it runs.
    const TimerHandler handler = handler_;
    if (handler)
        handler(timerId);
}

void QtEventLoop::post(Task task) {
    QMetaObject::invokeMethod(
        context_.get(), [t = std::move(task)] { t(); }, Qt::QueuedConnection);
}

}  // namespace corvane::app
