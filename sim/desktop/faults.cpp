#include "sim/desktop/faults.h"

#include <functional>
#include <memory>

namespace corvane::sim {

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
    return "?";
}

void OtherSitePage::render(platform::Image& view, int) const {
    for (auto& p : view.pixels()) p = platform::colourToPixel(0xF4EFE8);
}

FaultInjector::FaultInjector(SimDesktop& desktop, WindowId browser)
    : desktop_(desktop), browser_(browser), gameWindows_{browser} {}

void FaultInjector::schedule(const std::vector<Fault>& faults, std::uint32_t seed) {
    std::uint64_t at = 12'000 + (seed * 7919u) % 20'000;
    for (Fault f : faults) {
        desktop_.loop().schedule(at, [this, f] { start(f); });
        at += 30'000 + (seed * 104729u + at) % 10'000;
    }
}

void FaultInjector::start(Fault f) {
    ++injected_;
    ++active_;
    auto end = [this](std::uint64_t afterMs, std::function<void()> undo) {
        desktop_.loop().schedule(desktop_.loop().now() + afterMs, [this, undo = std::move(undo)] {
            undo();
            --active_;
            settledAt_ = desktop_.loop().now() + 2000;
        });
    };
    const Rect b = desktop_.windowRect(browser_);
    switch (f) {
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
            desktop_.resizeWindow(browser_, b.width() + 64, b.height() + 24);
            end(1000, [] {});
            break;
        }
    }
}

}  // namespace corvane::sim
