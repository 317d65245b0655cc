#pragma once
// The practice window in the program's own process, for `corvane practice`: the practice site
// in a Chromium-shaped window at the screen's top left, played through the real Win32 input.

#include <cstdint>
#include <memory>

#include "imaging/resources.h"
#include "platform/types.h"

namespace corvane::winapp {

class PracticeCompanion {
  public:
    virtual ~PracticeCompanion() = default;
    // The window's outer rectangle, to place the main window beside it.
    virtual platform::Rect frame() const = 0;
};

// Null when the window could not be created.
std::unique_ptr<PracticeCompanion> openPracticeCompanion(imaging::ResourceStore& resources,
                                                         std::uint32_t seed, int zoomPercent);

}  // namespace corvane::winapp
