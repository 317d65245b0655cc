#include "reading/text_recog.h"

#include <algorithm>

#include "imaging/search.h"

namespace corvane::reading {

namespace {

using platform::Colour;
using platform::Image;
using platform::Pixel;

constexpr Pixel kColourBits = 0x00FFFFFF;

// The search shared by findGlyphStart and readText over "column x has ink" flags.
template <typename HasInk>
std::int32_t glyphStart(std::int32_t width, std::int32_t from, HasInk hasInk) {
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
    for (std::int32_t x = std::max(from, 0); x < width; ++x)
        if (!hasInk(x))
            return x;
    return -1;
}

bool columnHasInk(const Image& mask, std::int32_t x, Pixel ink) {
    for (std::int32_t y = 0; y < mask.height(); ++y)
        if ((mask.pixel(x, y) & kColourBits) == ink)
            return true;
    return false;
}

// Ink pixels of a stored glyph's rows: the odd-numbered runs of every row.
std::int32_t inkOf(std::span<const std::int32_t> rows) {
    std::int32_t ink = 0;
    bool isInk = false;
    for (std::int32_t run : rows) {
        if (run == 0) {
            isInk = false;
            continue;
        }
        if (isInk)
            ink += run;
        isInk = !isInk;
    }
    return ink;
}

}  // namespace

TextRecog::TextRecog(imaging::CaptureContext& context, std::span<const std::int32_t> table)
    : context_(context), table_(table) {}

void TextRecog::setup(platform::WindowId window, std::int32_t originX, std::int32_t originY, std::int32_t fontId) {
    window_ = window;
    originX_ = originX;
    originY_ = originY;
    fontId_ = fontId;
    font_ = findFontSection(table_, fontId);
}

std::string TextRecog::readText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour inkColour,
                                Colour paperColour, std::int32_t tolerance) {
    std::string text;
    if (!font_)
        return text;
    Image mask = imaging::captureArea(context_, window_, x1, y1, x2, y2);
    if (mask.empty())
        return text;
    imaging::makeColourMaskInPlace(mask, inkColour, paperColour, tolerance);
    const std::int32_t width = mask.width();
    const std::int32_t height = mask.height();
    const Pixel ink = platform::colourToPixel(inkColour);

    // Which columns hold ink, in one pass over the rows.
    columnInk_.assign(static_cast<std::size_t>(width), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const Pixel* row = mask.row(y);
        for (std::int32_t x = 0; x < width; ++x)
            columnInk_[static_cast<std::size_t>(x)] |= (row[x] & kColourBits) == ink ? 1 : 0;
    }
    auto hasInk = [this](std::int32_t x) { return columnInk_[static_cast<std::size_t>(x)] != 0; };

    std::int32_t start = 0;
    for (;;) {
        start = glyphStart(width, start, hasInk);
        if (start == -1)
            break;
        const std::int32_t end = glyphEnd(width, start + 1, hasInk);
        if (end == -1)
            break;
        // Trim to the inked rows; the last row of the area is never examined. The mask holds
        // only the two colours, so the test is exact.
        platform::Point top = platform::kNoPoint;
        platform::Point bottom = platform::kNoPoint;
        if (imaging::findColourPoint(mask, inkColour, top, start, 0, end, height - 1, false, 0) &&
            imaging::findColourPoint(mask, inkColour, bottom, start, 0, end, height - 1, true, 0))
            text += recogniseArea(mask, start, top.y, end, bottom.y, paperColour);
        start = end;
    }
    return text;
}

std::int32_t TextRecog::findGlyphStart(const Image& mask, std::int32_t from, Colour inkColour) {
    const Pixel ink = platform::colourToPixel(inkColour);
    return glyphStart(mask.width(), from, [&](std::int32_t x) { return columnHasInk(mask, x, ink); });
}

std::int32_t TextRecog::findGlyphEnd(const Image& mask, std::int32_t from, Colour inkColour) {
    const Pixel ink = platform::colourToPixel(inkColour);
    return glyphEnd(mask.width(), from, [&](std::int32_t x) { return columnHasInk(mask, x, ink); });
}

char TextRecog::recogniseGlyph(const Image& glyph, Colour paperColour) {
    if (glyph.empty())
        return '.';
    return recogniseArea(glyph, 0, 0, glyph.width() - 1, glyph.height() - 1, paperColour);
}

char TextRecog::recogniseArea(const Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              Colour paperColour) {
    if (!font_)
        return '.';
    // The glyph's run list: per row, runs from the left starting with paper.
    const Pixel paper = platform::colourToPixel(paperColour);
    runs_.clear();
    rowEnds_.clear();
    std::int32_t sampleInk = 0;
    for (std::int32_t y = y1; y <= y2; ++y) {
        const Pixel* row = image.row(y);
        bool isInk = false;
        std::int32_t run = 0;
        for (std::int32_t x = x1; x <= x2; ++x) {
            const bool pixelInk = (row[x] & kColourBits) != paper;
            if (pixelInk != isInk) {
                runs_.push_back(run);
                run = 0;
                isInk = pixelInk;
            }
            ++run;
            sampleInk += pixelInk ? 1 : 0;
        }
        runs_.push_back(run);
        rowEnds_.push_back(runs_.size());
    }

    // Compare with every glyph of the font, walking the two run lists side by side.
    GlyphCursor cursor(font_->glyphs);
    std::span<const std::int32_t> rows;
    std::int32_t code = 0;
    std::int32_t best = 0;
    char character = '.';
    while (cursor.next(rows, code)) {
        std::int32_t overlap = 0;
        std::size_t a = 0;  // entry of the stored glyph
        std::size_t rowBegin = 0;
        for (std::size_t k = 0; k < rowEnds_.size() && a < rows.size(); ++k) {
            // Row k of both: a..(0) of the stored glyph, rowBegin..rowEnds_[k] of the sample.
            std::size_t b = rowBegin;
            const std::size_t bEnd = rowEnds_[k];
            rowBegin = bEnd;
            std::int32_t remA = rows[a];
            std::int32_t remB = runs_[b];
            bool inkA = false;
            bool inkB = false;
            for (;;) {
                // Skip empty runs of the sample (only a leading paper run can be empty).
                while (remB == 0 && b + 1 < bEnd) {
                    remB = runs_[++b];
                    inkB = !inkB;
                }
                if (remB == 0)
                    break;
                const std::int32_t step = std::min(remA, remB);
                if (inkA && inkB)
                    overlap += step;
                remA -= step;
                remB -= step;
                if (remA == 0) {
                    ++a;
                    if (a >= rows.size() || rows[a] == 0)
                        break;
                    remA = rows[a];
                    inkA = !inkA;
                }
            }
            // Move to the stored glyph's next row.
            while (a < rows.size() && rows[a] != 0)
                ++a;
            ++a;
        }
        const std::int32_t m = std::max(inkOf(rows), sampleInk);
        std::int32_t score = 0;
        if (m > 0) {
            float share = static_cast<float>(overlap) / static_cast<float>(m);
            share = share * 100.0f;
            score = static_cast<std::int32_t>(share);
        }
        if (score >= font_->threshold && score > best) {
            best = score;
            character = characterOfCode(code);
        }
    }
    return character;
}

std::int32_t TextRecog::toNumber(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<std::uint32_t>(c - '0');
    if (!text.empty() && text.front() == '-')
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace corvane::reading
