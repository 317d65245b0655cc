/*
 * Learns a digit font from pictures of known numbers. Each add() cuts a picture into glyphs with
 * TextRecog::cutGlyphsIn under the current style's ink, paper and tolerance, and stores each
 * glyph's rows with the character it should be. When the current style cannot explain a new
 * number, candidates() proposes styles with other inks, tolerances and joined digit pairs. The
 * first style that fits every kept sample is adopted, and cutKeptAgain() rebuilds the shared
 * samples, hash index, glyphs, seen characters and ink flag under it. text() then writes the
 * learned font.
 */
#include "reading/font_cut.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

#include "imaging/search.h"
#include "reading/glyph_font_text.h"

namespace corvane::reading {

namespace {

using platform::Colour;
using platform::Image;

// Colours shown by fewer pixels than this are not taken for a number's ink.
constexpr std::size_t kMinInkPixels = 4;
// Ink colours tried per number, most frequent first.
constexpr std::size_t kInkCandidates = 8;

// Any pixel not exactly the paper colour becomes '#'; two glyphs count as the same only when these
// rows match exactly.
std::vector<std::string> rowsOf(const Image& glyph) {
    std::vector<std::string> rows;
    for (int y = 0; y < glyph.height(); ++y) {
        std::string row;
        for (int x = 0; x < glyph.width(); ++x) row += glyph.colourAt(x, y) != kNumberPaper ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The largest per-channel difference; e.g. colours 10 apart in red, 30 in green and 5 in blue are
// 30 apart.
int distance(Colour a, Colour b) {
    return std::max({std::abs(platform::redOf(a) - platform::redOf(b)),
                     std::abs(platform::greenOf(a) - platform::greenOf(b)),
                     std::abs(platform::blueOf(a) - platform::blueOf(b))});
}

// The colours of a picture with their pixel counts, most frequent first (equal counts by value).
std::vector<std::pair<Colour, std::size_t>> coloursByCount(const Image& area) {
    std::map<Colour, std::size_t> counts;
    for (platform::Pixel p : area.pixels()) ++counts[platform::pixelToColour(p & 0xFFFFFF)];
    std::vector<std::pair<Colour, std::size_t>> sorted(counts.begin(), counts.end());
    // The map already orders colours by value, and stable_sort keeps that order among equal
    // counts.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// The ink the reader would choose for the picture: the first other ink with enough pixels,
// else the style's ink (numberInk, on a picture).
Colour inkFor(const NumberStyle& style, const Image& area) {
    // Coloured inks are tried in order; one wins once at least kInkCountMinimum pixels lie within
    // kInkCountTolerance of it.
    for (std::size_t i = 0; i < style.colouredInkCount; ++i)
        if (imaging::countColourPixels(area, style.colouredInks[i], kInkCountTolerance) >= kInkCountMinimum)
            return style.colouredInks[i];
    return style.ink;
}

// Numbers seen before are looked up by this: the picture's pixels, its width and the number.
std::size_t hashOf(const Image& area, int number) {
    const auto& px = area.pixels();
    // The raw pixel bytes are hashed, then the number and the width are mixed in; collisions are
    // settled by seenBefore's full comparison.
    const std::size_t h = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(px.data()), px.size() * sizeof(platform::Pixel)));
    return h ^ (static_cast<std::size_t>(number) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<std::size_t>(area.width()) << 20);
}

}  // namespace

// Each occurrence of style.pair, scanned left to right without overlap, becomes the letter
// style.joined; e.g. pair "11" with letter 'x' turns "1112" into "x12". With no letter or an empty
// pair the digits come back unchanged.
std::string withJoined(const std::string& digits, const NumberStyle& style) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (style.joined != 0 && !style.pair.empty() &&
            digits.compare(i, style.pair.size(), style.pair) == 0) {
            out += style.joined;
            i += style.pair.size() - 1;
        } else {
            out += digits[i];
        }
    }
    return out;
}

bool FontCutter::seenBefore(const Sample& sample) const {
    // Only samples in the same hash bucket are compared, by number and by whole picture.
    const auto it = samplesByHash_.find(hashOf(sample.area, sample.number));
    if (it == samplesByHash_.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](std::size_t i) {
        return samples_[i].number == sample.number && samples_[i].area == sample.area;
    });
}

// Checks the glyph count only: at least one glyph, and exactly one per character after joining;
// stored glyphs are not consulted.
bool FontCutter::fits(const NumberStyle& style, const Sample& sample) const {
    const std::size_t cut =
        TextRecog::cutGlyphsIn(sample.area, inkFor(style, sample.area), kNumberPaper, style.tolerance).size();
    return cut > 0 && cut == withJoined(std::to_string(sample.number), style).size();
}

// Like fits() for the current style, but also fails when a cut glyph matches a stored glyph kept
// for another character.
bool FontCutter::fitsKept(const Sample& sample) const {
    const std::string expected = withJoined(std::to_string(sample.number), style_);
    const std::vector<Image> cut =
        TextRecog::cutGlyphsIn(sample.area, inkFor(style_, sample.area), kNumberPaper, style_.tolerance);
    if (cut.empty() || cut.size() != expected.size())
        return false;
    for (std::size_t g = 0; g < cut.size(); ++g) {
        const std::vector<std::string> rows = rowsOf(cut[g]);
        for (const CutGlyph& stored : glyphs_)
            if (stored.rows == rows && stored.character != expected[g])
                return false;
    }
    return true;
}

