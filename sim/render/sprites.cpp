/*
 * Loads and caches named pictures and glyph sheets from a resource store, and draws them into
 * images. Pictures can carry an optional opacity mask, and glyph sheets are cut into glyphs by red
 * marker runs on their top row. Digit strings, ASCII text and fills are drawn with per-pixel
 * clipping. Colour blending shares one rounding mix.
 */
#include "sim/render/sprites.h"

#include <algorithm>
#include <stdexcept>

namespace corvane::sim::render {

using platform::Colour;
using platform::Image;
using platform::Pixel;
using platform::Point;

namespace {

constexpr Pixel kRed = 0xFF0000;  // red in stored BGRX order
constexpr Pixel kWhite = 0xFFFFFF;

Pixel mix(Pixel dst, Pixel src, unsigned a) {
    if (a >= 255)
        return src;
    if (a == 0)
        return dst;
    auto channel = [&](int shift) {
        const unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        // Blends each channel with rounding. For example, src 255, dst 0 and a 128 give (32640 +
        // 127) / 255 = 128. The top byte of the result is always zero.
        return ((s * a + d * (255 - a) + 127) / 255) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

}  // namespace

const Sprite& SpriteSet::sprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second;
    const std::string base = "sprites/" + std::string(name);
    Sprite s;
    s.colour = store_.named(base + ".png");
    // A missing picture throws here, at load time. The mask is optional, but if one is present it
    // must match the picture's size.
    if (!s.colour)
        throw std::runtime_error("missing practice-game picture " + base + ".png");
    s.alpha = store_.named(base + "_a.png");
    if (s.alpha && s.alpha->size() != s.colour->size())
        throw std::runtime_error("opacity mask of " + base + " has the wrong size");
    return sprites_.emplace(std::string(name), s).first->second;
}

const GlyphSheet& SpriteSet::sheet(std::string_view name) {
    if (auto it = sheets_.find(name); it != sheets_.end())
        return it->second;
    const std::string path = "sprites/" + std::string(name) + ".png";
    GlyphSheet g;
    g.image = store_.named(path);
    // Row 0 is the marker row, and the glyphs start at row 1, so a sheet needs at least two rows.
    if (!g.image || g.image->height() < 2)
        throw std::runtime_error("missing glyph sheet " + path);
    const Image& img = *g.image;
    // Each run of red pixels on row 0 becomes one glyph. For example, red at x 0–4 and x 7–9 gives
    // glyphs {0,5} and {7,3}. Adjacent glyphs need a non-red pixel between them.
    for (int x = 0; x < img.width();) {
        if ((img.pixel(x, 0) & 0xFFFFFF) != kRed) {
            ++x;
            continue;
        }
        int end = x;
        while (end < img.width() && (img.pixel(end, 0) & 0xFFFFFF) == kRed) ++end;
        g.glyphs.push_back({x, end - x});
        x = end;
    }
    return sheets_.emplace(std::string(name), std::move(g)).first->second;
}

void blit(Image& dst, const Sprite& s, Point at) {
    if (!s.colour)
        return;
    const Image& src = *s.colour;
    // `x0`/`y0` skip source pixels that land left of or above `dst`, and `x1`/`y1` stop at its
    // right and bottom edges. A sprite lying wholly outside draws nothing.
    const int x0 = std::max(0, -at.x), y0 = std::max(0, -at.y);
    const int x1 = std::min(src.width(), dst.width() - at.x),
              y1 = std::min(src.height(), dst.height() - at.y);
    for (int y = y0; y < y1; ++y) {
        const Pixel* in = src.row(y);
        Pixel* out = dst.row(at.y + y) + at.x;
        if (!s.alpha) {
            for (int x = x0; x < x1; ++x) out[x] = in[x] & 0xFFFFFF;
            continue;
        }
        const Pixel* a = s.alpha->row(y);
        for (int x = x0; x < x1; ++x)
            if (const unsigned alpha = a[x] & 0xFF)
                out[x] = mix(out[x], in[x] & 0xFFFFFF, alpha);
    }
}

void tileX(Image& dst, const Sprite& s, int x0, int x1, int y) {
    if (s.width() <= 0)
        return;
    // For a width of 10 from 0 to 25, full copies go at 0 and 10, and a 5-wide copy goes at 20.
    // That last copy writes colour only, without the mask.
    for (int x = x0; x < x1; x += s.width()) {
        const int w = std::min(s.width(), x1 - x);
        // Clip the last copy by drawing through a narrower view of the sprite.
        if (w == s.width()) {
            blit(dst, s, {x, y});
        } else {
            for (int yy = 0; yy < s.height(); ++yy)
                for (int xx = 0; xx < w; ++xx)
                    if (dst.contains(x + xx, y + yy))
                        dst.setPixel(x + xx, y + yy, s.colour->pixel(xx, yy) & 0xFFFFFF);
        }
    }
}

void fillRect(Image& dst, const platform::Rect& r, Colour c) {
    const Pixel p = platform::colourToPixel(c);
    // `right` and `bottom` are inclusive, and both ends are clipped to the image.
    for (int y = std::max(0, r.top); y <= std::min(dst.height() - 1, r.bottom); ++y)
        for (int x = std::max(0, r.left); x <= std::min(dst.width() - 1, r.right); ++x) dst.setPixel(x, y, p);
}

std::vector<int> digitGlyphs(std::string_view text, std::string_view pair) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The two-character `pair` becomes glyph 10, and any other non-digit is dropped. For
        // example, "100" with pair "00" gives {1, 10}.
        if (pair.size() == 2 && text.substr(i, 2) == pair) {
            out.push_back(10);
            ++i;
        } else if (text[i] >= '0' && text[i] <= '9') {
            out.push_back(text[i] - '0');
        }
    }
    return out;
}

