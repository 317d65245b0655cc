#pragma once
// What the main status line tells the user when the game cannot be found or played for a
// reason the user can mend: a window over the game that withholds a click, a Chromium that
// runs as a native Wayland client, a browser that draws its pages at a device scale other
// than 1, a browser that must come to the front for its zoom reset. The status line is
// narrow (about 24 characters of its font), so a notice is a few short pages that the line
// shows in turn; the whole sentence goes to the log.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/contracts.h"

namespace corvane::controller {

struct Notice {
    std::vector<std::string> pages;  // each fits the main status line
    std::string sentence;            // the whole notice, for the log
    friend bool operator==(const Notice&, const Notice&) = default;
};

// How long each page stays on the status line, and how long a withheld click is told of.
inline constexpr std::uint32_t kNoticePageMs = 2000;
inline constexpr std::uint32_t kWithheldNoticeMs = 6000;

Notice withheldClickNotice(const std::string& coveringTitle);
Notice waylandNotice();
Notice deviceScaleNotice(int percent);
Notice browserBehindNotice();
// The resource pack in `folder` could not be loaded at start-up (`fault`: its first fault,
// "FILE:LINE: what"); the built-in pack reads the game.
Notice packNotLoadedNotice(const std::string& folder, const std::string& fault);

// The notice for the reader's state, the most pressing first: no browser because Chromium
// is on Wayland; the browser's device scale; the browser behind another window while it
// waits for its zoom reset; a click withheld (when `withheldRecently`). Nothing when none
// applies. `areaKnown`: the game is located (then only a withheld click is told of).
std::optional<Notice> noticeFor(const model::GameReader::Notices& n, bool areaKnown, bool withheldRecently);

// The page of `notice` to show `elapsedMs` after it first showed.
const std::string& noticePage(const Notice& notice, std::uint32_t elapsedMs);

}  // namespace corvane::controller