// The new sample and then every kept sample are recut under `style` into one shared map, so one
// glyph standing for two characters anywhere rejects the style.
bool FontCutter::fitsAll(const NumberStyle& style, const Sample& sample) const {
    // Every number cuts into one glyph a character, and no glyph stands for two characters.
    std::map<std::vector<std::string>, char> characters;
    auto cutsCleanly = [&](const Sample& s) {
        const std::string expected = withJoined(std::to_string(s.number), style);
        const std::vector<Image> cut =
            TextRecog::cutGlyphsIn(s.area, inkFor(style, s.area), kNumberPaper, style.tolerance);
        if (cut.empty() || cut.size() != expected.size())
            return false;
        for (std::size_t g = 0; g < cut.size(); ++g)
            if (characters.emplace(rowsOf(cut[g]), expected[g]).first->second != expected[g])
                return false;
        return true;
    };
    return cutsCleanly(sample) && std::all_of(samples_.begin(), samples_.end(), cutsCleanly);
}

// Candidates come in order: the current inks with each pair, then for each further colour by count
// (the most frequent skipped, at most kInkCandidates) an extra-ink variant if allowed and a
// fresh-ink variant, each with every pair.
std::vector<NumberStyle> FontCutter::candidates(const Sample& sample) const {
    const auto colours = coloursByCount(sample.area);
    // The pairs a font might join, as far as the numbers can tell: the current one, none, and
    // each pair of adjacent digits this number or a number kept shows.
    std::vector<JoinedPair> pairs;
    auto addPair = [&](JoinedPair p) {
        if (std::none_of(pairs.begin(), pairs.end(),
                         [&](const JoinedPair& q) { return q.digits == p.digits; }))
            pairs.push_back(p);
    };
    addPair({style_.joined, style_.pair});
    addPair({});
    std::set<int> numbers{sample.number};
    for (const Sample& s : samples_) numbers.insert(s.number);
    for (int n : numbers) {
        const std::string digits = std::to_string(n);
        for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
            const std::string_view pair = digitPair(digits[i], digits[i + 1]);
            // A pair the reader's own style joins keeps the reader's letter; any other pair gets
            // kLearnedJoinedLetter.
            addPair({pair == readerStyle_.pair ? readerStyle_.joined : kLearnedJoinedLetter, pair});
        }
    }
    std::vector<NumberStyle> out;
    auto withPairs = [&](const NumberStyle& v) {
        for (const JoinedPair& p : pairs) {
            NumberStyle s = v;
            s.joined = p.letter;
            s.pair = p.digits;
            out.push_back(s);
        }
    };
    withPairs(style_);  // the same inks, another joined pair
    for (std::size_t c = 1; c < colours.size() && c <= kInkCandidates; ++c) {
        const auto [ink, count] = colours[c];
        // Colours are sorted by count, so every later colour is rarer still.
        if (count < kMinInkPixels)
            break;
        // The tolerance is one less than the gap to the nearest other colour, halved and capped by
        // kMaxLearnedTolerance; e.g. a gap of 21 gives 10, so a pixel matched to this ink stays at
        // least 11 from that colour.
        int nearest = 256;
        for (const auto& [other, n] : colours)
            if (other != ink)
                nearest = std::min(nearest, distance(ink, other));
        const std::int32_t tolerance = std::min(kMaxLearnedTolerance, (nearest - 1) / 2);
        std::vector<NumberStyle> variants;
        // Another colour of numbers already read in this style's ink: an other ink.
        if (inkUsed_ && style_.colouredInkCount < style_.colouredInks.size() && ink != style_.ink) {
            NumberStyle more = style_;
            more.colouredInks[more.colouredInkCount++] = ink;
            more.tolerance = std::min(style_.tolerance, tolerance);
            variants.push_back(more);
        }
        // The first colour: the ink.
        NumberStyle fresh = style_;
        fresh.ink = ink;
        fresh.colouredInks = {};
        fresh.colouredInkCount = 0;
        fresh.tolerance = tolerance;
        variants.push_back(fresh);
        for (const NumberStyle& v : variants) withPairs(v);
    }
    return out;
}

FontCutter::Result FontCutter::add(TextRecog& /*cutter*/, imaging::CaptureContext& context,
                                   platform::WindowId window, platform::Point /*anchor*/,
                                   const platform::Rect& area, int number, std::string& problem) {
    // The recogniser and anchor parameters are unused; only the captured picture is added.
    return add(imaging::captureArea(context, window, area.left, area.top, area.right, area.bottom), number,
               problem);
}

