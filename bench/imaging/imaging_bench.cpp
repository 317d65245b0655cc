// Speed of the searches on screen-like pictures, with the straightforward template match
// measured in the same run for comparison.

#include <benchmark/benchmark.h>

#include <random>

#include "imaging/search.h"
#include "imaging/template_match.h"
#include "testing/oracle.h"

using namespace corvane;
using platform::Image;

namespace {

// A screen-like picture: a vertical gradient, flat panels of a handful of colours, and a
// little noise everywhere (as in a scaled browser page).
Image screenLike(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColour(x, y,
                          platform::makeColour(static_cast<std::uint8_t>(40 + y / 4), 90,
                                               static_cast<std::uint8_t>(60 + x / 8)));
    const platform::Colour palette[] = {0xFFFFFF, 0x1E1E1E, 0x2C8AD8, 0x37B24D, 0xE0C090, 0x5060A0};
    for (int k = 0; k < 40; ++k) {
        const int x0 = static_cast<int>(rng() % static_cast<unsigned>(w)),
                  y0 = static_cast<int>(rng() % static_cast<unsigned>(h));
        const int pw = 5 + static_cast<int>(rng() % 80), ph = 5 + static_cast<int>(rng() % 40);
        const platform::Colour c = palette[rng() % 6];
        for (int y = y0; y < std::min(h, y0 + ph); ++y)
            for (int x = x0; x < std::min(w, x0 + pw); ++x) img.setColour(x, y, c);
    }
    for (auto& p : img.pixels()) p ^= static_cast<platform::Pixel>(rng() & 0x070707);
    return img;
}

// A 19 x 19 template that occurs nowhere in the area: a button face with a border and a glyph.
Image buttonTemplate() {
    Image t(19, 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) {
            const bool border = x == 0 || y == 0 || x == 18 || y == 18;
            const bool glyph = (x - 9) * (x - 9) + (y - 9) * (y - 9) < 20;
            t.setColour(x, y,
                        border  ? 0x303030
                        : glyph ? 0x10D0F0
                                : 0xC08040 + static_cast<platform::Colour>(y));
        }
    return t;
}

void findInArea(benchmark::State& state, int w, int h, bool straightforward) {
    const Image area = screenLike(w, h, 5);
    const Image templ = buttonTemplate();
    if (imaging::findImageLoose(area, templ, 10, 35))
        state.SkipWithError("the template must not occur in the area");
    for (auto _ : state) {
        auto found = straightforward ? corvane::testing::findImageLoose(area, templ, 10, 35)
                                     : imaging::findImageLoose(area, templ, 10, 35);
        benchmark::DoNotOptimize(found);
    }
}

void BM_FindImageLoose_430x350(benchmark::State& s) {
    findInArea(s, 430, 350, false);
}
void BM_FindImageLoose_430x350_Straightforward(benchmark::State& s) {
    findInArea(s, 430, 350, true);
}
void BM_FindImageLoose_51x51(benchmark::State& s) {
    findInArea(s, 51, 51, false);
}
void BM_FindImageLoose_51x51_Straightforward(benchmark::State& s) {
    findInArea(s, 51, 51, true);
}

// A plain page (white, with a few lines of dark text-like marks) and a template with a wide
// white margin around its icon: row-major comparison would spend many pixels on the margin at
// every candidate on the page.
void plainPage(benchmark::State& state, bool straightforward) {
    std::mt19937 rng(3);
    Image area(430, 350, 0xFFFFFF);
    for (int line = 0; line < 12; ++line)
        for (int x = 10; x < 420; ++x)
            for (int y = 20 + line * 28; y < 30 + line * 28; ++y)
                if (rng() % 3 == 0)
                    area.setColour(x, y, 0x202020);
    Image templ(19, 19, 0xFFFFFF);
    for (int y = 6; y < 13; ++y)
        for (int x = 6; x < 13; ++x) templ.setColour(x, y, (x + y) % 2 ? 0x2040E0 : 0x20C040);
    if (imaging::findImageLoose(area, templ, 10, 35))
        state.SkipWithError("the template must not occur in the area");
    for (auto _ : state) {
        auto found = straightforward ? corvane::testing::findImageLoose(area, templ, 10, 35)
                                     : imaging::findImageLoose(area, templ, 10, 35);
        benchmark::DoNotOptimize(found);
    }
}
void BM_FindImageLoose_PlainPage_430x350(benchmark::State& s) {
    plainPage(s, false);
}
void BM_FindImageLoose_PlainPage_430x350_Straightforward(benchmark::State& s) {
    plainPage(s, true);
}

void BM_FindImageLoose_430x350_Sse2(benchmark::State& state) {
    const Image area = screenLike(430, 350, 5);
    const Image templ = buttonTemplate();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            imaging::findImageLooseWith(imaging::MatchKernel::Sse2, area, templ, 10, 35));
}

// The Menu screen's marker area: 30 markers of 5 x 5 on a busy background, masked first as
// the reader does, then searched with the reader's limits.
void BM_FindColourBlobs_675x171(benchmark::State& state) {
    Image area = screenLike(675, 171, 9);
    constexpr platform::Colour kMarker = 0x80836A;
    for (int k = 0; k < 30; ++k) {
        const int x0 = 10 + (k % 10) * 65, y0 = 15 + (k / 10) * 55;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) area.setColour(x0 + x, y0 + y, kMarker);
    }
    const Image mask = imaging::makeColourMask(area, kMarker, 0, 25).mask;
    std::vector<imaging::BlobRect> list;
    for (auto _ : state) {
        list.clear();
        imaging::findColourBlobs(mask, kMarker, 3, 3, 8, 8, list, 30, false);
        benchmark::DoNotOptimize(list.data());
    }
    if (list.size() != 30)
        state.SkipWithError("expected 30 markers");
}

}  // namespace

BENCHMARK(BM_FindImageLoose_430x350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageLoose_430x350_Straightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageLoose_PlainPage_430x350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageLoose_PlainPage_430x350_Straightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageLoose_430x350_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageLoose_51x51)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageLoose_51x51_Straightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindColourBlobs_675x171)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
