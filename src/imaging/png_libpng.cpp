// The PNG codec on libpng.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "imaging/png_codec.h"

namespace corvane::imaging {

using platform::Image;

namespace {

// Read cursor over the caller's span for the custom libpng input function; offset counts the bytes
// already handed out.
struct Reader {
    std::span<const unsigned char> data;
    std::size_t offset = 0;
};

void readFromSpan(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing the remaining bytes, rather than offset plus length, cannot overflow because
    // offset never passes size. Short input raises png_error, which longjmps back to decodeInto's
    // setjmp, so the call returns false.
    if (r->data.size() - r->offset < length)
        png_error(png, "truncated PNG");
    std::memcpy(out, r->data.data() + r->offset, length);
    r->offset += length;
}

// Appends each chunk of encoder output to the vector given as the io pointer. Output goes only to
// memory, so flushNothing has nothing to flush.
void writeToVector(png_structp png, png_bytep in, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + length);
}

void flushNothing(png_structp) {}

}  // namespace

// libpng reports errors by longjmp; keep every object with a destructor out of the frames
// that the jump crosses.
bool decodeInto(std::span<const unsigned char> data, Image& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Reader reader{data, 0};
    // Declared before setjmp, so the vector lives in the frame the jump returns to rather than one
    // the jump skips past.
    std::vector<png_bytep> rows;
    // Nonzero when libpng reports an error later in this function, including the two checks below;
    // both structs are then destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readFromSpan);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Images over 16384 on a side are refused before any pixel buffer is allocated.
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        png_error(png, "unsupported PNG size");
    // These transforms bring every colour type and depth to 8-bit channels in B, G, R order. They
    // expand palettes and low-depth grey, cut 16-bit channels to their high byte, copy grey to
    // three channels, and add a 0 fourth byte.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    // Makes png_read_image deliver complete rows for interlaced files too.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Every row must now be exactly width × 4 bytes, the size libpng will write into each row of
    // out; any other layout is refused.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected PNG row layout");
    out = Image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    // Row pointers point into out, so libpng decodes straight into the image.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.row(static_cast<std::int32_t>(y)));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encodeInto(const Image& image, std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Sized before setjmp for the same reason as in decodeInto.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Set after png_write_info. Each pixel's bytes are read as B, G, R plus a trailing byte;
    // libpng reorders them to RGB and strips the filler, matching the three-channel header.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (std::int32_t y = 0; y < image.height(); ++y)
        rows[static_cast<std::size_t>(y)] =
            reinterpret_cast<png_bytep>(const_cast<platform::Pixel*>(image.row(y)));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace corvane::imaging
