/*
 * Reads the glyph table's layout. findFontSection locates a font's header, style entries and
 * glyphs by scanning for its id and the end mark after it. fontStyleEntries and fontStyleOf turn a
 * FontStyle into its 0..255 table entries and back. GlyphCursor walks a section's glyphs one code
 * at a time. The spans handed out view the caller's table, so they stay valid only as long as that
 * table does.
 */
#include "reading/glyph_table.h"

#include <algorithm>

namespace corvane::reading {

std::optional<FontSection> findFontSection(std::span<const std::int32_t> table, std::int32_t fontId) {
    // Only ids above the end mark can be told apart from run lengths, row ends and end marks,
    // which share the table with the headers; anything else is refused.
    if (fontId <= kSectionEnd)
        return std::nullopt;
    const auto header = std::find(table.begin(), table.end(), fontId);
    // The header needs its id, threshold and N, so an id found among the last two entries gives no
    // section.
    if (table.end() - header < 3)
        return std::nullopt;
    const std::int32_t styleCount = *(header + 2);
    // An N outside 1..kMaxStyleEntries, or one that would run past the table end, counts as 0: the
    // glyphs start right after the header and style is an empty span.
    const bool styled =
        styleCount > 0 && styleCount <= kMaxStyleEntries && table.end() - header >= 3 + styleCount;
    const auto first = header + 3 + (styled ? styleCount : 0);
    // With no end mark after the glyphs, the section runs to the table's end.
    const auto end = std::find(first, table.end(), kSectionEnd);
    return FontSection{fontId, *(header + 1), std::span<const std::int32_t>(header + 3, first),
                       std::span<const std::int32_t>(first, end)};
}

std::string_view digitPair(char first, char second) {
    static constexpr std::string_view kPairs =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (first < '0' || first > '9' || second < '0' || second > '9')
        return {};
    // Each pair is two characters at offset 2 * (10 * first + second), so '1','0' gives offset 20
    // and the view "10" into static storage, which JoinedPair may keep.
    return kPairs.substr(static_cast<std::size_t>((first - '0') * 10 + (second - '0')) * 2, 2);
}

namespace {

enum StyleBits : std::int32_t { kSaysInk = 1, kSaysOtherInks = 2, kSaysTolerance = 4, kSaysJoined = 8 };

void pushColour(std::vector<std::int32_t>& out, platform::Colour c) {
    out.insert(out.end(), {platform::redOf(c), platform::greenOf(c), platform::blueOf(c)});
}

}  // namespace

std::vector<std::int32_t> fontStyleEntries(const FontStyle& style) {
    if (style.empty())
        return {};
    // The first entry says which fields are present, as bits. Absent fields still fill their slots
    // with 0, so the length depends only on the other-ink count: a style with ink alone gives nine
    // entries, 1, red, green, blue, 0, 0, 0, 0, 0.
    std::vector<std::int32_t> out{(style.ink ? kSaysInk : 0) | (style.otherInks ? kSaysOtherInks : 0) |
                                  (style.tolerance ? kSaysTolerance : 0) | (style.joined ? kSaysJoined : 0)};
    pushColour(out, style.ink.value_or(0));
    out.push_back(std::clamp(style.tolerance.value_or(0), 0, 255));
    const JoinedPair joined = style.joined.value_or(JoinedPair{});
    const bool pair = joined.letter != 0 && joined.digits.size() == 2;
    // The letter and digits are stored as character codes (digit '7' as 55), all within 0..255. A
    // pair that is not one letter and exactly two digits is written as 0s, which reads back as a
    // pair that joins none.
    out.push_back(pair ? static_cast<unsigned char>(joined.letter) : 0);
    out.push_back(pair ? joined.digits[0] : 0);
    out.push_back(pair ? joined.digits[1] : 0);
    // At most kMaxOtherInks other inks are kept; later ones are dropped.
    const std::size_t others = style.otherInks ? std::min(style.otherInks->size(), kMaxOtherInks) : 0;
    out.push_back(static_cast<std::int32_t>(others));
    for (std::size_t i = 0; i < others; ++i) pushColour(out, (*style.otherInks)[i]);
    return out;
}

FontStyle fontStyleOf(std::span<const std::int32_t> e) {
    // Fewer than nine entries, any entry outside 0..255, or a length that does not match the
    // other-ink count in e[8] gives an empty style, which says nothing.
    if (e.size() < 9 || std::any_of(e.begin(), e.end(), [](std::int32_t v) { return v < 0 || v > 255; }))
        return {};
    const auto others = static_cast<std::size_t>(e[8]);
    if (others > kMaxOtherInks || e.size() != 9 + 3 * others)
        return {};
    auto colourAt = [&](std::size_t i) {
        return platform::makeColour(static_cast<std::uint8_t>(e[i]), static_cast<std::uint8_t>(e[i + 1]),
                                    static_cast<std::uint8_t>(e[i + 2]));
    };
    FontStyle style;
    if (e[0] & kSaysInk)
        style.ink = colourAt(1);
    if (e[0] & kSaysTolerance)
        style.tolerance = e[4];
    if (e[0] & kSaysJoined) {
        const std::string_view digits = digitPair(static_cast<char>(e[6]), static_cast<char>(e[7]));
        // Letter 0, or digit codes that are not two of '0'..'9', give JoinedPair{}, a style that
        // joins none.
        style.joined =
            e[5] != 0 && !digits.empty() ? JoinedPair{static_cast<char>(e[5]), digits} : JoinedPair{};
    }
    if (e[0] & kSaysOtherInks) {
        // The bit alone makes otherInks present, even with a count of 0; that empty list clears
        // the reader's coloured inks.
        style.otherInks.emplace();
        for (std::size_t i = 0; i < others; ++i) style.otherInks->push_back(colourAt(9 + 3 * i));
    }
    return style;
}

char characterOfCode(std::int32_t code) {
    if (code == kZeroCode)
        return '0';
    // -1..-9 map to '1'..'9' ('0' - (-3) is '3'), and -32..-126 are the printable characters, so
    // -84 gives 'T'.
    if (code >= -9 && code <= -1)
        return static_cast<char>('0' - code);
    if (code <= -32 && code >= -126)
        return static_cast<char>(-code);
    return '.';
}

bool GlyphCursor::next(std::span<const std::int32_t>& rows, std::int32_t& code) {
    // A glyph ends at its code, the first negative entry, and its rows are everything before it.
    const auto end = std::find_if(rest_.begin(), rest_.end(), [](std::int32_t v) { return v < 0; });
    if (end == rest_.end()) {
        // Entries left with no code after them form no glyph and are dropped, and the cursor is
        // then exhausted.
        rest_ = {};
        return false;
    }
    rows = std::span<const std::int32_t>(rest_.begin(), end);
    code = *end;
    rest_ = std::span<const std::int32_t>(end + 1, rest_.end());
    return true;
}

}  // namespace corvane::reading
