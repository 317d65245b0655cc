#pragma once
// A small page for the desktop's tests: every pixel tells the page point it shows, clicks and
// time are recorded, and the page can change on demand or at a set time.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"
#include "sim/desktop/page.h"

namespace corvane::testing {

class TestPage final : public sim::PageContent {
  public:
    struct Click {
        platform::Point viewPoint;
        int zoom = 0;
        std::uint64_t pageTime = 0;  // the page's time when the click arrived
    };

    // The pixel shown at page point (x, y) in shade `shade`: red and green carry the point,
    // blue the shade.
    static platform::Pixel pattern(std::int32_t x, std::int32_t y, std::uint8_t shade) {
        return platform::colourToPixel(platform::makeColour(static_cast<std::uint8_t>(x & 0xFF),
                                                            static_cast<std::uint8_t>(y & 0xFF), shade));
    }

    void render(platform::Image& view, int zoomPercent) const override {
        ++renders;
        lastZoom = zoomPercent;
        for (std::int32_t y = 0; y < view.height(); ++y)
            for (std::int32_t x = 0; x < view.width(); ++x)
                view.setPixel(x, y, pattern(x * 100 / zoomPercent, y * 100 / zoomPercent, shade));
    }
    void click(platform::Point viewPoint, int zoomPercent) override {
        clicks.push_back({viewPoint, zoomPercent, now});
    }
    void advanceTo(std::uint64_t nowMs) override {
        now = nowMs;
        if (changeAtMs != 0 && now >= changeAtMs) {
            changeAtMs = 0;
            setShade(static_cast<std::uint8_t>(shade + 1));
        }
    }
    std::uint64_t frameVersion() const override { return version; }
    std::string title() const override { return pageTitle; }

    void setShade(std::uint8_t s) {
        shade = s;
        ++version;
    }

    std::uint8_t shade = 0x40;
    std::uint64_t version = 1;
    std::uint64_t now = 0;
    std::uint64_t changeAtMs = 0;  // the page changes its shade by itself at this time
    std::string pageTitle = "Practice";
    std::vector<Click> clicks;
    mutable int renders = 0;
    mutable int lastZoom = 0;
};

}  // namespace corvane::testing
