// The loose template match with any template, area, tolerance and allowance, held to the
// straightforward matcher (tests/testing/oracle.h): every kernel over whole pictures and over
// areas searched in place, the prepared templates kept between searches (also when a
// template's pixels change at the same address), and the search of a window area that may
// reach outside the capture.
//
// Input: the picture (up to 48 x 40); the template: cut from the picture or a picture of its
// own (up to 12 x 12), with a few pixels changed; the allowance in percent and the tolerance;
// the area (inclusive corners, anywhere).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "fuzz/fuzz_input.h"
#include "imaging/capture.h"
#include "imaging/search.h"
#include "imaging/template_match.h"
#include "testing/oracle.h"
#include "testing/picture_desktop.h"

using namespace corvane;
using imaging::MatchKernel;
using platform::Image;
using platform::Point;

namespace {

constexpr platform::WindowId kGame = 7;

void expectSame(const std::optional<Point>& got, const std::optional<Point>& want, const char* what) {
    if (got == want)
        return;
    std::fprintf(stderr, "fuzz_match: %s gave %s (%d, %d), the straightforward search %s (%d, %d)\n", what,
                 got ? "a match at" : "no match", got ? got->x : 0, got ? got->y : 0,
                 want ? "a match at" : "no match", want ? want->x : 0, want ? want->y : 0);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const Image img = fuzz::picture(in, 48, 40);
    Image templ;
    if (in.flag()) {
        const std::int32_t x = in.range(0, img.width() - 1), y = in.range(0, img.height() - 1);
        templ = imaging::cropBitmap(img, x, y, x + in.range(0, 11), y + in.range(0, 11));
    } else {
        templ = fuzz::picture(in, 12, 12);
    }
    for (int n = in.u8() % 4; n > 0 && !templ.empty(); --n)
        templ.setPixel(in.range(0, templ.width() - 1), in.range(0, templ.height() - 1), in.u32());
    const std::int32_t percent = in.range(-5, 105);
    const std::int32_t tolerance = in.range(-2, 260);

    const auto want = corvane::testing::findImageLoose(img, templ, percent, tolerance);
    const MatchKernel kernels[] = {MatchKernel::Scalar, MatchKernel::Sse2,      MatchKernel::Avx2,
                                   MatchKernel::Avx512, MatchKernel::Automatic, MatchKernel::ColourPlanes};
    const char* names[] = {"Scalar", "Sse2", "Avx2", "Avx512", "Automatic", "ColourPlanes"};
    for (std::size_t k = 0; k < std::size(kernels); ++k) {
        if ((kernels[k] == MatchKernel::Avx2 && !imaging::processorHasAvx2()) ||
            (kernels[k] == MatchKernel::Avx512 && !imaging::processorHasAvx512()))
            continue;
        expectSame(imaging::findImageLooseWith(kernels[k], img, templ, percent, tolerance), want, names[k]);
    }

    // An area of the window capture: searched in place when it lies inside the capture, as a
    // cut-out (black outside) otherwise; the centre comes back in window coordinates.
    corvane::testing::Desktop desktop;
    desktop.windows.rects[kGame] = platform::Rect{0, 0, 100, 100};
    desktop.context.windowCapture = img;
    desktop.context.matchTolerance = tolerance;
    const std::int32_t x1 = in.range(-8, 56), y1 = in.range(-8, 48);
    const std::int32_t x2 = in.range(-8, 56), y2 = in.range(-8, 48);
    auto inArea =
        corvane::testing::findImageLoose(imaging::cropBitmap(img, x1, y1, x2, y2), templ, percent, tolerance);
    if (inArea) {
        inArea->x += x1;
        inArea->y += y1;
    }
    for (int pass = 0; pass < 3; ++pass)
        expectSame(imaging::findImageInAreaLoose(desktop.context, kGame, templ, x1, y1, x2, y2, percent),
                   inArea, "an area search");

    // The same template object with other pixels: the prepared one must not be reused.
    if (!templ.empty() && in.flag()) {
        templ.setPixel(in.range(0, templ.width() - 1), in.range(0, templ.height() - 1), in.u32());
        auto changed = corvane::testing::findImageLoose(imaging::cropBitmap(img, x1, y1, x2, y2), templ,
                                                        percent, tolerance);
        if (changed) {
            changed->x += x1;
            changed->y += y1;
        }
        expectSame(imaging::findImageInAreaLoose(desktop.context, kGame, templ, x1, y1, x2, y2, percent),
                   changed, "an area search after the template changed");
    }
    return 0;
}
