/*
 * Reads text from an area of a window by matching its glyphs against a font of the glyph table.
 * setup names the window and font, and the font's run lists are compiled once into bit masks and
 * cached. readText captures the area, reduces it to ink and paper, and cuts it into glyphs at
 * blank columns; recogniseArea then scores each glyph by the ink it shares with each stored glyph.
 * The cut helpers give tools the same glyph images the reader matches, and toNumber turns read
 * text into a value.
 */
#include "reading/text_recog.h"

#include <algorithm>
#include <array>
#include <bit>

#include <emmintrin.h>

#include "imaging/search.h"

namespace corvane::reading {

namespace {

using platform::Colour;
using platform::Image;
using platform::Pixel;

// Pixels are compared on their low 24 bits only, so the top byte never affects whether a pixel is
// ink or paper.
constexpr Pixel kColourBits = 0x00FFFFFF;

// The search shared by findGlyphStart and readText over "column x has ink" flags.
template <typename HasInk>
std::int32_t glyphStart(std::int32_t width, std::int32_t from, HasInk hasInk) {
    // A glyph starts only after a blank column has been seen, and its start is that blank column,
    // matching the blank column stored glyphs keep on each side. Flags 0 0 1 1 0 searched from 0
    // give 1; flags 1 0 1 give 1, because ink in column 0 with no blank before it is passed over.
    bool blankSeen = false;
    for (std::int32_t x = std::max(from, 0); x < width; ++x) {
        if (!hasInk(x))
            blankSeen = true;
        else if (blankSeen)
            return x - 1;
    }
    return -1;
}

template <typename HasInk>
std::int32_t glyphEnd(std::int32_t width, std::int32_t from, HasInk hasInk) {
    // The first blank column at or after from closes the glyph and belongs to it; -1 when the ink
    // reaches the right edge.
    for (std::int32_t x = std::max(from, 0); x < width; ++x)
        if (!hasInk(x))
            return x;
    return -1;
}

// Scans one column through every row; findGlyphStart and findGlyphEnd use this instead of the
// flags walkGlyphs builds.
bool columnHasInk(const Image& mask, std::int32_t x, Pixel ink) {
    for (std::int32_t y = 0; y < mask.height(); ++y)
        if ((mask.pixel(x, y) & kColourBits) == ink)
            return true;
    return false;
}

constexpr std::int32_t kWordBits = 64;
constexpr std::array<std::int32_t, 16> kBitsIn{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The number of words a row needs for width columns, with the width capped at kMaxCaptureExtent: 7
// columns take one word and 65 take two.
std::int32_t wordsFor(std::int64_t width) {
    return static_cast<std::int32_t>(
        (std::min<std::int64_t>(width, imaging::kMaxCaptureExtent) + kWordBits - 1) / kWordBits);
}

// The score of two glyphs: the ink pixels they have in common as a share of the larger ink
// count, in percent, formed in single precision and truncated (thresholds were set for it).
inline std::int32_t scoreOf(std::int32_t overlap, std::int32_t inkA, std::int32_t inkB) {
    // Two glyphs with no ink score 0, which is never a match.
    const std::int32_t m = std::max(inkA, inkB);
    if (m == 0)
        return 0;
    // Overlap 30 with inks 35 and 40 gives 30 / 40 = 0.75, then 75, exactly enough for a threshold
    // of 75.
    float share = static_cast<float>(overlap) / static_cast<float>(m);
    share = share * 100.0f;
    return static_cast<std::int32_t>(share);
}

// The best glyph of a compiled font for a sample: the first with the highest score at or
// above the threshold.
template <typename Font>
[[gnu::always_inline]] inline char bestGlyphOf(const Font& font, const std::uint64_t* sample,
                                               std::int32_t rows, std::int32_t wordsPerRow,
                                               std::int32_t sampleInk) {
    std::int32_t best = 0;
    char character = '.';
    for (const auto& glyph : font.glyphs) {
        // The overlap is at most the smaller ink count: skip glyphs that cannot win.
        const std::int32_t bound = scoreOf(std::min(glyph.ink, sampleInk), glyph.ink, sampleInk);
        if (bound < font.threshold || bound <= best)
            continue;
        // Rows are paired from the top and words from the left. Rows or columns that only one
        // glyph has add nothing to the overlap but still count in its ink, which lowers the score.
        const std::int32_t pairedRows = std::min(rows, glyph.rows);
        const std::int32_t pairedWords = std::min(wordsPerRow, glyph.wordsPerRow);
        const std::uint64_t* stored = font.words.data() + glyph.firstWord;
        const std::uint64_t* row = sample;
        std::int32_t overlap = 0;
        // With one word a row on both sides the rows are adjacent words, so row k of each is
        // simply index k.
        if (glyph.wordsPerRow == 1 && wordsPerRow == 1) {  // up to 64 columns: one word a row
            for (std::int32_t k = 0; k < pairedRows; ++k) overlap += std::popcount(stored[k] & row[k]);
        } else {
            for (std::int32_t k = 0; k < pairedRows; ++k) {
                for (std::int32_t w = 0; w < pairedWords; ++w) overlap += std::popcount(stored[w] & row[w]);
                stored += glyph.wordsPerRow;
                row += wordsPerRow;
            }
        }
        const std::int32_t score = scoreOf(overlap, glyph.ink, sampleInk);
        // Only a strictly higher score replaces the choice, so on equal scores the first glyph in
        // table order is kept; if no glyph reaches the threshold, '.' is returned.
        if (score >= font.threshold && score > best) {
            best = score;
            character = glyph.character;
        }
    }
    return character;
}

// Compiled twice: with the processor's popcount instruction (not part of the x86-64 baseline)
// and without.
template <typename Font>
char bestGlyph(const Font& font, const std::uint64_t* sample, std::int32_t rows, std::int32_t wordsPerRow,
               std::int32_t sampleInk) {
    return bestGlyphOf(font, sample, rows, wordsPerRow, sampleInk);
}

// The same body compiled for the popcnt target, so std::popcount can use the instruction; it is
// called only after processorHasPopcount has confirmed support.
template <typename Font>
__attribute__((target("popcnt"))) char bestGlyphPopcnt(const Font& font, const std::uint64_t* sample,
                                                       std::int32_t rows, std::int32_t wordsPerRow,
                                                       std::int32_t sampleInk) {
    return bestGlyphOf(font, sample, rows, wordsPerRow, sampleInk);
}

bool processorHasPopcount() {
    // The processor check runs once, on first use.
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}

void setBits(std::uint64_t* row, std::int64_t from, std::int64_t to) {
    // Columns beyond the widest possible cut glyph can never overlap one; they count as ink
    // (in CompiledGlyph::ink) but need no bits.
    to = std::min<std::int64_t>(to, imaging::kMaxCaptureExtent);
    // x / 64 picks the word and x % 64 the bit, so column 65 is bit 1 of the second word; bits
    // from to to - 1 are set.
    for (std::int64_t x = from; x < to; ++x) row[x / kWordBits] |= std::uint64_t{1} << (x % kWordBits);
}

// Cuts a two-colour mask (ink `ink`, anything else paper) into glyphs as readText does and calls
// onGlyph(left, top, right, bottom) for each, left to right, with its inclusive rectangle.
// `columnInk` is scratch space.
template <typename OnGlyph>
void walkGlyphs(const Image& mask, Colour inkColour, std::vector<std::uint32_t>& columnInkFlags,
                OnGlyph&& onGlyph) {
    const std::int32_t width = mask.width();
    const std::int32_t height = mask.height();
    const Pixel ink = platform::colourToPixel(inkColour);

    // Which columns hold ink, in one pass over the rows.
    columnInkFlags.assign(static_cast<std::size_t>(width), 0);
    // One flag per column, OR-ed over all rows, so a flag is nonzero once any row has exact ink in
    // that column.
    std::uint32_t* columnInk = columnInkFlags.data();
    const __m128i colourBits = _mm_set1_epi32(static_cast<int>(kColourBits));
    const __m128i inkPixels = _mm_set1_epi32(static_cast<int>(ink));
    for (std::int32_t y = 0; y < height; ++y) {
        const Pixel* row = mask.row(y);
        std::int32_t x = 0;
        // Four pixels at a time: the comparison writes all-ones into a column's flag when its
        // pixel is ink. Leftover columns are handled one by one below.
        for (; x + 4 <= width; x += 4) {
            const __m128i v =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), colourBits);
            auto* flags = reinterpret_cast<__m128i*>(columnInk + x);
            _mm_storeu_si128(flags, _mm_or_si128(_mm_loadu_si128(flags), _mm_cmpeq_epi32(v, inkPixels)));
        }
        for (; x < width; ++x) columnInk[x] |= (row[x] & kColourBits) == ink ? 1u : 0u;
    }
    auto hasInk = [columnInk](std::int32_t x) { return columnInk[x] != 0; };

