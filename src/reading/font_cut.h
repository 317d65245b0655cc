#pragma once
// Cutting a digit font from numbers whose values are known: each number is cut into glyphs
// exactly as TextRecog::readText cuts it, in the ink the number reader chooses, and each glyph
// not seen before is kept with its character. The one cutter of the built-in fonts and of
// `corvane pack cut`; the result is a font section in its text form (glyph_font_text.h).
//
// The cutter starts from the reader's own style for the font (its inks, tolerance and joined
// pair). As long as every number cuts as that style says, the font it writes says nothing
// more: the built-in fonts come out as they always did. A number that does not cut, or cuts
// into glyphs that contradict those kept (another site draws its numbers in other colours, or
// joins other digits, or none), makes it learn the style from the numbers themselves:
//   - the ink: of the colours in the number's rectangle, the most frequent after the paper (the
//     most frequent) that cuts it into one glyph a character; a later number in another colour
//     adds that colour as an other ink (lane totals change colour), up to two;
//   - the tolerance: half the distance from each ink to the nearest other colour seen beside
//     it, at most kMaxLearnedTolerance;
//   - the joined pair: none, or the two adjacent digits whose joining makes the glyphs count.
// A style is taken only when every number kept so far still cuts with it into one glyph a
// character, no glyph standing for two; the glyphs are then cut again from all of them. The
// font then carries the style lines (ink, other-ink, tolerance, joined), which the reader reads
// the pack's numbers with.

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>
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

// The largest tolerance the cutter learns: more lets an ink swallow colours near it.
inline constexpr std::int32_t kMaxLearnedTolerance = 64;
// The letter a learned joined pair is read as, unless it is the reader's own pair.
inline constexpr char kLearnedJoinedLetter = 'J';

class FontCutter {
  public:
    enum class Result {
        Ok,
        WrongCount,  // the number did not cut into one glyph a character, in any style that fits
        Conflict,    // a glyph was cut before for another character
    };

    // `style`: the reader's style for the font, the first guess.
    explicit FontCutter(const NumberStyle& style) : readerStyle_(style), style_(style) {}

    // Cuts `number` shown in `area` of the capture `context` holds for `window` and keeps its
    // new glyphs. Anything but Ok sets `problem`, e.g. "1300 cuts into 3 glyph(s) for
    // \"13T\"" or "one glyph is both '3' and '8'". (`cutter` and `anchor` are not needed: the
    // number's rectangle is all the cut looks at.)
    Result add(TextRecog& cutter, imaging::CaptureContext& context, platform::WindowId window,
               platform::Point anchor, const platform::Rect& area, int number, std::string& problem);
    // The same for a picture of the number's rectangle.
    Result add(const platform::Image& area, int number, std::string& problem);

    // The style the glyphs are cut with: the reader's, or the one learned.
    const NumberStyle& style() const { return style_; }
    // What the font has to say beyond the reader's style: empty while that style fits,
    // else the whole learned style.
    FontStyle learnedStyle() const;
    // In the order first cut.
    const std::vector<CutGlyph>& glyphs() const { return glyphs_; }
    // Every character a number showed.
    const std::set<char>& seen() const { return seen_; }

    // The font section as text: `comment` (lines without their ';'), the header, the style
    // lines when learned, the glyphs.
    std::string text(const std::vector<std::string>& comment) const;

  private:
    struct Sample {
        platform::Image area;
        int number = 0;
    };

    // Whether `style` cuts the sample (in the ink it would be read in) into one glyph a
    // character; ...and every number kept so far too, without a glyph of two characters.
    bool fits(const NumberStyle& style, const Sample& sample) const;
    bool fitsAll(const NumberStyle& style, const Sample& sample) const;
    // Whether the current style cuts the sample into one glyph a character that agree with the
    // glyphs kept so far.
    bool fitsKept(const Sample& sample) const;
    // Styles that might cut `sample`, most likely first.
    std::vector<NumberStyle> candidates(const Sample& sample) const;
    // Cuts a sample in the style and keeps it with its glyphs.
    Result keep(const Sample& sample, std::string& problem);
    // Cuts every number kept so far again (the style changed); the first conflict, if any.
    Result cutKeptAgain(std::string& problem);
    bool seenBefore(const Sample& sample) const;

    NumberStyle readerStyle_;
    NumberStyle style_;
    std::vector<Sample> samples_;  // every number kept, once per picture
    std::unordered_map<std::size_t, std::vector<std::size_t>> samplesByHash_;
    bool inkUsed_ = false;  // a kept number is drawn in the style's ink (not an other ink)
    std::vector<CutGlyph> glyphs_;
    std::set<char> seen_;
};

}  // namespace corvane::reading
