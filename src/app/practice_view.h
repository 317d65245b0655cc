#pragma once
// The practice desktop on the screen: PracticeLoop runs the simulated desktop's virtual time
// in step with real time, and PracticeView shows that desktop live, with its pointer, and
// lets the user play along with the mouse.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "platform/event_loop.h"
#include "sim/desktop/sim_desktop.h"

namespace corvane::app {

// The simulated desktop's loop, paced to real time: a clock advances virtual time as real
// time passes, and a sleep of the program (the pauses between clicks) takes as long as it
// says, keeping Qt's events flowing meanwhile so that the windows stay live. The controller
// and the reader run on this loop in the practice program.
class PracticeLoop final : public platform::EventLoop {
  public:
    static constexpr int kFrameMs = 15;
    static constexpr std::uint64_t kMaxStepMs = 250;  // a stalled machine does not race ahead afterwards

    // Real time in milliseconds from any start; by default a monotonic clock of the system.
    using RealClock = std::function<std::int64_t()>;

    explicit PracticeLoop(sim::VirtualEventLoop& virtualLoop, RealClock realClock = {});
    ~PracticeLoop() override;

    std::uint32_t tickCount() const override { return virtual_.tickCount(); }
    std::int64_t localSeconds() const override { return virtual_.localSeconds(); }
    void sleep(std::uint32_t ms) override;
    void pump() override { virtual_.pump(); }
    void setTimer(int timerId, std::uint32_t intervalMs) override { virtual_.setTimer(timerId, intervalMs); }
    void killTimer(int timerId) override { virtual_.killTimer(timerId); }
    bool isTimerActive(int timerId) const override { return virtual_.isTimerActive(timerId); }
    void setTimerHandler(TimerHandler handler) override { virtual_.setTimerHandler(std::move(handler)); }
    void post(Task task) override { virtual_.post(std::move(task)); }

    // Brings virtual time up to real time (the clock does this every frame).
    void catchUp();

  private:
    std::int64_t realNow() const { return realClock_ ? realClock_() : real_.elapsed(); }
    std::int64_t virtualNow() const { return static_cast<std::int64_t>(virtual_.now()); }

    sim::VirtualEventLoop& virtual_;
    RealClock realClock_;
    QElapsedTimer real_;
    std::int64_t offset_;  // virtual time minus real time, kept as real time passes
    QTimer clock_;
    bool advancing_ = false;
};

class PracticeView final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRefreshMs = 40;

    PracticeView(sim::SimDesktop& desktop, QWidget* parent = nullptr);
    ~PracticeView() override;

    // Captures the desktop now and repaints (the refresh timer does this every frame).
    void refresh();
    const QImage& lastFrame() const { return frame_; }
    // The desktop point under a point of this widget (the picture is scaled to fit).
    platform::Point toDesktop(QPoint widgetPoint) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRect pictureRect() const;

    sim::SimDesktop& desktop_;
    QImage frame_;
    QTimer refresh_;
    bool pressed_ = false;
};

}  // namespace corvane::app