    // Each search starts at the previous glyph's closing blank column, so one blank column can
    // close a glyph and open the next: flags 0 1 0 1 0 give glyphs 0..2 and 2..4.
    std::int32_t start = 0;
    for (;;) {
        start = glyphStart(width, start, hasInk);
        if (start == -1)
            break;
        const std::int32_t end = glyphEnd(width, start + 1, hasInk);
        // Ink running into the right edge ends the walk without a glyph.
        if (end == -1)
            break;
        // Trim to the inked rows; the last row of the area is never examined. The mask holds
        // only the two colours, so the test is exact.
        platform::Point top = platform::kNoPoint;
        platform::Point bottom = platform::kNoPoint;
        // A glyph is reported only when both searches find ink in its columns; its rows run from
        // the top point's row to the bottom point's.
        if (imaging::findColourPoint(mask, inkColour, top, start, 0, end, height - 1, false, 0) &&
            imaging::findColourPoint(mask, inkColour, bottom, start, 0, end, height - 1, true, 0))
            onGlyph(start, top.y, end, bottom.y);
        start = end;
    }
}

}  // namespace

TextRecog::TextRecog(imaging::CaptureContext& context, std::span<const std::int32_t> table)
    : context_(context), table_(table) {}

// Starts on the built-in table but is marked to switch to the store's glyph table whenever a font
// is first compiled and the store has one.
TextRecog::TextRecog(imaging::CaptureContext& context)
    : context_(context), table_(glyphTable()), tableFromResources_(true) {}

