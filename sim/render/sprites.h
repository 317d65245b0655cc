#pragma once
// The practice site's pictures, as drawn by tools/gen_artwork.py and embedded with the
// program: sprites (a colour picture with an optional opacity mask "<name>_a.png") and
// glyph sheets (row 0 marks each glyph's columns in red). Every drawing operation here is a
// deterministic integer computation, so a frame is the same on every machine.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/resources.h"
#include "platform/image.h"

namespace corvane::sim::render {

struct Sprite {
    const platform::Image* colour = nullptr;
    const platform::Image* alpha = nullptr;  // grey levels; nullptr = opaque
    int width() const { return colour ? colour->width() : 0; }
    int height() const { return colour ? colour->height() : 0; }
};

struct GlyphSheet {
    const platform::Image* image = nullptr;
    struct Glyph {
        int x = 0;
        int width = 0;
    };
    std::vector<Glyph> glyphs;  // in sheet order
    int height() const { return image ? image->height() - 1 : 0; }
};

// Looks sprites up by name ("card_25") in the store under "sprites/". A missing picture is
// an installation fault: the lookup throws std::runtime_error naming it.
class SpriteSet {
  public:
    explicit SpriteSet(imaging::ResourceStore& store) : store_(store) {}

    const Sprite& sprite(std::string_view name);
    const GlyphSheet& sheet(std::string_view name);

  private:
    imaging::ResourceStore& store_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, GlyphSheet, std::less<>> sheets_;
};

// Draws `s` with its top-left corner at `at`, clipped to `dst`, blending through its mask.
void blit(platform::Image& dst, const Sprite& s, platform::Point at);
// Repeats `s` across the rectangle [x0, x1) x [y, y + height).
void tileX(platform::Image& dst, const Sprite& s, int x0, int x1, int y);
void fillRect(platform::Image& dst, const platform::Rect& inclusive, platform::Colour c);

// Crisp digit sheets: glyphs "0".."9" then the joined pair (sheet glyph 10). Only ink pixels
// (anything but white) are copied, so the digits sit on whatever paper is below them.
// `pair` is the two-character string the joined glyph stands for ("10" or "70").
struct DigitStyle {
    const GlyphSheet* sheet = nullptr;
    std::string_view pair;
    int spacing = 2;  // blank columns between glyphs
};
// Splits `text` into sheet glyph indices, joining every occurrence of the pair, left to right.
std::vector<int> digitGlyphs(std::string_view text, std::string_view pair);
int digitsWidth(const DigitStyle& style, std::string_view text);
void drawDigits(platform::Image& dst, const DigitStyle& style, std::string_view text,
                platform::Point topLeft);

// Anti-aliased text from a coverage sheet (ASCII 32..126), tinted with `colour`.
int textWidth(const GlyphSheet& font, std::string_view text);
void drawText(platform::Image& dst, const GlyphSheet& font, std::string_view text, platform::Point topLeft,
              platform::Colour colour);
void drawTextCentred(platform::Image& dst, const GlyphSheet& font, std::string_view text,
                     platform::Point centre, platform::Colour colour);

}  // namespace corvane::sim::render
