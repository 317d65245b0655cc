#pragma once
// The built-in digit fonts as the text of resources/fonts/<id>.txt (glyph_font_text.h), made
// part of the program by the build; glyphTable() parses them into the glyph table.

#include <cstdint>
#include <span>
#include <string_view>

namespace corvane::reading {

struct BuiltInFontText {
    std::int32_t id;
    std::string_view text;
};

// In the table's order: 2012, 2011, 2010. Defined in the build's generated builtin_fonts.cpp.
std::span<const BuiltInFontText> builtInFontTexts();

}  // namespace corvane::reading
