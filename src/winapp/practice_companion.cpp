/*
 * Wraps a sim::win32::PracticeWindow in the PracticeCompanion interface. openPracticeCompanion
 * builds the window with the given seed and zoom at screen point (12, 12) and returns null if the
 * window reports failure. Otherwise it hands back the object that owns the window, whose frame()
 * reads the window's outer rectangle in screen coordinates.
 */
#include "winapp/practice_companion.h"

#include <windows.h>

#include "sim/win32/practice_window.h"

namespace corvane::winapp {

namespace {

class Companion final : public PracticeCompanion {
  public:
    Companion(imaging::ResourceStore& resources, sim::win32::PracticeWindowOptions options)
        : window_(resources, std::move(options)) {}
    bool ok() const { return window_.ok(); }
    platform::Rect frame() const override {
        RECT r{};
        GetWindowRect(reinterpret_cast<HWND>(window_.frame()), &r);
        return {r.left, r.top, r.right, r.bottom};
    }

  private:
    sim::win32::PracticeWindow window_;
};

}  // namespace

std::unique_ptr<PracticeCompanion> openPracticeCompanion(imaging::ResourceStore& resources,
                                                         std::uint32_t seed, int zoomPercent) {
    sim::win32::PracticeWindowOptions options;
    options.seed = seed;
    options.zoomPercent = zoomPercent;
    options.position = {12, 12};
    auto companion = std::make_unique<Companion>(resources, std::move(options));
    if (!companion->ok())
        return nullptr;
    return companion;
}

}  // namespace corvane::winapp
