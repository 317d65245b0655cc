#pragma once
// ScreenshotDesktop: a desktop that holds one still picture of a browser window, so the real
// locator and reader can read a saved capture exactly as they read a live window. The picture
// is the window capture: the window's outer rectangle is (0, 0)-(width-1, height-1), so its
// capture is the picture itself. The window is a Chromium frame; its page view lies inside
// Chromium's border below its top chrome (platform/chromium_geometry.h), or fills the window
// in app mode. Nothing can
// be clicked, pressed or resized.

#include <string>

#include "platform/chromium_geometry.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "sim/desktop/virtual_event_loop.h"

namespace corvane::sim {

class ScreenshotDesktop final : public platform::WindowSystem,
                                public platform::Screen,
                                public platform::Input,
                                public platform::Shell {
  public:
    static constexpr platform::WindowId kDesktop = 1;
    static constexpr platform::WindowId kBrowser = 2;
    static constexpr platform::WindowId kPageView = 3;

    ScreenshotDesktop(platform::Image picture, bool appMode);

    // Shows another picture in the same window (the next pass of a sequence).
    void setPicture(platform::Image picture);
    platform::Platform platform();
    VirtualEventLoop& loop() { return loop_; }

    // WindowSystem
    std::vector<platform::WindowId> topLevelWindows() const override { return {kBrowser}; }
    std::vector<platform::WindowId> descendants(platform::WindowId w) const override;
    bool isWindow(platform::WindowId w) const override { return w == kBrowser || w == kPageView; }
    bool isVisible(platform::WindowId w) const override { return isWindow(w); }
    bool isMinimised(platform::WindowId) const override { return false; }
    std::string title(platform::WindowId w) const override;
    std::string className(platform::WindowId w) const override;
    platform::Rect windowRect(platform::WindowId w) const override;
    platform::WindowId desktopWindow() const override { return kDesktop; }
    platform::WindowId foregroundWindow() const override { return kBrowser; }
    bool setForegroundWindow(platform::WindowId w) override { return w == kBrowser; }
    platform::WindowId windowFromPoint(platform::Point p) const override;
    platform::WindowId parent(platform::WindowId w) const override { return w == kPageView ? kBrowser : 0; }
    bool resizeWindow(platform::WindowId, std::int32_t, std::int32_t) override { return false; }
    platform::WindowId findTopLevel(const std::string&, const std::string&) const override { return 0; }

    // Screen
    bool capture(const platform::Rect& inclusive, platform::Image& out) override;
    platform::Size primarySize() const override { return {picture_.width() + 1, picture_.height() + 1}; }
    platform::Size dotsPerInch() const override { return {96, 96}; }

    // Input: nobody touches the mouse.
    platform::Point cursorPos() const override { return {0, 0}; }
    void setCursorPos(platform::Point) override {}
    void moveAbsolute(std::int32_t, std::int32_t) override {}
    void buttonDown(platform::Button) override {}
    void buttonUp(platform::Button) override {}
    void keyDown(int) override {}
    void keyUp(int) override {}
    bool isButtonDown(platform::Button) const override { return false; }
    bool buttonsSwapped() const override { return false; }

    // Shell: nothing to open or play.
    bool openUrl(const std::string&) override { return false; }
    void playWavAsync(const std::string&) override {}
    void messageBox(const std::string&, const std::string&) override {}

  private:
    platform::Image picture_;
    bool appMode_;
    // Where a normal window's page starts: found in the picture's top chrome, else the
    // measured height (platform/chromium_geometry.h).
    std::int32_t pageTop_ = platform::chromium::kTopChrome;
    VirtualEventLoop loop_;
    platform::LoopLauncher launcher_{loop_};
    platform::Random random_;
};

}  // namespace corvane::sim
