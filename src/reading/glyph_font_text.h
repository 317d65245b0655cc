#pragma once
// The digit fonts as text, the form a resource pack keeps them in: one font section a file,
// each glyph as rows of ink '#' and paper '.' under a line naming its character.
//
//   ; lane totals: cut from 412 frames
//   font 2011
//   threshold 75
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

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/glyph_table.h"

namespace corvane::reading {

// The text of one font section.
std::string fontSectionText(const FontSection& section);

// The table entries of one font section (header, glyphs, end mark) parsed from `text`, or
// std::nullopt with `error` set to "LINE: what is wrong" (1-based line). `expectedId`, when
// not 0, is the font id the text must name.
std::optional<std::vector<std::int32_t>> parseFontSection(std::string_view text, std::int32_t expectedId,
                                                          std::string& error);

// The glyph code of a character ('0' is kZeroCode, '1'..'9' are -1..-9, others negated).
std::int32_t codeOfCharacter(char c);

// One glyph's rows as text lines of '#' and '.', and back; an empty vector for rows that do
// not start and end with paper.
std::vector<std::string> glyphRowsText(std::span<const std::int32_t> rows);
std::vector<std::int32_t> glyphRowsRuns(const std::vector<std::string>& lines);

}  // namespace corvane::reading
