#pragma once
// Cutting a digit font from numbers whose values are known: each number is cut into glyphs
// exactly as TextRecog::readText cuts it, in the ink the number reader chooses, and each glyph
// not seen before is kept with its character. The one cutter of the built-in fonts and of
// `corvane pack cut`; the result is a font section in its text form (glyph_font_text.h).

#include <set>
#include <string>
#include <vector>

#include "imaging/capture.h"
#include "reading/number_reader.h"
#include "reading/text_recog.h"

namespace corvane::reading {

// One glyph as rows of ink '#' and paper '.', and the character it stands for.
struct CutGlyph {
    std::vector<std::string> rows;
    char character = 0;
};

// `digits` with each pair of digits the style joins written as its joined letter.
std::string withJoined(const std::string& digits, const NumberStyle& style);

class FontCutter {
  public:
    enum class Result {
        Ok,
        WrongCount,  // the number did not cut into one glyph a character
        Conflict,    // a glyph was cut before for another character
    };

    explicit FontCutter(const NumberStyle& style) : style_(&style) {}

    // Cuts `number` shown in `area` (coordinates of the capture `cutter` reads from `window`;
    // `anchor` is the game's) and keeps its new glyphs. Anything but Ok sets `problem`, e.g.
    // "1300 cuts into 3 glyph(s) for \"13T\"" or "one glyph is both '3' and '8'".
    Result add(TextRecog& cutter, imaging::CaptureContext& context, platform::WindowId window,
               platform::Point anchor, const platform::Rect& area, int number, std::string& problem);

    const NumberStyle& style() const { return *style_; }
    // In the order first cut.
    const std::vector<CutGlyph>& glyphs() const { return glyphs_; }
    // Every character a number showed.
    const std::set<char>& seen() const { return seen_; }

    // The font section as text: `comment` (lines without their ';'), the header, the glyphs.
    std::string text(const std::vector<std::string>& comment) const;

  private:
    const NumberStyle* style_;
    std::vector<CutGlyph> glyphs_;
    std::set<char> seen_;
};

}  // namespace corvane::reading
