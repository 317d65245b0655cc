#pragma once
// Chromium's window as the locator knows it: the class names of the browser frame and of its
// page view (on Windows the real ones; other backends report the same), and the browser
// chrome at 100 % zoom, measured on Chromium 156: the page view of a normal window starts 87
// pixels below the window's top (tab strip and toolbar, top frame included) and keeps a
// 4-pixel frame on the left, right and bottom; an app-mode window shows the page in its whole
// client area. The X11 backend, the simulated and the screenshot desktops and the tools share
// these numbers.

#include "platform/types.h"

namespace corvane::platform::chromium {

inline constexpr const char* kFrameClass = "Chrome_WidgetWin_1";
inline constexpr const char* kPageViewClass = "Chrome_RenderWidgetHostHWND";

inline constexpr int kBorder = 4;      // left, right and bottom frame
inline constexpr int kTopChrome = 87;  // tab strip and toolbar, top frame included

// The page's top-left corner in a normal window's coordinates.
inline constexpr Point kPageOrigin{kBorder, kTopChrome};

}  // namespace corvane::platform::chromium
