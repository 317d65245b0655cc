#pragma once
// Faults: things that go wrong around the game while it is played, as a user's desktop would
// have them (a window covering the game, the browser minimised or closed and opened again,
// the user holding the mouse button, a second browser in front, the window resized), played
// on the simulated desktop at times drawn from a seed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/desktop/sim_desktop.h"

namespace corvane::sim {

enum class Fault { Cover, Minimise, CloseReopen, Hold, SecondBrowser, Resize };
std::optional<Fault> parseFault(const std::string& name);
const char* faultName(Fault f);

// Another site in a second browser window.
class OtherSitePage final : public PageContent {
  public:
    void render(platform::Image& view, int) const override;
    void click(Point, int) override {}
    void advanceTo(std::uint64_t) override {}
    std::uint64_t frameVersion() const override { return 1; }
    std::string title() const override { return "News of the day"; }
};

// Plays faults on the game's browser window of a desktop. While a fault changes what the
// window shows (and for a moment after), what is read there has no truth to compare with.
class FaultInjector {
  public:
    // `desktop` must outlive this object; `browser` is the game's window.
    FaultInjector(SimDesktop& desktop, WindowId browser);

    // Each fault happens once, at a time drawn from `seed`, and lasts a few seconds; the next
    // one comes half a minute later.
    void schedule(const std::vector<Fault>& faults, std::uint32_t seed);
    // Starts `f` now; it ends by itself.
    void start(Fault f);

    // The game's browser window (another one once it was closed and opened again).
    WindowId browser() const { return browser_; }
    // Every browser window the game was shown in.
    const std::vector<WindowId>& gameWindows() const { return gameWindows_; }
    int injected() const { return injected_; }
    // A fault is on.
    bool active() const { return active_ > 0; }
    // A fault is on, or ended less than two seconds ago.
    bool unsettled() const { return active_ > 0 || desktop_.loop().now() < settledAt_; }

  private:
    SimDesktop& desktop_;
    WindowId browser_;
    std::vector<WindowId> gameWindows_;
    int injected_ = 0;
    int active_ = 0;
    std::uint64_t settledAt_ = 0;
};

}  // namespace corvane::sim