FontCutter::Result FontCutter::add(const Image& area, int number, std::string& problem) {
    Sample sample{area, number};
    if (seenBefore(sample))
        return Result::Ok;
    if (fitsKept(sample))
        return keep(sample, problem);
    // The first candidate explaining every sample becomes the style; kept samples are recut before
    // the new one is kept, and a recut failure's result and message take precedence.
    for (const NumberStyle& candidate : candidates(sample)) {
        if (!fitsAll(candidate, sample))
            continue;
        style_ = candidate;
        std::string conflict;
        const Result again = cutKeptAgain(conflict);
        const Result last = keep(sample, problem);
        if (again != Result::Ok)
            problem = conflict;
        return again != Result::Ok ? again : last;
    }
    // No style explains the number: keep what this one cuts, with its conflict, or say why not.
    if (fits(style_, sample))
        return keep(sample, problem);
    const std::string expected = withJoined(std::to_string(number), style_);
    const std::size_t cut =
        TextRecog::cutGlyphsIn(area, inkFor(style_, area), kNumberPaper, style_.tolerance).size();
    problem =
        std::to_string(number) + " cuts into " + std::to_string(cut) + " glyph(s) for \"" + expected + "\"";
    return Result::WrongCount;
}

// Every table is cleared and the old samples are kept again in order under style_. Any failure
// reports Conflict with the first message, and a sample with a wrong count is not kept again.
FontCutter::Result FontCutter::cutKeptAgain(std::string& problem) {
    std::vector<Sample> kept = std::move(samples_);
    samples_.clear();
    samplesByHash_.clear();
    glyphs_.clear();
    seen_.clear();
    inkUsed_ = false;
    Result result = Result::Ok;
    for (const Sample& s : kept) {
        std::string conflict;
        if (keep(s, conflict) != Result::Ok && result == Result::Ok) {
            result = Result::Conflict;
            problem = conflict;
        }
    }
    return result;
}

// A wrong glyph count rejects the sample before anything is stored; otherwise the sample is
// indexed, and a glyph already stored for another character still lets the sample stay but yields
// Conflict, only the first described.
FontCutter::Result FontCutter::keep(const Sample& sample, std::string& problem) {
    const std::string expected = withJoined(std::to_string(sample.number), style_);
    const Colour ink = inkFor(style_, sample.area);
    const std::vector<Image> cut = TextRecog::cutGlyphsIn(sample.area, ink, kNumberPaper, style_.tolerance);
    if (cut.size() != expected.size()) {
        problem = std::to_string(sample.number) + " cuts into " + std::to_string(cut.size()) +
                  " glyph(s) for \"" + expected + "\"";
        return Result::WrongCount;
    }
    // Records whether any kept sample was read with the main ink; candidates() needs this before
    // offering an extra ink.
    inkUsed_ = inkUsed_ || ink == style_.ink;
    samplesByHash_[hashOf(sample.area, sample.number)].push_back(samples_.size());
    samples_.push_back(sample);
    Result result = Result::Ok;
    for (std::size_t g = 0; g < cut.size(); ++g) {
        std::vector<std::string> rows = rowsOf(cut[g]);
        bool known = false;
        for (const CutGlyph& stored : glyphs_)
            if (stored.rows == rows) {
                known = true;
                if (stored.character != expected[g] && result == Result::Ok) {
                    problem =
                        std::string("one glyph is both '") + stored.character + "' and '" + expected[g] + "'";
                    result = Result::Conflict;
                }
            }
        if (!known)
            glyphs_.push_back({std::move(rows), expected[g]});
        seen_.insert(expected[g]);
    }
    return result;
}

// An unchanged style gives an empty FontStyle for text(); otherwise all learned fields are filled,
// the pair only when a joined letter is set.
FontStyle FontCutter::learnedStyle() const {
    const bool same =
        style_.ink == readerStyle_.ink && style_.tolerance == readerStyle_.tolerance &&
        style_.joined == readerStyle_.joined && style_.pair == readerStyle_.pair &&
        std::equal(style_.colouredInks.begin(), style_.colouredInks.begin() + style_.colouredInkCount,
                   readerStyle_.colouredInks.begin(),
                   readerStyle_.colouredInks.begin() + readerStyle_.colouredInkCount);
    if (same)
        return {};
    FontStyle out;
    out.ink = style_.ink;
    out.otherInks.emplace(style_.colouredInks.begin(), style_.colouredInks.begin() + style_.colouredInkCount);
    out.tolerance = style_.tolerance;
    out.joined = JoinedPair{style_.joined, style_.joined ? style_.pair : std::string_view()};
    return out;
}

// Comment lines come first after "; ", then font id, threshold, style lines and each glyph's
// character and rows, in the order glyphs were first stored.
std::string FontCutter::text(const std::vector<std::string>& comment) const {
    std::string out;
    for (const std::string& line : comment) out += "; " + line + "\n";
    out += "font " + std::to_string(style_.fontId) + "\nthreshold " + std::to_string(style_.threshold) + "\n";
    out += fontStyleText(learnedStyle());
    for (const CutGlyph& g : glyphs_) {
        out += std::string("glyph ") + g.character + "\n";
        for (const std::string& row : g.rows) out += row + "\n";
    }
    return out;
}

}  // namespace corvane::reading