void TextRecog::setup(platform::WindowId window, std::int32_t originX, std::int32_t originY,
                      std::int32_t fontId) {
    window_ = window;
    originX_ = originX;
    originY_ = originY;
    fontId_ = fontId;
    // font_ is null when the table has no section for fontId; readText then returns "" and
    // recogniseArea returns '.'.
    font_ = compiledFont(fontId);
}

const TextRecog::CompiledFont* TextRecog::compiledFont(std::int32_t fontId) {
    // Each font is compiled once per TextRecog and keeps its glyphs even if the store's table
    // changes later, so a pack has to be set before the first setup of that font.
    for (const CompiledFont& font : compiled_)
        if (font.id == fontId)
            return &font;
    // An empty store table leaves the current table in use.
    if (tableFromResources_ && !context_.resources().glyphTable().empty())
        table_ = context_.resources().glyphTable();
    const auto section = findFontSection(table_, fontId);
    if (!section)
        return nullptr;
    CompiledFont font;
    font.id = fontId;
    font.threshold = section->threshold;
    font.style = fontStyleOf(section->style);
    GlyphCursor cursor(section->glyphs);
    std::span<const std::int32_t> rows;
    std::int32_t code = 0;
    while (cursor.next(rows, code)) {
        CompiledGlyph glyph;
        glyph.character = characterOfCode(code);
        glyph.firstWord = font.words.size();
        // Size first: the number of rows and the widest row.
        std::int64_t width = 0;
        std::int64_t widest = 0;
        // First pass: a 0 ends a row, the last entry closes a row that lacks its 0, and widest is
        // the largest row sum. A row 3, 1, 3, 0 sums to 7 columns, so wordsFor gives one word a
        // row.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            width += rows[i];
            if (rows[i] == 0 || i + 1 == rows.size()) {
                ++glyph.rows;
                widest = std::max(widest, width);
                width = 0;
            }
        }
        glyph.wordsPerRow = wordsFor(widest);
        font.words.resize(glyph.firstWord +
                          static_cast<std::size_t>(glyph.rows) * static_cast<std::size_t>(glyph.wordsPerRow));
        std::uint64_t* row = font.words.data() + glyph.firstWord;
        std::int64_t x = 0;
        bool ink = false;
        // Second pass: runs alternate starting with paper, so every second run is ink. The row 1,
        // 1, 3, 1, 1, 0 sets bits 1 and 5 and adds 2 to the ink count.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == 0) {
                // A 0 moves to the next row of words and restarts at paper in column 0.
                row += glyph.wordsPerRow;
                x = 0;
                ink = false;
                continue;
            }
            if (ink) {
                setBits(row, x, x + rows[i]);
                glyph.ink += rows[i];
            }
            x += rows[i];
            ink = !ink;
        }
        font.glyphs.push_back(glyph);
    }
    compiled_.push_back(std::move(font));
    return &compiled_.back();
}

