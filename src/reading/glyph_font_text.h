#pragma once
// The digit fonts as text, the form a resource pack keeps them in: one font section a file,
// each glyph as rows of ink '#' and paper '.' under a line naming its character.
//
//   ; lane totals: cut from 412 frames
//   font 2011
//   threshold 75
//   ink #1E2A3C          (optional, as the next three: how the numbers are drawn)
//   other-ink #50E6A0
//   tolerance 40
//   joined none
//   glyph 0
//   ...####...
//   ..##..##..
//   ...
//   glyph T
//   ...
//
// Lines starting with ';' and blank lines are ignored. Every row starts and ends with paper
// (glyphs are cut with a blank column on each side), as the glyph table stores them. The
// character of a glyph is one printable character; '0' to '9' are digits, any other stands
// for itself (the fonts read joined pairs of digits as one letter).
//
// The style lines (FontStyle in glyph_table.h) come after the threshold, each at most once but
// other-ink (up to twice); a font without them is read as the reader's number style for its id
// says. Colours are #RRGGBB (red first, as on the web):
//   ink #RRGGBB       the colour the numbers are drawn in
//   other-ink #RRGGBB a colour used instead when at least 25 of the area's pixels are within 25
//                     of it (lane totals change colour); tried in order
//   tolerance N       0 to 255: pixels within N of the ink on every channel are ink
//   joined L DD       the font draws the digits DD touching, read as the letter L; "joined none":
//                     it joins no digits

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/glyph_table.h"

namespace corvane::reading {

// The text of one font section, and of the style lines alone.
std::string fontSectionText(const FontSection& section);
std::string fontStyleText(const FontStyle& style);

// The table entries of one font section (header, glyphs, end mark) parsed from `text`, or
// std::nullopt with `error` set to "LINE: what is wrong" (1-based line). `expectedId`, when
// not 0, is the font id the text must name.
std::optional<std::vector<std::int32_t>> parseFontSection(std::string_view text, std::int32_t expectedId,
                                                          std::string& error);

// A colour as "#RRGGBB", and back (std::nullopt for anything else).
std::string colourText(platform::Colour c);
std::optional<platform::Colour> parseColourText(std::string_view text);

// The glyph code of a character ('0' is kZeroCode, '1'..'9' are -1..-9, others negated).
std::int32_t codeOfCharacter(char c);

// One glyph's rows as text lines of '#' and '.', and back; an empty vector for rows that do
// not start and end with paper.
std::vector<std::string> glyphRowsText(std::span<const std::int32_t> rows);
std::vector<std::int32_t> glyphRowsRuns(const std::vector<std::string>& lines);

}  // namespace corvane::reading
