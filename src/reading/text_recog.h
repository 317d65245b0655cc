#pragma once
// TextRecog: reads the numbers the game draws (lane totals, lane targets, card values) from a
// rectangle of the window capture with the glyphs of one font section.
//
// A read reduces the area to two colours, cuts it into glyphs at blank columns, trims each
// glyph to its inked rows, turns it into run lengths and takes the font glyph with the best
// share of overlapping ink at or above the font's threshold ('.' when none reaches it).
//
// Bad input gives an empty text, never a read outside the capture: an empty or inverted
// rectangle (x2 < x1, y2 < y1), an area without a complete glyph, and a font id the table does
// not hold. A cut glyph whose only ink lies in the area's last row (which the trim never
// examines) is skipped.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/capture.h"
#include "reading/glyph_table.h"

namespace corvane::reading {

class TextRecog {
  public:
    // Reads through `context` (captures come from its windowCapture) with the fonts of `table`.
    TextRecog(imaging::CaptureContext& context, std::span<const std::int32_t> table);
    // ...with the fonts of the context's resources: a pack's fonts when it has them, else the
    // built-in table.
    explicit TextRecog(imaging::CaptureContext& context);
    virtual ~TextRecog() = default;
    TextRecog(const TextRecog&) = delete;
    TextRecog& operator=(const TextRecog&) = delete;

    // Chooses the window to read from (the game window: reads cut from the window capture),
    // keeps the game anchor (not used by the recogniser: readers add it to their rectangles)
    // and selects the font section.
    void setup(platform::WindowId window, std::int32_t originX, std::int32_t originY, std::int32_t fontId);

    // The characters read from the inclusive rectangle, left to right. Pixels within
    // `tolerance` of `inkColour` are ink, all others paper.
    std::string readText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         platform::Colour inkColour, platform::Colour paperColour, std::int32_t tolerance);

    // The glyphs readText cuts from the rectangle, left to right, each as the two-colour image
    // readText recognises: ink `inkColour`, paper `paperColour`, from the blank column before
    // the glyph to the one after it, trimmed to its inked rows. Needs no font: the glyph
    // table's cutter stores these.
    std::vector<platform::Image> cutGlyphs(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                           platform::Colour inkColour, platform::Colour paperColour,
                                           std::int32_t tolerance);

    // The same for a picture of the rectangle held by the caller.
    static std::vector<platform::Image> cutGlyphsIn(const platform::Image& area, platform::Colour inkColour,
                                                    platform::Colour paperColour, std::int32_t tolerance);

    // What the selected font's section says about its inks, tolerance and joined pair (empty
    // for the built-in fonts, and when no font is selected).
    const FontStyle& fontStyle() const;

    // In a two-colour mask: the blank column just before the next glyph at or after `from`
    // (a glyph touching `from` without a blank column before it is passed over), or -1.
    static std::int32_t findGlyphStart(const platform::Image& mask, std::int32_t from,
                                       platform::Colour inkColour);
    // The first column at or after `from` without ink, or -1 when the ink runs to the last column.
    static std::int32_t findGlyphEnd(const platform::Image& mask, std::int32_t from,
                                     platform::Colour inkColour);

    // The character of the best-matching glyph of the selected font; '.' when no glyph
    // reaches the threshold or no font is selected. Pixels of exactly `paperColour` are paper,
    // all others ink.
    char recogniseGlyph(const platform::Image& glyph, platform::Colour paperColour);

    // Why a glyph reads as it does: what recogniseGlyph returns, and the font glyph with the
    // highest score whether or not it reaches the threshold.
    struct GlyphScore {
        char read = '.';
        char best = '.';
        std::int32_t score = 0;
        std::int32_t threshold = 0;
    };
    GlyphScore scoreGlyph(const platform::Image& glyph, platform::Colour paperColour);

    // The digits of `text` as a number, every other character ignored, negated when the text
    // starts with '-'; 0 for a text without digits. Beyond ten digits the value wraps modulo 2^32.
    static std::int32_t toNumber(std::string_view text);

    platform::WindowId window() const { return window_; }
    std::int32_t originX() const { return originX_; }
    std::int32_t originY() const { return originY_; }
    std::int32_t fontId() const { return fontId_; }
    // The capture context the reads cut from.
    imaging::CaptureContext& context() const { return context_; }

  private:
    // A font section with each glyph's rows as ink bit masks (bit x % 64 of word x / 64 is
    // column x), so the overlap of two rows is a popcount of their AND. Built once per font id.
    struct CompiledGlyph {
        std::size_t firstWord = 0;
        std::int32_t rows = 0;
        std::int32_t wordsPerRow = 0;
        std::int32_t ink = 0;
        char character = '.';
    };
    struct CompiledFont {
        std::int32_t id = 0;
        std::int32_t threshold = 0;
        FontStyle style;
        std::vector<CompiledGlyph> glyphs;
        std::vector<std::uint64_t> words;
    };

    const CompiledFont* compiledFont(std::int32_t fontId);
    // Cuts the rectangle as readText does and calls onGlyph(mask, left, top, right, bottom)
    // for each glyph, left to right, with its inclusive rectangle in the two-colour mask.
    template <typename OnGlyph>
    void forEachGlyph(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      platform::Colour inkColour, platform::Colour paperColour, std::int32_t tolerance,
                      OnGlyph&& onGlyph);
    char recogniseArea(const platform::Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2, platform::Colour paperColour);

    imaging::CaptureContext& context_;
    std::span<const std::int32_t> table_;
    bool tableFromResources_ = false;
    platform::WindowId window_ = platform::kNoWindow;
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    std::int32_t fontId_ = 0;
    const CompiledFont* font_ = nullptr;  // of fontId_; none when the table has no such section
    std::deque<CompiledFont> compiled_;   // few fonts; a deque keeps font_ valid as it grows
    std::vector<std::uint64_t> sample_;   // ink bit masks of the glyph being recognised
    std::vector<std::uint32_t> columnInk_;
};

}  // namespace corvane::reading
