#pragma once
// Faults: things that go wrong around the game while it is played, as a user's desktop would
// have them (a window covering the game, the browser minimised or closed and opened again,
// the user holding the mouse button, a second browser in front, the window resized), played
// on the simulated desktop at times drawn from a seed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/desktop/sim_desktop.h"

namespace corvane::sim {

enum class Fault { Cover, Minimise, CloseReopen, Hold, SecondBrowser, Resize };
std::optional<Fault> parseFault(const std::string& name);
const char* faultName(Fault f);

// One item of a fault plan: a fault, or two played together. With `during` the second starts
// while the first is on (1.5 s after it); otherwise it starts the moment the first ends.
// `waitFor` names a condition the owner of the plan decides (for a game: a screen kind); the
// item then starts at the first moment after its time when the condition holds.
struct FaultStep {
    Fault first = Fault::Cover;
    std::optional<Fault> second{};
    bool during = true;
    std::string waitFor{};
};
// "cover", "cover+resize" (resize during cover), "close-reopen>second-browser" (second browser
// once close-reopen is over), each optionally followed by "@condition" ("hold@prize");
// nullopt for anything else.
std::optional<FaultStep> parseFaultStep(const std::string& text);
std::string faultStepName(const FaultStep& step);
// The fault matrix: every fault alone, then a cover with a resize, a close-reopen followed by a
// second browser, a held button during a cover and during a minimise, then faults waiting for
// the screens between boards ("tally", "prize", "break").
std::vector<FaultStep> allFaultSteps();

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
    // The same for a plan of steps. With `repeat` the plan starts over whenever it has run out,
    // so faults keep coming through the whole run. A step that waits for a condition asks
    // `condition` every 100 ms from its time on.
    void schedule(const std::vector<FaultStep>& plan, std::uint32_t seed, bool repeat,
                  std::function<bool(const std::string&)> condition = {});
    // Starts `f` now; it ends by itself, then calls `ended` (when given).
    void start(Fault f, std::function<void()> ended = {});
    // Starts a step now.
    void start(const FaultStep& step);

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
    void scheduleStep(std::size_t index, std::uint64_t at);
    void startWhenReady(std::size_t index);

    SimDesktop& desktop_;
    std::vector<FaultStep> plan_;
    std::uint32_t seed_ = 0;
    bool repeat_ = false;
    std::function<bool(const std::string&)> condition_;
    WindowId browser_;
    std::vector<WindowId> gameWindows_;
    bool resized_ = false;  // the last resize grew the window
    int injected_ = 0;
    int active_ = 0;
    std::uint64_t settledAt_ = 0;
};

}  // namespace corvane::sim
