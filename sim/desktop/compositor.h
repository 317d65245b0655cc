#pragma once
// Compositor: what the simulated screen shows. It renders each browser's page into a cached
// frame, composes the windows of a WindowTree back to front over the desktop background,
// draws a plain browser frame around each page view, and answers captures, with pixel noise
// when asked. It is the desktop's platform::Screen.
//
// The whole screen is kept composed. The tree's damage and every page whose frame version,
// zoom or size changed mark the screen area they touch as stale; a capture first recomposes
// the stale area and then copies the requested rectangle, so a capture of an unchanged scene
// costs one copy.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/image.h"
#include "platform/screen.h"
#include "sim/desktop/window_tree.h"

namespace corvane::sim {

class Compositor final : public platform::Screen {
  public:
    // `tree` must outlive the compositor. Noise as DesktopOptions describes it.
    Compositor(WindowTree& tree, Size screenSize, int noiseLevel, std::uint32_t noiseSeed);

    // Captures vary every channel of every pixel by a uniform amount in -level..+level
    // (results clamped to 0..255), drawn from a generator seeded with `seed`.
    void setNoise(int level, std::uint32_t seed);

    // Draws what changed since the last capture (pages first), as a capture does before it
    // copies: the next capture then only copies.
    void drawPending();

    // --- platform::Screen ------------------------------------------------------------------
    // Requests wider or taller than platform::kMaxCaptureExtent fail with an empty image.
    bool capture(const Rect& inclusive, platform::Image& out) override;
    Size primarySize() const override { return screenSize_; }
    Size dotsPerInch() const override { return {96, 96}; }

  private:
    // A browser's page as last rendered.
    struct Frame {
        platform::Image image;
        bool valid = false;
        std::uint64_t version = 0;
        int zoom = 0;
    };

    Rect screenRect() const { return {0, 0, screenSize_.width, screenSize_.height}; }
    void markDirty(const Rect& r);
    void refreshFrames();
    void composeDirty();
    void drawWindow(const WindowTree::Window& w, const Rect& clip);
    void drawBrowserChrome(const WindowTree::Window& w, const Rect& clip);
    void applyNoise(platform::Image& out);

    WindowTree& tree_;
    Size screenSize_;
    std::map<WindowId, Frame> frames_;  // by browser window

    // The whole screen as last composed, and the part that is stale.
    platform::Image screen_;
    Rect dirty_{};

    int noiseLevel_ = 0;
    std::uint64_t noiseState_ = 0;
    std::vector<std::uint8_t> noiseUp_;    // byte deltas in the layout of pixels: added,
    std::vector<std::uint8_t> noiseDown_;  // and taken away
};

}  // namespace corvane::sim
