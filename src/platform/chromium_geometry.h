#pragma once
// Chromium's window as the locator knows it: the class names of the browser frame and of its
// page view (on Windows the real ones; other backends report the same), and the browser
// chrome at 100 % zoom, measured on Chromium 156: the page view of a normal window starts 87
// pixels below the window's top (tab strip and toolbar, top frame included) and keeps a
// 4-pixel frame on the left, right and bottom; an app-mode window shows the page in its whole
// client area. The X11 backend, the simulated and the screenshot desktops and the tools share
// these numbers. The top chrome differs with the bookmarks bar shown, another theme or
// another version, so where the window's pixels can be seen the page's top is found in them
// (findPageTop) and the 87 pixels are the fallback.

#include <cstdint>
#include <optional>

#include "platform/image.h"
#include "platform/types.h"

namespace corvane::platform::chromium {

inline constexpr const char* kFrameClass = "Chrome_WidgetWin_1";
inline constexpr const char* kPageViewClass = "Chrome_RenderWidgetHostHWND";

inline constexpr int kBorder = 4;      // left, right and bottom frame
inline constexpr int kTopChrome = 87;  // tab strip and toolbar, top frame included

// The page's top-left corner in a normal window's coordinates.
inline constexpr Point kPageOrigin{kBorder, kTopChrome};

// The range in which findPageTop looks for the end of the top chrome (rows from the
// window's top): the tab strip alone is taller than the first, and a toolbar with the
// bookmarks bar at 200 % is shorter than the second.
inline constexpr std::int32_t kMinTopChrome = 40;
inline constexpr std::int32_t kMaxTopChrome = 260;

// The first row of the page in a capture of a normal Chromium window's client area from its
// top: the row under the one-pixel line that closes the top chrome (under the toolbar, or the
// bookmarks bar when shown), found within kMinTopChrome..kMaxTopChrome. Nothing when the
// capture shows no such line (a window not drawn yet, one covered by another window, an
// unknown look): then kTopChrome holds.
std::optional<std::int32_t> findPageTop(const Image& client);

}  // namespace corvane::platform::chromium
