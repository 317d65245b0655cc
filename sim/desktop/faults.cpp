/*
 * Turns fault names and plan items into FaultSteps and back, builds the standard fault matrix, and
 * plays faults through FaultInjector on the desktop's virtual event loop. A plan is walked by
 * scheduleStep: each item runs at a seeded time, or, when it waits for a condition, through
 * startWhenReady, which polls until the condition holds and no fault is on. Every fault goes
 * through start(Fault), which changes the scene and schedules its own undo. That undo lowers the
 * active count, sets the settling time and then runs any chained second fault. The loop callbacks
 * hold `this`, so the injector must outlive its pending jobs.
 */
#include "sim/desktop/faults.h"

#include <functional>
#include <memory>

namespace corvane::sim {

// Tries each fault's name in turn; matching is exact and case-sensitive, so "Cover" or " cover"
// give nullopt.
std::optional<Fault> parseFault(const std::string& name) {
    for (Fault f : {Fault::Cover, Fault::Minimise, Fault::CloseReopen, Fault::Hold, Fault::SecondBrowser,
                    Fault::Resize})
        if (name == faultName(f))
            return f;
    return std::nullopt;
}

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Cover:
            return "cover";
        case Fault::Minimise:
            return "minimise";
        case Fault::CloseReopen:
            return "close-reopen";
        case Fault::Hold:
            return "hold";
        case Fault::SecondBrowser:
            return "second-browser";
        case Fault::Resize:
            return "resize";
    }
    // Reached only for a value outside the six enumerators.
    return "?";
}

std::optional<FaultStep> parseFaultStep(const std::string& item) {
    FaultStep step;
    std::string text = item;
    // The condition is cut off first, at the first '@', so "cover+resize@prize" leaves
    // "cover+resize" to split; an '@' with nothing after it is rejected.
    if (const auto at = text.find('@'); at != std::string::npos) {
        step.waitFor = text.substr(at + 1);
        text.resize(at);
        if (step.waitFor.empty())
            return std::nullopt;
    }
    // Splits at the first '+' or '>'; with neither, substr(0, npos) takes the whole text. A third
    // part ("cover+hold+resize") leaves "hold+resize" as the second name, which is unknown, so the
    // item fails.
    const auto split = text.find_first_of("+>");
    const auto first = parseFault(text.substr(0, split));
    if (!first)
        return std::nullopt;
    step.first = *first;
    if (split != std::string::npos) {
        const auto second = parseFault(text.substr(split + 1));
        if (!second)
            return std::nullopt;
        step.second = *second;
        step.during = text[split] == '+';
    }
    return step;
}

std::string faultStepName(const FaultStep& step) {
    std::string name = faultName(step.first);
    if (step.second)
        name += (step.during ? "+" : ">") + std::string(faultName(*step.second));
    if (!step.waitFor.empty())
        name += "@" + step.waitFor;
    return name;
}

// Fifteen items: six faults alone, four pairs and five waiting steps.
std::vector<FaultStep> allFaultSteps() {
    std::vector<FaultStep> plan;
    for (Fault f : {Fault::Cover, Fault::Minimise, Fault::CloseReopen, Fault::Hold, Fault::SecondBrowser,
                    Fault::Resize})
        plan.push_back({.first = f});
    plan.push_back({.first = Fault::Cover, .second = Fault::Resize});
    // `during` is false here, so the second browser opens once the reopen is done; the other pairs
    // keep the default true.
    plan.push_back({.first = Fault::CloseReopen, .second = Fault::SecondBrowser, .during = false});
    plan.push_back({.first = Fault::Cover, .second = Fault::Hold});
    plan.push_back({.first = Fault::Minimise, .second = Fault::Hold});
    // The screens between the boards.
    plan.push_back({.first = Fault::Cover, .waitFor = "tally"});
    plan.push_back({.first = Fault::Hold, .waitFor = "prize"});
    plan.push_back({.first = Fault::SecondBrowser, .waitFor = "break"});
    plan.push_back({.first = Fault::CloseReopen, .waitFor = "tally"});
    plan.push_back({.first = Fault::Resize, .waitFor = "prize"});
    return plan;
}

void OtherSitePage::render(platform::Image& view, int) const {
    for (auto& p : view.pixels()) p = platform::colourToPixel(0xF4EFE8);
}

FaultInjector::FaultInjector(SimDesktop& desktop, WindowId browser)
    : desktop_(desktop), browser_(browser), gameWindows_{browser} {}

void FaultInjector::schedule(const std::vector<Fault>& faults, std::uint32_t seed) {
    // With seed 1 the first fault comes at 12'000 + 7'919 = 19'919, and the second at 19'919 +
    // 30'000 + (104'729 + 19'919) % 10'000 = 54'567. These times do not wait for a fault to end,
    // and the seed products wrap in 32 bits.
    std::uint64_t at = 12'000 + (seed * 7919u) % 20'000;
    for (Fault f : faults) {
        desktop_.loop().schedule(at, [this, f] { start(f); });
        at += 30'000 + (seed * 104729u + at) % 10'000;
    }
}