int digitsWidth(const DigitStyle& style, std::string_view text) {
    int w = 0;
    const auto glyphs = digitGlyphs(text, style.pair);
    // `at` throws if the sheet has fewer glyphs than an index asks for. Spacing goes only between
    // glyphs: widths 5 and 6 with spacing 1 give 12.
    for (int g : glyphs) w += style.sheet->glyphs.at(static_cast<std::size_t>(g)).width;
    if (!glyphs.empty())
        w += style.spacing * static_cast<int>(glyphs.size() - 1);
    return w;
}

void drawDigits(Image& dst, const DigitStyle& style, std::string_view text, Point topLeft) {
    const GlyphSheet& sheet = *style.sheet;
    int x = topLeft.x;
    for (int g : digitGlyphs(text, style.pair)) {
        const auto& glyph = sheet.glyphs.at(static_cast<std::size_t>(g));
        for (int y = 0; y < sheet.height(); ++y)
            for (int i = 0; i < glyph.width; ++i) {
                // The glyph is read one row down to skip the marker row. Pure white counts as
                // background; other colours are copied as they are.
                const Pixel p = sheet.image->pixel(glyph.x + i, y + 1) & 0xFFFFFF;
                if (p != kWhite && dst.contains(x + i, topLeft.y + y))
                    dst.setPixel(x + i, topLeft.y + y, p);
            }
        x += glyph.width + style.spacing;
    }
}

int textWidth(const GlyphSheet& font, std::string_view text) {
    int w = 0;
    for (char c : text) {
        // Glyph 0 is the space character, and characters below space or past the sheet's end add
        // no width.
        const int i = static_cast<unsigned char>(c) - 32;
        if (i >= 0 && static_cast<std::size_t>(i) < font.glyphs.size())
            w += font.glyphs[static_cast<std::size_t>(i)].width;
    }
    return w;
}

void drawText(Image& dst, const GlyphSheet& font, std::string_view text, Point topLeft, Colour colour) {
    const Pixel ink = platform::colourToPixel(colour);
    int x = topLeft.x;
    for (char c : text) {
        const int i = static_cast<unsigned char>(c) - 32;
        if (i < 0 || static_cast<std::size_t>(i) >= font.glyphs.size())
            continue;
        const auto& glyph = font.glyphs[static_cast<std::size_t>(i)];
        for (int y = 0; y < font.height(); ++y)
            for (int gx = 0; gx < glyph.width; ++gx) {
                // The sheet pixel's lowest byte is the coverage used to blend the ink over what is
                // already there.
                const unsigned cover = font.image->pixel(glyph.x + gx, y + 1) & 0xFF;
                if (cover && dst.contains(x + gx, topLeft.y + y))
                    dst.setPixel(x + gx, topLeft.y + y, mix(dst.pixel(x + gx, topLeft.y + y), ink, cover));
            }
        x += glyph.width;
    }
}

void drawTextCentred(Image& dst, const GlyphSheet& font, std::string_view text, Point centre, Colour colour) {
    // Integer halving: a text 21 wide starts 10 pixels left of `centre.x`.
    drawText(dst, font, text, {centre.x - textWidth(font, text) / 2, centre.y - font.height() / 2}, colour);
}

}  // namespace corvane::sim::render
