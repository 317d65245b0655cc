#pragma once
// PageContent: what a simulated browser shows in its page view. The practice game's site
// implements it; the simulated desktop composes it into the browser window, routes clicks
// to it and lets it follow virtual time.

#include <cstdint>
#include <string>

#include "platform/image.h"
#include "platform/types.h"

namespace corvane::sim {

class PageContent {
  public:
    virtual ~PageContent() = default;

    // Draws the page into `view`, which already has the page view's size, at a zoom level in
    // percent (100 = one page pixel per screen pixel). The page keeps its top-left corner at
    // the view's top-left corner; space the page does not cover is its background colour.
    virtual void render(platform::Image& view, int zoomPercent) const = 0;
    // A completed primary-button click at a point of the page view (view pixels, at the zoom
    // the page is shown with).
    virtual void click(platform::Point viewPoint, int zoomPercent) = 0;
    // Lets the page's own time (animations, screen changes) catch up with virtual time.
    virtual void advanceTo(std::uint64_t nowMs) = 0;
    // Changes whenever what render() draws changes, so a desktop can keep a cached frame.
    virtual std::uint64_t frameVersion() const = 0;
    // The document title, shown in the browser window's title bar.
    virtual std::string title() const = 0;
};

}  // namespace corvane::sim
