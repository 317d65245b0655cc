// The PNG codec on Debian's header-only stb_image and stb_image_write, for systems without
// libpng (Windows). Decodes to the same pixels as libpng: 16-bit channels keep their high
// byte, palettes and grey are expanded, transparency is dropped.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <climits>
#include <memory>

#include "imaging/png_codec.h"

namespace corvane::imaging {

using platform::Image;
using platform::Pixel;

bool decodeInto(std::span<const unsigned char> data, Image& out) {
    // stb takes the length as an int, so larger spans are refused before the cast.
    if (data.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    const int length = static_cast<int>(data.size());
    // Reads only the header, so bad or oversized images are refused before a full decode
    // allocates.
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > 16384 || height > 16384)
        return false;
    // Asking for 4 channels makes stb expand grey and palette data to RGBA. The unique_ptr frees
    // the buffer with stbi_image_free on every path.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!rgba)
        return false;
    out = Image(width, height);
    const stbi_uc* p = rgba.get();
    for (Pixel& px : out.pixels()) {
        // Packs each R, G, B, A byte group as 0x00RRGGBB, dropping alpha: bytes 10, 20, 30, 255
        // give 0x000A141E.
        px = static_cast<Pixel>(p[2]) | (static_cast<Pixel>(p[1]) << 8) | (static_cast<Pixel>(p[0]) << 16);
        p += 4;
    }
    return true;
}

bool encodeInto(const Image& image, std::vector<unsigned char>& out) {
    // Unpacks each pixel back into R, G, B bytes, row after row, matching the stride of width × 3
    // given to stb.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width()) *
                                   static_cast<std::size_t>(image.height()) * 3);
    auto* q = rgb.data();
    for (const Pixel px : image.pixels()) {
        *q++ = static_cast<unsigned char>((px >> 16) & 0xFF);
        *q++ = static_cast<unsigned char>((px >> 8) & 0xFF);
        *q++ = static_cast<unsigned char>(px & 0xFF);
    }
    // The lambda captures nothing, so it converts to stb's plain function-pointer callback; each
    // chunk is appended to out.
    const auto append = [](void* context, void* bytes, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(context);
        const auto* b = static_cast<const unsigned char*>(bytes);
        v->insert(v->end(), b, b + size);
    };
    // stb returns nonzero on success.
    return stbi_write_png_to_func(append, &out, image.width(), image.height(), 3, rgb.data(),
                                  image.width() * 3) != 0;
}

}  // namespace corvane::imaging
