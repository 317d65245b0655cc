/*
 * Paces a simulated desktop to real time and shows it. PracticeLoop keeps offset_ as virtual minus
 * real time, and a 15 ms timer advances virtual time up to real time plus that offset.
 * PracticeView captures the desktop every 40 ms, scales it to fit, draws the desktop's pointer
 * over it and turns left-button use into presses of the desktop's primary button.
 */
#include "app/practice_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <thread>

#include "app/qt_image.h"

namespace corvane::app {

PracticeLoop::PracticeLoop(sim::VirtualEventLoop& virtualLoop, RealClock realClock)
    : virtual_(virtualLoop), realClock_(std::move(realClock)) {
    real_.start();
    // Starting from the current difference means the first catchUp advances nothing; only real
    // time that passes afterwards is made up.
    offset_ = virtualNow() - realNow();
    clock_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock_, &QTimer::timeout, [this] { catchUp(); });
    clock_.start(kFrameMs);
}

PracticeLoop::~PracticeLoop() = default;

void PracticeLoop::catchUp() {
    if (advancing_)
        return;  // a handler of this very advance is pumping Qt's events
    advancing_ = true;
    // Example: with offset 1000, real 500 and virtual 1480, behind is 20 and 20 ms are advanced.
    // After a 2 s stall, behind is 2000 but only 250 are advanced, and rebasing the offset drops
    // the rest.
    const std::int64_t behind = realNow() + offset_ - virtualNow();
    if (behind > 0) {
        virtual_.advance(std::min(static_cast<std::uint64_t>(behind), kMaxStepMs));
        // Whatever virtual time now is (a limited step, handlers that slept past the target),
        // real time follows it from here. Ahead of real time (inside a sleep), nothing moves.
        offset_ = virtualNow() - realNow();
    }
    advancing_ = false;
}

void PracticeLoop::sleep(std::uint32_t ms) {
    const std::int64_t start = realNow();
    virtual_.sleep(ms);
    // As long in real time, keeping the windows live; the clock holds still meanwhile.
    const bool wasAdvancing = advancing_;
    advancing_ = true;
    while (realNow() - start < static_cast<std::int64_t>(ms)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The earlier flag is restored, so a sleep made by a handler during catchUp's advance leaves
    // that advance still guarded.
    advancing_ = wasAdvancing;
    // Both clocks moved by about ms, so the offset is rebased and the next catchUp starts from
    // here.
    offset_ = virtualNow() - realNow();
}

PracticeView::PracticeView(sim::SimDesktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
    setWindowTitle(QStringLiteral("Corvane practice desktop"));
    setObjectName(QStringLiteral("PracticeDesktop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    const platform::Size s = desktop_.primarySize();
    // The window opens at three quarters of the desktop's size, for example 960×720 for a 1280×960
    // desktop.
    resize(s.width * 3 / 4, s.height * 3 / 4);
    QObject::connect(&refresh_, &QTimer::timeout, this, &PracticeView::refresh);
    refresh_.start(kRefreshMs);
    refresh();
}

PracticeView::~PracticeView() = default;

void PracticeView::refresh() {
    const platform::Size s = desktop_.primarySize();
    platform::Image screen;
    // On a failed capture the previous frame is kept and repainted.
    if (desktop_.capture({0, 0, s.width - 1, s.height - 1}, screen))
        frame_ = toQImage(screen);
    update();
}

QRect PracticeView::pictureRect() const {
    if (frame_.isNull())
        return rect();
    // The frame is scaled to fit with its aspect ratio kept, then centred. A 1280×960 frame in an
    // 800×800 widget fits as 800×600 at (0, 100).
    const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

platform::Point PracticeView::toDesktop(QPoint widgetPoint) const {
    const QRect r = pictureRect();
    const platform::Size s = desktop_.primarySize();
    // Before the first frame the picture covers the whole widget; a widget with no area maps every
    // point to the desktop's origin.
    if (r.width() <= 0 || r.height() <= 0)
        return {0, 0};
    return {static_cast<int>((widgetPoint.x() - r.left()) * static_cast<double>(s.width) / r.width()),
            static_cast<int>((widgetPoint.y() - r.top()) * static_cast<double>(s.height) / r.height())};
}

void PracticeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 28, 34));
    if (frame_.isNull())
        return;
    const QRect r = pictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(r, frame_);
    // The desktop's pointer, where the program (or the user) left it.
    const platform::Point c = desktop_.cursorPos();
    const platform::Size s = desktop_.primarySize();
    // The pointer's desktop position is scaled the same way as the picture, so the arrow's tip
    // lands on the pixel it points at.
    const QPointF tip(r.left() + c.x * static_cast<double>(r.width()) / s.width,
                      r.top() + c.y * static_cast<double>(r.height()) / s.height);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0, 17));
    arrow.lineTo(tip + QPointF(4.5, 13));
    arrow.lineTo(tip + QPointF(8, 20));
    arrow.lineTo(tip + QPointF(10.5, 19));
    arrow.lineTo(tip + QPointF(7, 12));
    arrow.lineTo(tip + QPointF(12, 12));
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.2));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
}

void PracticeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    desktop_.setCursorPos(toDesktop(event->position().toPoint()));
    desktop_.setUserHoldsPrimary(true);
    // With the desktop's buttons swapped, its primary button is the right one, so a left press
    // always presses the desktop's primary button.
    desktop_.buttonDown(desktop_.buttonsSwapped() ? platform::Button::Right : platform::Button::Left);
    refresh();
}

void PracticeView::mouseMoveEvent(QMouseEvent* event) {
    // The desktop's pointer follows the mouse only while the left button is held.
    if (!pressed_)
        return;
    desktop_.setCursorPos(toDesktop(event->position().toPoint()));
}

void PracticeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    desktop_.setCursorPos(toDesktop(event->position().toPoint()));
    desktop_.buttonUp(desktop_.buttonsSwapped() ? platform::Button::Right : platform::Button::Left);
    desktop_.setUserHoldsPrimary(false);
    refresh();
}

}  // namespace corvane::app
