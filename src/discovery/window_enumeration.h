#pragma once
// Which top-level windows could be a browser showing the game, and the child windows the
// locator looks for inside one. Stateless functions over the window system.

#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

namespace corvane::discovery {

using platform::WindowId;

// Class-name fragments whose windows are never candidates, in test order.
const std::vector<std::string_view>& excludedClassFragments();

// Appends to `list`, front to back, every top-level window that could hold the game: visible
// and not minimised, with a title, whose class contains none of the excluded fragments,
// whose title does not contain "Microsoft Store", and that is wider than 450 and taller than
// 400 pixels. Returns the number appended.
int collectBrowserCandidates(const platform::WindowSystem& ws, std::vector<WindowId>& list);

// Substring test; without `caseSensitive` letters compare without regard to case (ASCII).
bool containsText(std::string_view text, std::string_view fragment, bool caseSensitive);

// First descendant of `parent` whose class name (or title) contains every `include`
// fragment and none of the `exclude` fragments; windows with an empty text are skipped.
// 0 when none.
WindowId findChild(const platform::WindowSystem& ws, WindowId parent, bool byClass,
                   const std::vector<std::string>& include, const std::vector<std::string>& exclude,
                   bool caseSensitive);
WindowId findChildByClass(const platform::WindowSystem& ws, WindowId parent, std::string_view fragment,
                          bool caseSensitive);
WindowId findChildByTitle(const platform::WindowSystem& ws, WindowId parent, std::string_view fragment,
                          bool caseSensitive);

}  // namespace corvane::discovery
