#pragma once
// What the X11 backend reads of the browsers' processes (Linux /proc), for the diagnostics:
// the device scale a Chromium was told on its command line, and whether one runs as a native
// Wayland client, whose windows the X server does not have.

#include <optional>
#include <string>
#include <vector>

namespace corvane::platform::x11 {

// The NUL-separated arguments of /proc/PID/cmdline; empty when unreadable.
std::vector<std::string> processArguments(int pid);

// The value of --force-device-scale-factor=F among the arguments, when given and positive.
std::optional<double> forcedDeviceScale(const std::vector<std::string>& arguments);

// Whether a Chromium started with these arguments and this WAYLAND_DISPLAY ("" when unset)
// draws its windows as a native Wayland client: --ozone-platform=wayland, or a Wayland
// display with no --ozone-platform=x11 (the platform hint is "auto" by default).
bool drawsOnWayland(const std::vector<std::string>& arguments, const std::string& waylandDisplay);

// Whether any of the user's processes is the main process of a Chromium-family browser that
// draws on Wayland.
bool chromiumRunsOnWayland();

}  // namespace corvane::platform::x11