template <typename OnGlyph>
void TextRecog::forEachGlyph(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             Colour inkColour, Colour paperColour, std::int32_t tolerance,
                             OnGlyph&& onGlyph) {
    // The capture is taken from window_; an empty capture gives no glyphs.
    Image mask = imaging::captureArea(context_, window_, x1, y1, x2, y2);
    if (mask.empty())
        return;
    // After this the mask holds only the ink and paper colours, which walkGlyphs and recogniseArea
    // compare exactly.
    imaging::makeColourMaskInPlace(mask, inkColour, paperColour, tolerance);
    // columnInk_ is scratch space reused by every call instead of being allocated each time.
    walkGlyphs(mask, inkColour, columnInk_,
               [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
                   onGlyph(mask, left, top, right, bottom);
               });
}

std::string TextRecog::readText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                Colour inkColour, Colour paperColour, std::int32_t tolerance) {
    std::string text;
    // Without a font nothing is captured.
    if (!font_)
        return text;
    forEachGlyph(
        x1, y1, x2, y2, inkColour, paperColour, tolerance,
        [&](const Image& mask, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
            // Each cut glyph adds one character, '.' for a glyph no stored glyph matches.
            text += recogniseArea(mask, left, top, right, bottom, paperColour);
        });
    return text;
}

std::vector<Image> TextRecog::cutGlyphs(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                        Colour inkColour, Colour paperColour, std::int32_t tolerance) {
    std::vector<Image> glyphs;
    forEachGlyph(
        x1, y1, x2, y2, inkColour, paperColour, tolerance,
        [&](const Image& mask, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
            // Crops the whole cut rectangle, blank columns included, the same way the table stores
            // glyphs.
            glyphs.push_back(imaging::cropBitmap(mask, left, top, right, bottom));
        });
    return glyphs;
}

std::vector<Image> TextRecog::cutGlyphsIn(const Image& area, Colour inkColour, Colour paperColour,
                                          std::int32_t tolerance) {
    std::vector<Image> glyphs;
    if (area.empty())
        return glyphs;
    // Works on a copy with its own scratch space, leaving area and the reader's members untouched.
    Image mask = area;
    imaging::makeColourMaskInPlace(mask, inkColour, paperColour, tolerance);
    std::vector<std::uint32_t> columnInk;
    walkGlyphs(mask, inkColour, columnInk,
               [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
                   glyphs.push_back(imaging::cropBitmap(mask, left, top, right, bottom));
               });
    return glyphs;
}

const FontStyle& TextRecog::fontStyle() const {
    static const FontStyle kNone;
    // With no font a static empty style is returned, so withFontStyle keeps the built-in style.
    return font_ ? font_->style : kNone;
}

std::int32_t TextRecog::findGlyphStart(const Image& mask, std::int32_t from, Colour inkColour) {
    const Pixel ink = platform::colourToPixel(inkColour);
    // Same rules as the cut in walkGlyphs, but each column is scanned directly in mask.
    return glyphStart(mask.width(), from, [&](std::int32_t x) { return columnHasInk(mask, x, ink); });
}

std::int32_t TextRecog::findGlyphEnd(const Image& mask, std::int32_t from, Colour inkColour) {
    const Pixel ink = platform::colourToPixel(inkColour);
    return glyphEnd(mask.width(), from, [&](std::int32_t x) { return columnHasInk(mask, x, ink); });
}

char TextRecog::recogniseGlyph(const Image& glyph, Colour paperColour) {
    if (glyph.empty())
        return '.';
    // The whole image is the glyph; an empty image reads as '.'.
    return recogniseArea(glyph, 0, 0, glyph.width() - 1, glyph.height() - 1, paperColour);
}

