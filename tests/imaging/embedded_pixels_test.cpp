// Every embedded picture decodes to the same pixels on every system (libpng on Linux,
// stb_image on Windows): a hash of each decoded picture is checked against one committed
// table. After changing a picture, regenerate the table with
//   CORVANE_PRINT_PIXEL_HASHES=1 test_imaging --gtest_filter='EmbeddedPixels.*'
// and paste the output into embedded_pixel_hashes.h.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "imaging/embedded.h"
#include "imaging/png.h"

namespace {

struct PixelHash {
    const char* path;
    std::int32_t width;
    std::int32_t height;
    std::uint64_t hash;
};

#include "embedded_pixel_hashes.h"

// FNV-1a over the colour bytes, row by row (the unused byte left out).
std::uint64_t pixelHash(const corvane::platform::Image& image) {
    std::uint64_t h = 14695981039346656037ull;
    for (const corvane::platform::Pixel p : image.pixels())
        for (int shift = 0; shift < 24; shift += 8) {
            h ^= (p >> shift) & 0xFFu;
            h *= 1099511628211ull;
        }
    return h;
}

TEST(EmbeddedPixels, EveryPictureDecodesToThePixelsOfTheTable) {
    std::map<std::string, PixelHash> table;
    for (const PixelHash& e : kPixelHashes) table[e.path] = e;
    const bool print = std::getenv("CORVANE_PRINT_PIXEL_HASHES") != nullptr;
    int checked = 0;
    for (const auto& file : corvane::imaging::embeddedFiles()) {
        const std::string path(file.path);
        const auto image = corvane::imaging::decodePng(file.bytes);
        ASSERT_TRUE(image.has_value()) << path;
        const std::uint64_t hash = pixelHash(*image);
        if (print)
            std::printf("    {\"%s\", %d, %d, 0x%016" PRIx64 "ull},\n", path.c_str(), image->width(),
                        image->height(), hash);
        const auto it = table.find(path);
        if (it == table.end()) {
            ADD_FAILURE() << path << " is not in the table";
            continue;
        }
        EXPECT_EQ(image->width(), it->second.width) << path;
        EXPECT_EQ(image->height(), it->second.height) << path;
        EXPECT_EQ(hash, it->second.hash) << path;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(table.size()));  // no picture of the table went missing
}

}  // namespace
