// The built-in glyph table, parsed once from the fonts' text (builtin_fonts.h).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reading/builtin_fonts.h"
#include "reading/glyph_font_text.h"
#include "reading/glyph_table.h"

namespace corvane::reading {

std::span<const std::int32_t> glyphTable() {
    static const std::vector<std::int32_t> table = [] {
        std::vector<std::int32_t> entries;
        for (const BuiltInFontText& font : builtInFontTexts()) {
            std::string error;
            const auto section = parseFontSection(font.text, font.id, error);
            if (!section) {
                // The build embedded a damaged font: nothing could be read.
                std::fprintf(stderr, "corvane: built-in font %d: line %s\n", font.id, error.c_str());
                std::abort();
            }
            entries.insert(entries.end(), section->begin(), section->end());
        }
        return entries;
    }();
    return table;
}

}  // namespace corvane::reading
