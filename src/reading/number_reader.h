#pragma once
// The numbers the board shows, and the one reader of them. Each kind of number has its digit
// style: the glyph table's font section, the ink it is drawn in, the tolerance that tells ink
// from paper (whatever the paper's colour: everything that is not ink is paper), and the joined
// pair of digits its font recognises as one letter. Lane totals change colour (green on the
// target, yellow past 1000): their ink is chosen by counting the coloured inks first. The
// styles below are the practice game's; a resource pack's font may replace the inks, the
// tolerance and the joined pair (FontStyle, glyph_table.h).
//
// Used by the screen reader, by the tools that cut the glyph table (the threshold is the one
// they write into each section), and by the tests and benchmarks that read numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "imaging/capture.h"
#include "reading/text_recog.h"

namespace corvane::reading {

enum class NumberKind { CardValue, LaneTotal, LaneTarget };

inline constexpr platform::Colour kNumberPaper = 0xFFFFFF;
inline constexpr platform::Colour kCardValueInk = 0x3B3405;
inline constexpr platform::Colour kTotalGreen = 0x149C02;
inline constexpr platform::Colour kTotalYellow = 0x20BDDF;
inline constexpr platform::Colour kTotalBlack = 0x000000;
inline constexpr platform::Colour kTargetInk = 0x182540;

// A coloured ink is chosen when at least kInkCountMinimum pixels of the rectangle lie within
// kInkCountTolerance of it.
inline constexpr std::int32_t kInkCountTolerance = 25;
inline constexpr std::int32_t kInkCountMinimum = 25;

struct NumberStyle {
    NumberKind kind;
    std::int32_t fontId;
    std::int32_t threshold;  // lowest score a glyph match needs (the font section's header)
    platform::Colour ink;    // with coloured inks: the ink when none of them is present
    std::array<platform::Colour, 2> colouredInks;  // tried in order; the first colouredInkCount
    std::size_t colouredInkCount;
    std::int32_t tolerance;  // of the ink, when the area is reduced to ink and paper
    char joined;             // the letter the font reads for a joined pair of digits...
    std::string_view pair;   // ...and the digits it stands for
};

inline constexpr std::array<NumberStyle, 3> kNumberStyles{{
    {.kind = NumberKind::CardValue,
     .fontId = 2010,
     .threshold = 75,
     .ink = kCardValueInk,
     .colouredInks = {},
     .colouredInkCount = 0,
     .tolerance = 65,
     .joined = 'T',
     .pair = "10"},
    {.kind = NumberKind::LaneTotal,
     .fontId = 2011,
     .threshold = 75,
     .ink = kTotalBlack,
     .colouredInks = {kTotalGreen, kTotalYellow},
     .colouredInkCount = 2,
     .tolerance = 25,
     .joined = 'T',
     .pair = "10"},
    {.kind = NumberKind::LaneTarget,
     .fontId = 2012,
     .threshold = 75,
     .ink = kTargetInk,
     .colouredInks = {},
     .colouredInkCount = 0,
     .tolerance = 50,
     .joined = 'Y',
     .pair = "70"},
}};

constexpr const NumberStyle& numberStyle(NumberKind kind) {
    return kNumberStyles[static_cast<std::size_t>(kind)];
}

// `builtIn` with what a font's section says (a resource pack's font may name its inks,
// tolerance and joined pair) in place of the reader's own.
NumberStyle withFontStyle(const NumberStyle& builtIn, const FontStyle& font);

// Selects the font of `kind` in `recog` (setup with `window` and `anchor`) and returns the style
// its numbers are read with: the reader's own, with what that font says.
NumberStyle selectNumberStyle(TextRecog& recog, platform::WindowId window, platform::Point anchor,
                              NumberKind kind);

// The ink the number in `r` (window coordinates of the context's window capture) is read
// with: the first coloured ink present, else the style's ink.
platform::Colour numberInk(imaging::CaptureContext& context, platform::WindowId window,
                           const platform::Rect& r, const NumberStyle& style);

// `text` with each joined letter of the style replaced by its pair of digits.
std::string expandJoined(std::string_view text, const NumberStyle& style);

// Reads the number of `kind` in `r` through `recog` (which reads from `window`, usually the
// game window, and keeps `anchor`): selects the style's font, reads the text in the chosen
// ink, expands the joined letters and converts (0 when nothing is read).
std::int32_t readNumber(TextRecog& recog, platform::WindowId window, platform::Point anchor,
                        const platform::Rect& r, NumberKind kind);

}  // namespace corvane::reading
