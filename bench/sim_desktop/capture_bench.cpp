// Cost of a capture of the browser window on the simulated desktop: unchanged scene (one
// copy), after the page changed (page rendered again and its view recomposed), and with noise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "sim/desktop/sim_desktop.h"

namespace {

using namespace corvane;

// A page as cheap as a page can be, so the figures are the desktop's own.
class FlatPage final : public sim::PageContent {
  public:
    void render(platform::Image& view, int) const override {
        std::fill(view.pixels().begin(), view.pixels().end(),
                  static_cast<platform::Pixel>(version_ * 0x010203));
    }
    void click(platform::Point, int) override {}
    void advanceTo(std::uint64_t) override {}
    std::uint64_t frameVersion() const override { return version_; }
    std::string title() const override { return "Practice"; }
    void change() { ++version_; }

  private:
    std::uint64_t version_ = 1;
};

struct Scene {
    explicit Scene(int noise = 0) : desk({.noiseLevel = noise}) {
        browser = desk.addBrowser(page, {.position = {100, 50}});
        desk.addWindow({.className = "CorvaneDialog", .title = "Corvane", .rect = {980, 100, 1250, 500}});
        const platform::Rect r = desk.windowRect(browser);
        area = {r.left, r.top, r.right - 1, r.bottom - 1};  // 856 x 691
    }
    std::shared_ptr<FlatPage> page = std::make_shared<FlatPage>();
    sim::SimDesktop desk;
    platform::WindowId browser = 0;
    platform::Rect area;
    platform::Image shot;
};

void BM_CaptureUnchanged(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.desk.capture(s.area, s.shot);
        benchmark::DoNotOptimize(s.shot.pixels().data());
    }
}
BENCHMARK(BM_CaptureUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CaptureAfterPageChange(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.page->change();
        s.desk.capture(s.area, s.shot);
        benchmark::DoNotOptimize(s.shot.pixels().data());
    }
}
BENCHMARK(BM_CaptureAfterPageChange)->Unit(benchmark::kMicrosecond);

void BM_CaptureWithNoise(benchmark::State& state) {
    Scene s(3);
    for (auto _ : state) {
        s.desk.capture(s.area, s.shot);
        benchmark::DoNotOptimize(s.shot.pixels().data());
    }
}
BENCHMARK(BM_CaptureWithNoise)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
