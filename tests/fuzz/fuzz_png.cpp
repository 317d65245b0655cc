// PNG decoding on any bytes: no read outside the data, a picture of a sane size when it
// decodes, and a decoded picture survives our own encoding unchanged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "imaging/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto img = corvane::imaging::decodePng(std::span<const unsigned char>(data, size));
    if (!img)
        return 0;
    if (img->empty() || img->width() > 16384 || img->height() > 16384) {
        std::fprintf(stderr, "fuzz_png: decoded a %d x %d picture\n", img->width(), img->height());
        std::abort();
    }
    const auto again = corvane::imaging::decodePng(corvane::imaging::encodePng(*img));
    if (!again || *again != *img) {
        std::fprintf(stderr, "fuzz_png: a decoded picture did not survive encoding\n");
        std::abort();
    }
    return 0;
}
