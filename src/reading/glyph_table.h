#pragma once
// The digit fonts: one constant array of signed 32-bit entries holding font sections one after
// another. A section is
//   font id (2001 and up), threshold (lowest score in percent a match needs), 0 (unused),
//   the glyphs, 2000 (end of the section).
// A glyph is a list of rows followed by its character code. A row is the lengths of its runs
// from the left, paper first and then alternating ink, paper, ..., closed by 0; stored glyphs
// were cut with a blank column on each side, so every row starts and ends with paper. The
// code is negative: -9999 is '0', -1 to -9 are '1' to '9', and -10 and below are the
// character whose code is the absolute value (-84 'T', -89 'Y').

#include <cstdint>
#include <optional>
#include <span>

namespace corvane::reading {

inline constexpr std::int32_t kSectionEnd = 2000;
inline constexpr std::int32_t kZeroCode = -9999;

// The program's fonts (resources/fonts, parsed once; glyph_table_builtin.cpp).
std::span<const std::int32_t> glyphTable();

struct FontSection {
    std::int32_t id = 0;
    std::int32_t threshold = 0;
    std::span<const std::int32_t> glyphs;  // the entries between the header and the end mark
};

// The section of `fontId`: the header is the first entry equal to the id, its glyphs start
// three entries later and end at the first 2000 after them (or at the end of the table).
// std::nullopt for ids below 2001 (they are row ends, runs and end marks, not fonts) and for
// ids the table does not hold.
std::optional<FontSection> findFontSection(std::span<const std::int32_t> table, std::int32_t fontId);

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