TextRecog::GlyphScore TextRecog::scoreGlyph(const Image& glyph, Colour paperColour) {
    GlyphScore result;
    if (!font_ || glyph.empty())
        return result;
    result.threshold = font_->threshold;
    // read is the thresholded result. The score and best found below come from every stored glyph
    // with no threshold and no pruning, so a glyph below the threshold still reports its nearest
    // match.
    result.read = recogniseArea(glyph, 0, 0, glyph.width() - 1, glyph.height() - 1, paperColour);
    // recogniseArea left the glyph's ink bits in sample_.
    const std::int32_t rows = glyph.height();
    const std::int32_t wordsPerRow = wordsFor(glyph.width());
    std::int32_t sampleInk = 0;
    // The ink is recounted from the bits, which cover only the columns recogniseArea set, at most
    // kMaxCaptureExtent of them.
    for (std::uint64_t w : sample_) sampleInk += std::popcount(w);
    for (const CompiledGlyph& stored : font_->glyphs) {
        std::int32_t overlap = 0;
        for (std::int32_t k = 0; k < std::min(rows, stored.rows); ++k)
            for (std::int32_t w = 0; w < std::min(wordsPerRow, stored.wordsPerRow); ++w)
                overlap += std::popcount(
                    font_->words[stored.firstWord + static_cast<std::size_t>(k * stored.wordsPerRow + w)] &
                    sample_[static_cast<std::size_t>(k * wordsPerRow + w)]);
        const std::int32_t score = scoreOf(overlap, stored.ink, sampleInk);
        // Only a strictly higher score replaces, so the first of equally scoring glyphs is
        // reported.
        if (score > result.score) {
            result.score = score;
            result.best = stored.character;
        }
    }
    return result;
}

char TextRecog::recogniseArea(const Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2, Colour paperColour) {
    if (!font_)
        return '.';
    // The glyph's ink as bit masks, one row of words per pixel row. Comparing masks row by
    // row gives exactly the overlap of the two run lists paired row by row from the top and
    // column by column from the left.
    const Pixel paper = platform::colourToPixel(paperColour);
    // The area is inclusive: x1 = 0 and x2 = 6 give 7 columns.
    const std::int32_t rows = y2 - y1 + 1;
    const std::int32_t wordsPerRow = wordsFor(x2 - x1 + 1);
    // sample_ is kept after this call because scoreGlyph reads the bits it leaves.
    sample_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(wordsPerRow), 0);
    std::int32_t sampleInk = 0;
    const __m128i colourBits = _mm_set1_epi32(static_cast<int>(kColourBits));
    const __m128i paperPixels = _mm_set1_epi32(static_cast<int>(paper));
    // Columns past kMaxCaptureExtent are neither stored nor counted.
    const std::int32_t columns = std::min(x2 - x1 + 1, imaging::kMaxCaptureExtent);
    for (std::int32_t y = y1; y <= y2; ++y) {
        const Pixel* row = image.row(y) + x1;
        std::uint64_t* bits =
            sample_.data() + static_cast<std::size_t>(y - y1) * static_cast<std::size_t>(wordsPerRow);
        std::int32_t column = 0;
        // Four columns at a time; a group starts at a multiple of 4, so it never spans two words.
        for (; column + 4 <= columns; column += 4) {
            const __m128i v =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + column)), colourBits);
            // movemask gives one bit per column, set for paper, and inverting its four bits gives
            // ink. Because groups start at multiples of 4, columns 60..63 land in bits 60..63 of
            // word 0.
            const auto isPaper =
                static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, paperPixels))));
            const unsigned isInk = ~isPaper & 0xFu;
            bits[column / kWordBits] |= static_cast<std::uint64_t>(isInk) << (column % kWordBits);
            // Adds the number of ink columns in the group.
            sampleInk += kBitsIn[isInk];
        }
        for (; column < columns; ++column) {
            if ((row[column] & kColourBits) != paper) {
                bits[column / kWordBits] |= std::uint64_t{1} << (column % kWordBits);
                ++sampleInk;
            }
        }
    }

    const std::uint64_t* sample = sample_.data();
    // Both versions return the same character; the check only picks the faster instruction where
    // the processor has it.
    return processorHasPopcount() ? bestGlyphPopcnt(*font_, sample, rows, wordsPerRow, sampleInk)
                                  : bestGlyph(*font_, sample, rows, wordsPerRow, sampleInk);
}

std::int32_t TextRecog::toNumber(std::string_view text) {
    std::uint32_t value = 0;
    // Every character other than a digit is skipped, so "1.5" gives 15 and "" gives 0.
    for (char c : text)
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<std::uint32_t>(c - '0');
    // Unsigned arithmetic wraps instead of overflowing, and a leading '-' negates: "-42" gives 0u
    // - 42, which converts to -42.
    if (!text.empty() && text.front() == '-')
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace corvane::reading
