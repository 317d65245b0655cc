#pragma once
// PracticeWindow: the practice site in a real Win32 window shaped like a Chromium browser
// window, for tests on Windows. A top-level "Chrome_WidgetWin_1" window with a caption and a
// top strip (tab bar and toolbar) holds a "Chrome_RenderWidgetHostHWND" child, the page view,
// which shows the practice page, takes real mouse clicks and zooms with Ctrl+plus, Ctrl+minus
// and Ctrl+0 like the browser. A test device, not part of the program.
//
// The windows belong to the thread that creates the object and are served by its message
// loop; call update() from it regularly (a timer of the window does so too).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "imaging/resources.h"
#include "platform/image.h"
#include "platform/types.h"
#include "sim/render/practice_page.h"

namespace corvane::sim::win32 {

// Height of the top strip above the page view, in pixels of the client area.
inline constexpr int kTopStripHeight = 80;

struct PracticeWindowOptions {
    std::uint32_t seed = 1;
    // The artwork of every game; empty: each game's seed picks A or B.
    std::optional<game::Theme> theme;
    int zoomPercent = 100;
    platform::Point position{40, 40};      // outer top-left corner, screen coordinates
    platform::Size windowSize{1000, 760};  // outer size
    // The page's clock in milliseconds; empty: real time since the window opened.
    std::function<std::uint64_t()> clock;
    // Receives one JSON object per line: clicks, zoom changes, finished games.
    std::function<void(const std::string&)> report;
    // Closing the window ends the thread's message loop (a program of its own).
    bool quitOnClose = false;
};

class PracticeWindow {
  public:
    PracticeWindow(imaging::ResourceStore& store, PracticeWindowOptions options);
    ~PracticeWindow();
    PracticeWindow(const PracticeWindow&) = delete;
    PracticeWindow& operator=(const PracticeWindow&) = delete;

    // False when the windows could not be created.
    bool ok() const;
    platform::WindowId frame() const;
    platform::WindowId pageView() const;

    // Lets the page follow its clock and repaints the page view when its frame changed.
    void update();
    int zoom() const;
    void setZoom(int percent);

    // What was painted into the page view last (its client size, at the current zoom).
    const platform::Image& lastFrame() const;
    render::PracticePage& page();
    // Counts since the window opened.
    int clicks() const;
    int gamesFinished() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane::sim::win32
