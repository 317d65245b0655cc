#pragma once
// The digit fonts: one constant array of signed 32-bit entries holding font sections one after
// another. A section is
//   font id (2001 and up), threshold (lowest score in percent a match needs), N,
//   N style entries, the glyphs, 2000 (end of the section).
// N is 0 in the built-in fonts, which leave the inks, tolerance and joined pair to the reader's
// number styles (number_reader.h); a resource pack's font may say them (FontStyle below).
// A glyph is a list of rows followed by its character code. A row is the lengths of its runs
// from the left, paper first and then alternating ink, paper, ..., closed by 0; stored glyphs
// were cut with a blank column on each side, so every row starts and ends with paper. The
// code is negative: -9999 is '0', -1 to -9 are '1' to '9', and -10 and below are the
// character whose code is the absolute value (-84 'T', -89 'Y').

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace corvane::reading {

inline constexpr std::int32_t kSectionEnd = 2000;
inline constexpr std::int32_t kZeroCode = -9999;

// The program's fonts (resources/fonts, parsed once; glyph_table_builtin.cpp).
std::span<const std::int32_t> glyphTable();

struct FontSection {
    std::int32_t id = 0;
    std::int32_t threshold = 0;
    std::span<const std::int32_t> style;   // the N style entries after the header
    std::span<const std::int32_t> glyphs;  // the entries between them and the end mark
};

// The section of `fontId`: the header is the first entry equal to the id, its glyphs start
// 3 + N entries later and end at the first 2000 after them (or at the end of the table). An N
// that is negative, above kMaxStyleEntries or runs past the table counts as 0 (the glyphs start
// three entries after the id). std::nullopt for ids below 2001 (they are row ends, runs and end
// marks, not fonts) and for ids the table does not hold.
std::optional<FontSection> findFontSection(std::span<const std::int32_t> table, std::int32_t fontId);

// Two digits a font draws touching, so that they cut as one glyph, and the letter the font
// reads that glyph as. `digits` views static storage (digitPair), so copies stay valid.
struct JoinedPair {
    char letter = 0;  // 0: the font joins no digits
    std::string_view digits;
    friend bool operator==(const JoinedPair&, const JoinedPair&) = default;
};
// "00" to "99", in static storage; "" for a digit out of range.
std::string_view digitPair(char first, char second);

// What a font section says about how its numbers are drawn; what it leaves out the reader
// takes from its own number style for the font.
//   ink         the colour the number is drawn in...
//   otherInks   ...unless one of these, tried in order, shows with enough pixels in the area
//   tolerance   per channel, of the inks, when the area is reduced to ink and paper
//   joined      the pair of digits the font draws as one glyph (letter 0: none)
// Every entry of its table form lies in 0..255, so none is taken for a font id or an end mark:
//   what is said (bit 0 ink, 1 other inks, 2 tolerance, 3 joined), ink red, green, blue,
//   tolerance, joined letter, its two digits, the number of other inks, their red, green, blue.
struct FontStyle {
    std::optional<platform::Colour> ink;
    std::optional<std::vector<platform::Colour>> otherInks;
    std::optional<std::int32_t> tolerance;
    std::optional<JoinedPair> joined;
    bool empty() const { return !ink && !otherInks && !tolerance && !joined; }
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};
inline constexpr std::size_t kMaxOtherInks = 2;
inline constexpr std::int32_t kMaxStyleEntries = 9 + 3 * static_cast<std::int32_t>(kMaxOtherInks);

// The style as table entries (empty for a style that says nothing), and back. Entries that do
// not make a style (wrong length, values out of range) give an empty style.
std::vector<std::int32_t> fontStyleEntries(const FontStyle& style);
FontStyle fontStyleOf(std::span<const std::int32_t> entries);

// The character of a glyph code; '.' for a code that names no printable character.
char characterOfCode(std::int32_t code);

// Walks the glyphs of a section in table order.
class GlyphCursor {
  public:
    explicit GlyphCursor(std::span<const std::int32_t> glyphs) : rest_(glyphs) {}
    // The next glyph's rows (each closed by 0) and its code; false when no complete glyph is
    // left.
    bool next(std::span<const std::int32_t>& rows, std::int32_t& code);

  private:
    std::span<const std::int32_t> rest_;
};

}  // namespace corvane::reading
