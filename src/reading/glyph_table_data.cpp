// The glyph table: the program's digit fonts as constant data (layout in glyph_table.h).
//
// PLACEHOLDER. This file is meant to be generated from the practice game's digits, cut
// exactly as TextRecog::readText cuts them, with one section per font the readers use
// (2010 card values, 2011 lane totals, 2012 lane targets). Until that generator's output is
// committed over this file it holds only section 2090, a hand-drawn 5 x 7 digit font that no
// reader selects; reads with the readers' font ids give an empty text.

#include <array>

#include "reading/glyph_table.h"

namespace corvane::reading {

namespace {

constexpr std::array<std::int32_t, 330> kTable{
    // Section 2090 (placeholder): threshold 75.
    2090, 75, 0,
    // '0'
    2, 3, 2, 0,
    1, 1, 3, 1, 1, 0,
    1, 1, 2, 2, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 0,
    1, 2, 2, 1, 1, 0,
    1, 1, 3, 1, 1, 0,
    2, 3, 2, 0,
    -9999,
    // '1'
    3, 1, 3, 0,
    2, 2, 3, 0,
    3, 1, 3, 0,
    3, 1, 3, 0,
    3, 1, 3, 0,
    3, 1, 3, 0,
    2, 3, 2, 0,
    -1,
    // '2'
    2, 3, 2, 0,
    1, 1, 3, 1, 1, 0,
    5, 1, 1, 0,
    4, 1, 2, 0,
    3, 1, 3, 0,
    2, 1, 4, 0,
    1, 5, 1, 0,
    -2,
    // '3'
    1, 4, 2, 0,
    5, 1, 1, 0,
    5, 1, 1, 0,
    2, 3, 2, 0,
    5, 1, 1, 0,
    5, 1, 1, 0,
    1, 4, 2, 0,
    -3,
    // '4'
    4, 1, 2, 0,
    3, 2, 2, 0,
    2, 1, 1, 1, 2, 0,
    1, 1, 2, 1, 2, 0,
    1, 5, 1, 0,
    4, 1, 2, 0,
    4, 1, 2, 0,
    -4,
    // '5'
    1, 5, 1, 0,
    1, 1, 5, 0,
    1, 4, 2, 0,
    5, 1, 1, 0,
    5, 1, 1, 0,
    1, 1, 3, 1, 1, 0,
    2, 3, 2, 0,
    -5,
    // '6'
    3, 2, 2, 0,
    2, 1, 4, 0,
    1, 1, 5, 0,
    1, 4, 2, 0,
    1, 1, 3, 1, 1, 0,
    1, 1, 3, 1, 1, 0,
    2, 3, 2, 0,
    -6,
    // '7'
    1, 5, 1, 0,
    5, 1, 1, 0,
    4, 1, 2, 0,
    3, 1, 3, 0,
    2, 1, 4, 0,
    2, 1, 4, 0,
    2, 1, 4, 0,
    -7,
    // '8'
    2, 3, 2, 0,
    1, 1, 3, 1, 1, 0,
    1, 1, 3, 1, 1, 0,
    2, 3, 2, 0,
    1, 1, 3, 1, 1, 0,
    1, 1, 3, 1, 1, 0,
    2, 3, 2, 0,
    -8,
    // '9'
    2, 3, 2, 0,
    1, 1, 3, 1, 1, 0,
    1, 1, 3, 1, 1, 0,
    2, 4, 1, 0,
    5, 1, 1, 0,
    4, 1, 2, 0,
    2, 2, 3, 0,
    -9,
    2000,
};

}  // namespace

std::span<const std::int32_t> glyphTable() { return kTable; }

}  // namespace corvane::reading
