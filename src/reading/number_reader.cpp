/*
 * Combines each kind of number's built-in style with what its font section says, then reads a
 * number in a fixed order: select the font, pick the ink by counting coloured inks in the
 * rectangle, read the glyphs, expand joined letters and convert.
 */
#include "reading/number_reader.h"

#include <algorithm>

#include "imaging/search.h"

namespace corvane::reading {

// numberStyle indexes kNumberStyles by the enum's value, so the array must list the kinds in enum
// order; these checks hold that at compile time.
static_assert(numberStyle(NumberKind::CardValue).kind == NumberKind::CardValue);
static_assert(numberStyle(NumberKind::LaneTotal).kind == NumberKind::LaneTotal);
static_assert(numberStyle(NumberKind::LaneTarget).kind == NumberKind::LaneTarget);

NumberStyle withFontStyle(const NumberStyle& builtIn, const FontStyle& font) {
    NumberStyle style = builtIn;
    if (font.ink)
        style.ink = *font.ink;
    if (font.otherInks) {
        // A font's other inks replace the built-in list entirely, at most two of them. An empty
        // list leaves colouredInkCount at 0, so only the plain ink is used.
        style.colouredInks = {};
        style.colouredInkCount = std::min(font.otherInks->size(), style.colouredInks.size());
        std::copy_n(font.otherInks->begin(), style.colouredInkCount, style.colouredInks.begin());
    }
    if (font.tolerance)
        style.tolerance = *font.tolerance;
    if (font.joined) {
        style.joined = font.joined->letter;
        style.pair = font.joined->digits;
    }
    return style;
}

NumberStyle selectNumberStyle(TextRecog& recog, platform::WindowId window, platform::Point anchor,
                              NumberKind kind) {
    const NumberStyle& builtIn = numberStyle(kind);
    // setup compiles the font from the current table. If there is no such font, fontStyle is empty
    // and the built-in style comes back unchanged.
    recog.setup(window, anchor.x, anchor.y, builtIn.fontId);
    return withFontStyle(builtIn, recog.fontStyle());
}

platform::Colour numberInk(imaging::CaptureContext& context, platform::WindowId window,
                           const platform::Rect& r, const NumberStyle& style) {
    // Coloured inks are tried in order, so an area with at least 25 pixels within 25 of green
    // reads in green even when yellow is also present.
    for (std::size_t i = 0; i < style.colouredInkCount; ++i)
        if (imaging::countAreaColour(context, window, style.colouredInks[i], r.left, r.top, r.right, r.bottom,
                                     kInkCountTolerance) >= kInkCountMinimum)
            return style.colouredInks[i];
    return style.ink;
}

std::string expandJoined(std::string_view text, const NumberStyle& style) {
    std::string expanded;
    expanded.reserve(text.size() + 2);
    for (char c : text) {
        // A joined letter of 0 replaces nothing; with 'T' standing for "10", the text "T5" becomes
        // "105".
        if (style.joined != 0 && c == style.joined)
            expanded += style.pair;
        else
            expanded += c;
    }
    return expanded;
}

std::int32_t readNumber(TextRecog& recog, platform::WindowId window, platform::Point anchor,
                        const platform::Rect& r, NumberKind kind) {
    // The font has to be selected before readText, which returns "" without one.
    const NumberStyle style = selectNumberStyle(recog, window, anchor, kind);
    const platform::Colour ink = numberInk(recog.context(), window, r, style);
    const std::string text =
        recog.readText(r.left, r.top, r.right, r.bottom, ink, kNumberPaper, style.tolerance);
    return TextRecog::toNumber(expandJoined(text, style));
}

}  // namespace corvane::reading
