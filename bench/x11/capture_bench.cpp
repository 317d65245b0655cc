// Screen capture of a browser-window-sized area (856 x 691, the window around an 848 x 600
// page view) through the X11 backend on Xvfb, by MIT-SHM and by XGetImage.
//
//   build/bench/x11/bench_x11_capture --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <memory>

#include "platform/x11/x11_platform.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/x_server.h"

namespace {

using corvane::platform::Image;
using corvane::platform::Rect;
using corvane::platform::x11::X11Platform;

// Right and bottom are inclusive: 200 + 856 - 1 = 1055 and 150 + 691 - 1 = 840, so the area is 856
// x 691 pixels and fits the 1280 x 1024 screen.
constexpr Rect kArea{200, 150, 200 + 856 - 1, 150 + 691 - 1};

void captureArea(benchmark::State& state, X11Platform& x11) {
    Image image;
    for (auto _ : state) {
        if (!x11.screen().capture(kArea, image)) {
            state.SkipWithError("capture failed");
            break;
        }
        benchmark::DoNotOptimize(image.pixels().data());
    }
    // Counted as 4 bytes per pixel: 856 * 691 * 4 = 2,365,984 bytes per capture.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 856 * 691 * 4);
}

}  // namespace

// Initialize runs first so that benchmark flags are consumed; a machine without Xvfb exits with 0,
// not as a failure.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!corvane::testing::XServer::xvfbInstalled()) {
        std::fprintf(stderr, "bench_x11_capture: Xvfb is not installed; nothing measured\n");
        return 0;
    }
    corvane::testing::XServer server({.screen = "1280x1024x24", .dpi = 0, .windowManager = false});
    if (!server.ok()) {
        std::fprintf(stderr, "bench_x11_capture: %s\n", server.error().c_str());
        return 1;
    }

    // Something to capture: a window over the area, as a browser would be.
    Display* d = XOpenDisplay(server.display().c_str());
    // The window lies exactly on kArea, so every captured pixel comes from it rather than the root
    // window.
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), kArea.left, kArea.top, 856, 691, 0, 0, 0x3C7A2E);
    XMapWindow(d, w);
    // XSync makes the server handle the map request before any capture is taken.
    XSync(d, False);

    corvane::sim::VirtualEventLoop loop;
    // The two platforms differ only in their second setting; if MIT-SHM is unavailable, both runs
    // use XGetImage, as the message below reports.
    auto shared = corvane::platform::x11::makeX11Platform(loop, {server.display(), true});
    auto plain = corvane::platform::x11::makeX11Platform(loop, {server.display(), false});
    if (!shared.platform || !plain.platform) {
        std::fprintf(stderr, "bench_x11_capture: %s\n", (shared.error + plain.error).c_str());
        return 1;
    }
    if (!shared.platform->sharedMemoryCapture())
        std::fprintf(stderr, "bench_x11_capture: MIT-SHM is not available; both runs use XGetImage\n");

    // std::ref hands each platform to captureArea by reference.
    benchmark::RegisterBenchmark("Capture856x691/SharedMemory", captureArea, std::ref(*shared.platform))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Capture856x691/GetImage", captureArea, std::ref(*plain.platform))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The platforms are released before this connection is closed; the server object goes at
    // return.
    shared.platform.reset();
    plain.platform.reset();
    XCloseDisplay(d);
    return 0;
}
