/*
 * Converts font sections between their text form and the flat list of integers the reader uses.
 * The text holds a font line, a threshold line, optional style lines and glyph blocks made of
 * paper '.' and ink '#' rows. The list is: id, threshold, the number of style entries, the style
 * entries, then each glyph's row runs followed by its character code, then kSectionEnd. Each row
 * is stored as run lengths that alternate paper and ink, start with paper and end with a 0.
 */
#include "reading/glyph_font_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace corvane::reading {

namespace {

// These cap one glyph's size: a longer row, or one row too many, fails the parse.
constexpr std::size_t kMaxRowWidth = 1024;
constexpr std::size_t kMaxRows = 1024;

// The back also drops '\r', so CR LF lines read the same as LF lines.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// True only when the whole trimmed text is a number that fits in int32. Empty text, trailing
// characters and overflow all fail.
bool parseInt(std::string_view s, std::int32_t& value) {
    s = trimmed(s);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// "word rest" -> rest when the line starts with `word` and a blank.
bool keyword(std::string_view line, std::string_view word, std::string_view& rest) {
    // The word must be followed by a blank, so a bare "font" or "fonts 5" does not match.
    if (line.size() <= word.size() || line.substr(0, word.size()) != word ||
        (line[word.size()] != ' ' && line[word.size()] != '\t'))
        return false;
    rest = trimmed(line.substr(word.size()));
    return true;
}

bool isRow(std::string_view line) {
    return !line.empty() && line.find_first_not_of(".#") == std::string_view::npos;
}

}  // namespace

// Digits 1 to 9 become their negated value ('7' gives -7), and other characters become the negated
// byte ('J', 74, gives -74). '0' takes kZeroCode instead, because negating it would give 0, the
// value that ends a row.
std::int32_t codeOfCharacter(char c) {
    if (c == '0')
        return kZeroCode;
    if (c >= '1' && c <= '9')
        return -(c - '0');
    return -static_cast<std::int32_t>(static_cast<unsigned char>(c));
}

// A 0 starts a new line on paper, so {1,2,1,0,3,0} gives ".##." and "...", and the empty line
// opened by the last 0 is dropped. A negative run adds nothing but still swaps paper and ink.
std::vector<std::string> glyphRowsText(std::span<const std::int32_t> rows) {
    std::vector<std::string> lines(1);
    bool ink = false;
    for (std::int32_t run : rows) {
        if (run == 0) {
            lines.emplace_back();
            ink = false;
            continue;
        }
        lines.back().append(static_cast<std::size_t>(std::max(run, 0)), ink ? '#' : '.');
        ink = !ink;
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// Any line that does not begin and end with paper makes the whole result empty. Each stretch of
// equal characters becomes one run, so ".##." gives 1, 2, 1, 0.
std::vector<std::int32_t> glyphRowsRuns(const std::vector<std::string>& lines) {
    std::vector<std::int32_t> runs;
    for (const std::string& line : lines) {
        if (line.empty() || line.front() != '.' || line.back() != '.')
            return {};
        std::size_t i = 0;
        while (i < line.size()) {
            std::size_t j = i;
            while (j < line.size() && line[j] == line[i]) ++j;
            runs.push_back(static_cast<std::int32_t>(j - i));
            i = j;
        }
        runs.push_back(0);
    }
    return runs;
}

std::string colourText(platform::Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", platform::redOf(c), platform::greenOf(c),
                  platform::blueOf(c));
    return text;
}

// After trimming, accepts exactly '#' followed by six hex digits in either case. The top byte is
// red, then green, then blue.
std::optional<platform::Colour> parseColourText(std::string_view text) {
    text = trimmed(text);
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (ec != std::errc() || end != text.data() + 7)
        return std::nullopt;
    return platform::makeColour(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                static_cast<std::uint8_t>(rgb));
}

// Writes only the parts that are set, in the order ink, other inks, tolerance, joined. A pair with
// letter 0 becomes "joined none", which parseFontSection reads back as that same pair.
std::string fontStyleText(const FontStyle& style) {
    std::string out;
    if (style.ink)
        out += "ink " + colourText(*style.ink) + "\n";
    if (style.otherInks)
        for (platform::Colour c : *style.otherInks) out += "other-ink " + colourText(c) + "\n";
    if (style.tolerance)
        out += "tolerance " + std::to_string(*style.tolerance) + "\n";
    if (style.joined)
        out += style.joined->letter ? std::string("joined ") + style.joined->letter + " " +
                                          std::string(style.joined->digits) + "\n"
                                    : std::string("joined none\n");
    return out;
}

std::string fontSectionText(const FontSection& section) {
    std::ostringstream out;
    out << "font " << section.id << "\nthreshold " << section.threshold << "\n"
        << fontStyleText(fontStyleOf(section.style));
    GlyphCursor cursor(section.glyphs);
    std::span<const std::int32_t> rows;
    std::int32_t code = 0;
    while (cursor.next(rows, code)) {
        out << "glyph " << characterOfCode(code) << "\n";
        for (const std::string& line : glyphRowsText(rows)) out << line << "\n";
    }
    return out.str();
}

// Parses line by line and returns nullopt at the first problem, with error set to the 1-based line
// number and a message. An expectedId of 0 accepts any id. Style lines are only gathered here and
// inserted at the end, so they may appear anywhere after the threshold line, even between glyphs.
std::optional<std::vector<std::int32_t>> parseFontSection(std::string_view text, std::int32_t expectedId,
                                                          std::string& error) {
    std::vector<std::int32_t> entries;
    std::int32_t id = 0;
    std::int32_t threshold = -1;
    FontStyle style;
    int glyphs = 0;
    std::vector<std::string> rows;
    std::size_t glyphLine = 0;
    char glyphChar = 0;
    auto fail = [&](std::size_t line, const std::string& what) {
        error = std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    // Closes the glyph being read; false (with error) when it is unusable.
    auto closeGlyph = [&]() -> bool {
        // With no glyph open there is nothing to close, so the call does nothing before the first
        // glyph.
        if (!glyphChar)
            return true;
        if (rows.empty()) {
            error = std::to_string(glyphLine) + ": glyph '" + std::string(1, glyphChar) + "' has no rows";
            return false;
        }
        if (std::all_of(rows.begin(), rows.end(),
                        [](const std::string& r) { return r.find('#') == std::string::npos; })) {
            error = std::to_string(glyphLine) + ": glyph '" + std::string(1, glyphChar) + "' has no ink";
            return false;
        }
        // Every row has already passed the paper-at-both-ends check, so these runs are never the
        // empty failure result.
        const auto runs = glyphRowsRuns(rows);
        entries.insert(entries.end(), runs.begin(), runs.end());
        entries.push_back(codeOfCharacter(glyphChar));
        ++glyphs;
        rows.clear();
        glyphChar = 0;
        return true;
    };

    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // A last line without '\n' is still read. Text that ends in '\n' stops after one empty line.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        ++lineNumber;
        pos = end + 1;
        if (line.empty() || line.front() == ';') {
            if (end == text.size())
                break;
            continue;
        }
        std::string_view rest;
        if (keyword(line, "font", rest)) {
            if (id != 0)
                return fail(lineNumber, "a second 'font' line");
            // The id must exceed kSectionEnd, which also makes it nonzero, so id != 0 shows that
            // the font line was seen.
            if (!parseInt(rest, id) || id <= kSectionEnd)
                return fail(lineNumber,
                            "font id must be a number above 2000, not '" + std::string(rest) + "'");
            if (expectedId != 0 && id != expectedId)
                return fail(lineNumber, "font " + std::to_string(id) + " in the file of font " +
                                            std::to_string(expectedId));
            entries = {id};
        } else if (keyword(line, "threshold", rest)) {
            if (id == 0)
                return fail(lineNumber, "'threshold' before the 'font' line");
            if (threshold >= 0)
                return fail(lineNumber, "a second 'threshold' line");
            if (!parseInt(rest, threshold) || threshold < 1 || threshold > 100)
                return fail(lineNumber,
                            "threshold must be a percentage from 1 to 100, not '" + std::string(rest) + "'");
            entries.push_back(threshold);
            // A placeholder for the number of style entries, replaced once parsing ends.
            entries.push_back(0);
        } else if (keyword(line, "ink", rest) || keyword(line, "other-ink", rest)) {
            // keyword matched one of the two words, and only "other-ink" starts with 'o'.
            const bool other = line.front() == 'o';
            const char* name = other ? "'other-ink'" : "'ink'";
            if (threshold < 0)
                return fail(lineNumber, std::string(name) + " before the 'font' and 'threshold' lines");
            const auto colour = parseColourText(rest);
            if (!colour)
                return fail(lineNumber,
                            std::string(name) + " must be a colour #RRGGBB, not '" + std::string(rest) + "'");
            if (!other && style.ink)
                return fail(lineNumber, "a second 'ink' line");
            if (other && style.otherInks && style.otherInks->size() >= kMaxOtherInks)
                return fail(lineNumber, "more than " + std::to_string(kMaxOtherInks) + " 'other-ink' lines");
            if (other && !style.otherInks)
                style.otherInks.emplace();
            if (other)
                style.otherInks->push_back(*colour);
            else
                style.ink = colour;
        } else if (keyword(line, "tolerance", rest)) {
            if (threshold < 0)
                return fail(lineNumber, "'tolerance' before the 'font' and 'threshold' lines");
            std::int32_t tolerance = 0;
            if (style.tolerance)
                return fail(lineNumber, "a second 'tolerance' line");
            if (!parseInt(rest, tolerance) || tolerance < 0 || tolerance > 255)
                return fail(lineNumber,
                            "tolerance must be a number from 0 to 255, not '" + std::string(rest) + "'");
            style.tolerance = tolerance;
        } else if (keyword(line, "joined", rest)) {
            if (threshold < 0)
                return fail(lineNumber, "'joined' before the 'font' and 'threshold' lines");
            if (style.joined)
                return fail(lineNumber, "a second 'joined' line");
            // "none" stores a pair with letter 0. Anything else must be a letter, a blank and two
            // digits, such as "T 10". An empty view from digitPair fails, and so does a letter
            // that is a digit or not printable.
            if (rest == "none") {
                style.joined = JoinedPair{};
            } else {
                const std::string_view digits =
                    rest.size() == 4 && rest[1] == ' ' ? digitPair(rest[2], rest[3]) : std::string_view();
                const char letter = rest.empty() ? 0 : rest[0];
                if (digits.empty() || letter < 33 || letter > 126 || (letter >= '0' && letter <= '9'))
                    return fail(lineNumber,
                                "'joined' takes a letter and two digits (joined T 10) or none, not '" +
                                    std::string(rest) + "'");
                style.joined = JoinedPair{letter, digits};
            }
        } else if (keyword(line, "glyph", rest)) {
            if (threshold < 0)
                return fail(lineNumber, "'glyph' before the 'font' and 'threshold' lines");
            // A new glyph first closes the previous one, so a glyph with no rows or no ink fails
            // here, reported at its own glyph line.
            if (!closeGlyph())
                return std::nullopt;
            if (rest.size() != 1 || rest[0] < 33 || rest[0] > 126)
                return fail(lineNumber, "a glyph's character must be one printable character, not '" +
                                            std::string(rest) + "'");
            glyphChar = rest[0];
            glyphLine = lineNumber;
        } else if (isRow(line)) {
            if (!glyphChar)
                return fail(lineNumber, "a row of ink and paper outside a glyph");
            if (line.front() != '.' || line.back() != '.')
                return fail(lineNumber, "a row must start and end with paper '.'");
            if (line.size() > kMaxRowWidth || rows.size() >= kMaxRows)
                return fail(lineNumber, "the glyph is too large");
            rows.emplace_back(line);
        } else {
            return fail(lineNumber,
                        "expected 'font', 'threshold', 'glyph', a style line (ink, other-ink, tolerance, "
                        "joined) or a row of '#' and '.', not '" +
                            std::string(line.substr(0, 40)) + "'");
        }
        if (end == text.size())
            break;
    }
    // The last glyph is closed here. Missing font, threshold or glyph lines are reported at the
    // last line's number.
    if (!closeGlyph())
        return std::nullopt;
    if (id == 0)
        return fail(lineNumber, "no 'font' line");
    if (threshold < 0)
        return fail(lineNumber, "no 'threshold' line");
    if (glyphs == 0)
        return fail(lineNumber, "no glyphs");
    const std::vector<std::int32_t> styleEntries = fontStyleEntries(style);
    // With two style entries, [id, threshold, 0, runs...] becomes [id, threshold, 2, s1, s2,
    // runs..., kSectionEnd].
    entries[2] = static_cast<std::int32_t>(styleEntries.size());
    entries.insert(entries.begin() + 3, styleEntries.begin(), styleEntries.end());
    entries.push_back(kSectionEnd);
    return entries;
}

}  // namespace corvane::reading
