#pragma once
// Shared pieces of the desktop program's tests: one QApplication for the whole test program
// (offscreen, set by its main), a settings store in memory and a shell that records.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/desktop/virtual_event_loop.h"
#include "testing/program_doubles.h"

namespace corvane::platform {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}
}  // namespace corvane::platform

namespace corvane::app::test {

// The test program's application object, made by its main() (test_main.cpp).
inline QApplication& application() {
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

using corvane::testing::MemorySettings;
using corvane::testing::RecordingShell;

// Closes every top-level window, as a user ending the program would.
inline void closeAllWindows() {
    for (QWidget* top : QApplication::topLevelWidgets()) top->close();
}

// Ends a program under test that is still running after `ms`: a test that hangs fails instead.
// The timer belongs to the net, so it ends with its test and cannot reach into the next one.
class SafetyNet {
  public:
    explicit SafetyNet(int ms = 15000) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            closeAllWindows();
            // A dialog that a close did not finish (hidden) is finished all the same.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    dialog->done(QDialog::Rejected);
        });
        timer_.start(ms);
    }
    // A net that fired is a failure of its test, also where the test forgot to ask.
    ~SafetyNet() { EXPECT_FALSE(fired_) << "the safety net closed the windows"; }
    bool fired() const { return fired_; }

  private:
    QTimer timer_;
    bool fired_ = false;
};

// Runs a virtual clock from Qt's event loop: at every turn of the loop (a zero timer) it
// advances `step` virtual milliseconds, then calls `afterStep`. A program under test that
// runs its timers on the virtual loop then plays in virtual time, as fast as Qt turns, and
// the same run gives the same virtual times whatever the machine's speed.
class VirtualTime {
  public:
    VirtualTime(sim::VirtualEventLoop& loop, std::function<void()> afterStep = {}, std::uint64_t step = 10)
        : loop_(loop), afterStep_(std::move(afterStep)), step_(step) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            loop_.advance(step_);
            if (afterStep_)
                afterStep_();
        });
        timer_.start(0);
    }
    void stop() { timer_.stop(); }

  private:
    sim::VirtualEventLoop& loop_;
    std::function<void()> afterStep_;
    std::uint64_t step_;
    QTimer timer_;
};

// Whether `address` opens a section of the bundled help page that exists: a file: address of
// a page on this computer, with an element of that id. Empty when it does, else what is wrong.
inline std::string helpSectionProblem(const std::string& address, const std::string& section) {
    const QUrl url(QString::fromStdString(address));
    if (!url.isLocalFile())
        return address + " is not a page on this computer";
    if (url.fragment().toStdString() != section)
        return address + " does not open the section " + section;
    QFile page(url.toLocalFile());
    if (!page.open(QIODevice::ReadOnly))
        return address + ": no such page";
    if (!page.readAll().contains(QByteArray("id=\"") + QByteArray::fromStdString(section) + "\""))
        return address + ": the page has no section " + section;
    return {};
}

// What the widget shows now (rendered at once, without waiting for the screen).
inline QImage grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace corvane::app::test
