/*
 * Builds the status-line notices that explain why the game cannot be found or clicked, and picks
 * which one applies. Each Notice has short pages that take turns on the main status line and one
 * full sentence for the log. noticeFor chooses a notice from the reader's findings, and noticePage
 * picks the page to show for a given time since the notice appeared.
 */
#include "controller/notices.h"

namespace corvane::controller {

Notice withheldClickNotice(const std::string& coveringTitle) {
    Notice n;
    n.pages = {"No click: game covered", "Move the window away"};
    // With no title for the covering window, a general sentence is used instead of naming the
    // window.
    n.sentence = coveringTitle.empty()
                     ? "No click was made: the game is not the window under the click point."
                     : "No click was made: the window \"" + coveringTitle +
                           "\" lies over the game. Move it away from the game.";
    return n;
}

Notice waylandNotice() {
    return {{"Chromium is on Wayland", "Start it with", "--ozone-platform=x11"},
            "No browser window found: Chromium runs as a native Wayland client, whose windows cannot be "
            "seen. Start it with --ozone-platform=x11."};
}

Notice deviceScaleNotice(int percent) {
    const std::string scale = std::to_string(percent) + " %";
    Notice n;
    // The flag is split over two pages; read one after the other, they give
    // --force-device-scale-factor=1.
    n.pages = {"Browser scaled " + scale, "Set display scale 100 %", "or start the browser",
               "--force-device-scale-", "factor=1"};
    n.sentence = "The browser draws its pages at " + scale +
                 ", not at the game's pixels, so nothing can be recognised. Set the display scale to "
                 "100 %, or start the browser with --force-device-scale-factor=1.";
    return n;
}

Notice browserBehindNotice() {
    return {{"Click the browser:", "it must be in front", "to reset its zoom"},
            "The browser must be in front for its zoom to be reset; another window is. Click the browser "
            "window."};
}

Notice packNotLoadedNotice(const std::string& folder, const std::string& fault) {
    Notice n;
    n.pages = {"Pack not loaded:", "built-in pack in use"};
    n.sentence = "The resource pack \"" + folder + "\" could not be loaded (" + fault +
                 "); the built-in pack is in use.";
    return n;
}

std::optional<Notice> noticeFor(const model::GameReader::Notices& n, bool areaKnown, bool withheldRecently) {
    // Browser problems matter only while the game area is unknown, and are checked in this order,
    // so at most one is shown. A recent withheld click is reported only when none of them applies.
    if (!areaKnown) {
        if (n.chromiumOnWayland)
            return waylandNotice();
        // Any scale other than exactly 100, above or below, gives this notice.
        if (n.browserScalePercent != 100)
            return deviceScaleNotice(n.browserScalePercent);
        if (n.browserBehind)
            return browserBehindNotice();
    }
    if (withheldRecently)
        return withheldClickNotice(n.coveringTitle);
    return std::nullopt;
}

const std::string& noticePage(const Notice& notice, std::uint32_t elapsedMs) {
    // The empty string is static, so the returned reference stays valid after the call.
    static const std::string kNone;
    if (notice.pages.empty())
        return kNone;
    // Pages change every kNoticePageMs and wrap around: with three pages, the fourth interval
    // shows page 0 again.
    return notice.pages[(elapsedMs / kNoticePageMs) % notice.pages.size()];
}

}  // namespace corvane::controller