void FaultInjector::schedule(const std::vector<FaultStep>& plan, std::uint32_t seed, bool repeat,
                             std::function<bool(const std::string&)> condition) {
    plan_ = plan;
    seed_ = seed;
    repeat_ = repeat;
    condition_ = std::move(condition);
    // An empty plan schedules nothing; the first step gets the same time as the plain schedule's
    // first fault.
    if (!plan_.empty())
        scheduleStep(0, 12'000 + (seed * 7919u) % 20'000);
}

// Step `index` at `at`, and from it the next one: the times are those of the plain schedule.
void FaultInjector::scheduleStep(std::size_t index, std::uint64_t at) {
    // Past the end, a repeating plan starts again at item 0 at the time already computed;
    // otherwise the plan stops.
    if (index >= plan_.size()) {
        if (!repeat_)
            return;
        index = 0;
    }
    auto& loop = desktop_.loop();
    loop.schedule(at, [this, index, at] {
        // The condition only counts when a callback was given; without one, `waitFor` is ignored
        // and the step starts at its time. A waiting step hands the scheduling of the rest of the
        // plan to startWhenReady.
        if (!plan_[index].waitFor.empty() && condition_) {
            startWhenReady(index);
            return;
        }
        start(plan_[index]);
        scheduleStep(index + 1, at + 30'000 + (seed_ * 104729u + at) % 10'000);
    });
}

// A step that waits for its condition (and for the faults before it to end); the steps after
// it keep their distance from the moment it starts.
void FaultInjector::startWhenReady(std::size_t index) {
    auto& loop = desktop_.loop();
    // Retries every 100 ms while any fault is on or the condition is false, so a waiting step
    // never starts over another fault. The next step's gap is then measured from now rather than
    // from the planned time.
    if (active() || !condition_(plan_[index].waitFor)) {
        loop.schedule(loop.now() + 100, [this, index] { startWhenReady(index); });
        return;
    }
    start(plan_[index]);
    const std::uint64_t now = loop.now();
    scheduleStep(index + 1, now + 30'000 + (seed_ * 104729u + now) % 10'000);
}

void FaultInjector::start(const FaultStep& step) {
    if (!step.second) {
        start(step.first);
        return;
    }
    const Fault second = *step.second;
    // With `during`, the second fault is scheduled 1.5 s after the first starts, however long the
    // first lasts; otherwise it is passed as the first's `ended` callback and starts once the undo
    // has run.
    if (step.during) {
        start(step.first);
        desktop_.loop().schedule(desktop_.loop().now() + 1500, [this, second] { start(second); });
    } else {
        start(step.first, [this, second] { start(second); });
    }
}

void FaultInjector::start(Fault f, std::function<void()> ended) {
    // Both counts go up at once; `active_` comes down only in the undo job, so active() covers the
    // whole fault.
    ++injected_;
    ++active_;
    auto end = [this, ended = std::move(ended)](std::uint64_t afterMs, std::function<void()> undo) {
        desktop_.loop().schedule(desktop_.loop().now() + afterMs, [this, undo = std::move(undo), ended] {
            undo();
            --active_;
            // Each end pushes the settling time to two seconds after itself. `ended` runs after
            // this, so a chained second fault starts with `active_` already lowered by the first.
            settledAt_ = desktop_.loop().now() + 2000;
            if (ended)
                ended();
        });
    };
    // Read before any change, so the cover and the second browser are placed from the window as it
    // was, and the resize is sized from it.
    const Rect b = desktop_.windowRect(browser_);
    switch (f) {
        // A 500 by 400 window set 150 px inside the browser's top-left corner, for 5 s.
        case Fault::Cover: {
            const WindowId cover = desktop_.addWindow({"Notepad",
                                                       "notes.txt - Notepad",
                                                       {b.left + 150, b.top + 150, b.left + 650, b.top + 550},
                                                       0xFFFFFF});
            end(5000, [this, cover] { desktop_.close(cover); });
            break;
        }
        case Fault::Minimise:
            desktop_.minimise(browser_);
            end(5000, [this] { desktop_.restore(browser_); });
            break;
        case Fault::CloseReopen: {
            const WindowId closed = browser_;
            desktop_.close(closed);
            end(4000, [this, closed] {
                // The reopened browser gets a new id, which becomes `browser_` for later faults
                // and is added to `gameWindows_`.
                browser_ = desktop_.reopen(closed);
                gameWindows_.push_back(browser_);
            });
            break;
        }
        case Fault::Hold:
            desktop_.setUserHoldsPrimary(true);
            end(4000, [this] { desktop_.setUserHoldsPrimary(false); });
            break;
        case Fault::SecondBrowser: {
            const WindowId other = desktop_.addBrowser(std::make_shared<OtherSitePage>(),
                                                       {{b.left + 60, b.top + 40}, {800, 560}});
            end(6000, [this, other] { desktop_.close(other); });
            break;
        }
        case Fault::Resize: {
            // Grows the window; the next resize gives it its size back, so faults played over
            // and over keep it on the screen.
            const std::int32_t sign = resized_ ? -1 : 1;
            resized_ = !resized_;
            desktop_.resizeWindow(browser_, b.width() + sign * 64, b.height() + sign * 24);
            end(1000, [] {});
            break;
        }
    }
}

}  // namespace corvane::sim
