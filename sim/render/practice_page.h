#pragma once
// PracticePage: the practice site as a page of the simulated browser. It draws the site,
// turns clicks on the page into the game's moves and follows virtual time.

#include <cstdint>
#include <string>

#include "imaging/resources.h"
#include "sim/desktop/page.h"
#include "sim/game/site.h"
#include "sim/render/renderer.h"
#include "sim/render/truth.h"

namespace corvane::sim::render {

class PracticePage final : public sim::PageContent {
  public:
    // The site opens (its loading page starts) at virtual time `nowMs`.
    PracticePage(imaging::ResourceStore& store, const game::GameConfig& config, std::uint32_t seed,
                 std::uint64_t nowMs = 0, game::SiteTimings timings = {});

    void render(platform::Image& view, int zoomPercent) const override;
    void click(platform::Point viewPoint, int zoomPercent) override;
    void advanceTo(std::uint64_t nowMs) override;
    std::uint64_t frameVersion() const override;
    std::string title() const override;

    // A click at a point of the page (page pixels at 100 %), in a view `viewWidth` page
    // pixels wide; returns whether the game did something.
    bool clickPage(platform::Point pagePoint, int viewWidth);
    // Whether that point lies on one of the current screen's controls (a click there is
    // aimed at the game, whether or not the game can take it at this moment).
    bool onControl(platform::Point pagePoint, int viewWidth) const;

    game::Site& site() { return site_; }
    const game::Site& site() const { return site_; }
    // The reader's truth for the current frame, page shown at 100 % at `pageOrigin` (window
    // coordinates) in a view `viewWidth` pixels wide (the last rendered width by default).
    FrameTruth truth(platform::Point pageOrigin, int viewWidth = 0) const;

  private:
    enum class Control {
        None,
        NewGame,
        Lane,
        Upper,
        Second,
        Deck,
        Recall,
        Clear,
        Next,
        Prize,
        PlayAgain,
        Play,
        BreakButton
    };
    struct Hit {
        Control control = Control::None;
        int index = 0;  // lane, upper card (screen order) or prize card
    };
    Hit hit(platform::Point pagePoint, int viewWidth) const;

    game::Site site_;
    mutable Renderer renderer_;  // caches sprite look-ups only
    mutable int lastViewWidth_;  // page pixels; the break page and the header follow it
    mutable int lastZoom_ = 100;
};

}  // namespace corvane::sim::render
