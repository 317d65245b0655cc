#pragma once
// Shared pieces of the desktop program's tests: one QApplication for the whole test program
// (offscreen, set by CMake), a settings store in memory and a shell that records.

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include "app/settings_access.h"
#include "platform/shell.h"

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

class MemorySettings final : public SettingsAccess {
  public:
    model::SettingValues stored;
    std::vector<model::SettingValues> saves;
    int loads = 0;

    model::SettingValues load() override {
        ++loads;
        return stored;
    }
    bool save(const model::SettingValues& values) override {
        saves.push_back(values);
        stored = values;
        return true;
    }
    std::string soundPath(const std::string& soundFile) const override { return "/opt/corvane/" + soundFile; }
};

class RecordingShell final : public platform::Shell {
  public:
    std::vector<std::string> opened;
    std::vector<std::string> played;
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void playWavAsync(const std::string& path) override { played.push_back(path); }
    void messageBox(const std::string&, const std::string&) override {}
};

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
        });
        timer_.start(ms);
    }
    bool fired() const { return fired_; }

  private:
    QTimer timer_;
    bool fired_ = false;
};

// What the widget shows now (rendered at once, without waiting for the screen).
inline QImage grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace corvane::app::test
