#pragma once
// OwnWindows: the backend's window system with the program's own top-level Qt windows added
// as other programs would see them: the widget's object name is its class name. So the
// support library's "Send Bug Report" window (class "libBRDlg") is found by the main tick on
// every backend, the simulated desktop included, whose windows know nothing of Qt.

#include "platform/window_system.h"

class QWidget;

namespace corvane::app {

class OwnWindows final : public platform::WindowSystem {
  public:
    explicit OwnWindows(platform::WindowSystem& backend) : backend_(backend) {}

    // The own windows come first: they are the ones the user is looking at.
    std::vector<platform::WindowId> topLevelWindows() const override;
    std::vector<platform::WindowId> descendants(platform::WindowId parent) const override;
    bool isWindow(platform::WindowId w) const override;
    bool isVisible(platform::WindowId w) const override;
    bool isMinimised(platform::WindowId w) const override;
    std::string title(platform::WindowId w) const override;
    std::string className(platform::WindowId w) const override;
    platform::Rect windowRect(platform::WindowId w) const override;
    platform::WindowId desktopWindow() const override { return backend_.desktopWindow(); }
    platform::WindowId foregroundWindow() const override { return backend_.foregroundWindow(); }
    bool setForegroundWindow(platform::WindowId w) override;
    platform::WindowId windowFromPoint(platform::Point screen) const override {
        return backend_.windowFromPoint(screen);
    }
    platform::WindowId parent(platform::WindowId w) const override;
    bool resizeWindow(platform::WindowId w, std::int32_t width, std::int32_t height) override;
    platform::WindowId findTopLevel(const std::string& className, const std::string& title) const override;

    // The id under which a top-level widget is reported.
    static platform::WindowId idOf(const QWidget& widget);

  private:
    static bool isOwn(platform::WindowId w);
    static QWidget* widget(platform::WindowId w);  // nullptr when it no longer exists

    platform::WindowSystem& backend_;
};

}  // namespace corvane::app
