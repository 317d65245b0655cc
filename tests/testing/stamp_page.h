/*
 * Renders a solid background with images pasted at chosen points, records clicks, and raises a
 * frame version on each change; noiseImage makes pseudo-random pictures to stamp.
 */
#pragma once
// A page for the reader's tests: a plain background with pictures stamped at page points.

#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "sim/desktop/page.h"

namespace corvane::testing {

class StampPage final : public sim::PageContent {
  public:
    void render(platform::Image& view, int) const override {
        for (auto& p : view.pixels()) p = platform::colourToPixel(background);
        // Later stamps cover earlier ones where they overlap, parts outside the view are clipped,
        // and the zoom is ignored.
        for (const auto& [at, img] : stamps)
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (view.contains(at.x + x, at.y + y))
                        view.setPixel(at.x + x, at.y + y, img.pixel(x, y));
    }
    void click(platform::Point p, int) override { clicks.push_back(p); }
    void advanceTo(std::uint64_t) override {}
    std::uint64_t frameVersion() const override { return version; }
    std::string title() const override { return "Practice"; }

    void stamp(platform::Point at, const platform::Image& img) {
        stamps.emplace_back(at, img);
        // The new version tells frameVersion readers the page changed.
        ++version;
    }
    void clear() {
        stamps.clear();
        ++version;
    }

    platform::Colour background = 0xFFFFFF;
    std::vector<std::pair<platform::Point, platform::Image>> stamps;
    std::vector<platform::Point> clicks;
    std::uint64_t version = 1;
};

// A picture of noise that matches nothing but itself.
inline platform::Image noiseImage(int w, int h, std::uint32_t seed) {
    platform::Image img(w, h);
    std::uint32_t s = seed * 2654435761u + 1;
    // Each pixel takes bits 8 to 31 of a linear congruential step, so the top byte stays zero and
    // one seed always gives one picture.
    for (auto& p : img.pixels()) {
        s = s * 1664525u + 1013904223u;
        p = (s >> 8) & 0x00FFFFFF;
    }
    return img;
}

}  // namespace corvane::testing
