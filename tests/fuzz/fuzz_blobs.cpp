// The blob search on any picture with any limits, held to the straightforward recursive fill
// (tests/testing/oracle.h): the same rectangles in the same order, for 4- and 8-connected
// blobs, with rectangles already in the list.
//
// Input: the picture (up to 64 x 64), the colour (one of the palette's or any), the size limits,
// the count limit, the connectivity, then up to three rectangles already listed.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "imaging/search.h"
#include "testing/oracle.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const platform::Image img = fuzz::picture(in, 64, 64);
    const std::uint8_t pick = in.u8();
    // Mostly the colour of a pixel of the picture, so there are blobs to find.
    const platform::Colour colour =
        pick < 200 ? img.colourAt(pick % img.width(), (pick / img.width()) % img.height())
                   : in.u32() & 0xFFFFFF;
    const std::int32_t minW = in.range(-2, 70), minH = in.range(-2, 70);
    const std::int32_t maxW = in.range(-2, 70), maxH = in.range(-2, 70);
    const std::int32_t maxCount = in.range(-2, 40);
    const bool diagonal = in.flag();
    std::vector<platform::Rect> listed;
    for (int n = in.u8() % 4; n > 0; --n) {
        const std::int32_t l = in.range(-4, 68), t = in.range(-4, 68);
        listed.push_back(platform::Rect{l, t, l + in.range(-2, 20), t + in.range(-2, 20)});
    }

    std::vector<platform::Rect> fast = listed, slow = listed;
    imaging::findColourBlobs(img, colour, minW, minH, maxW, maxH, fast, maxCount, diagonal);
    corvane::testing::Blobs(img, colour, maxW, maxH, diagonal).run(minW, minH, slow, maxCount);
    if (fast != slow) {
        std::fprintf(stderr, "fuzz_blobs: %zu rectangles, the recursive fill %zu\n", fast.size(),
                     slow.size());
        std::abort();
    }
    return 0;
}
