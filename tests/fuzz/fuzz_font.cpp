// A resource pack's font file on any bytes: parsed without a crash; a text that parses
// writes back (fontSectionText) to a text that parses to the same entries, and the glyph
// table's own reader walks every glyph of it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/glyph_font_text.h"
#include "reading/glyph_table.h"

using namespace corvane::reading;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = parseFontSection(text, 0, error);
    if (!entries) {
        if (error.empty() || error.find(": ") == std::string::npos) {
            std::fprintf(stderr, "fuzz_font: a fault without its line\n");
            std::abort();
        }
        return 0;
    }
    const auto section = findFontSection(*entries, entries->front());
    if (!section) {
        std::fprintf(stderr, "fuzz_font: a parsed font without its section\n");
        std::abort();
    }
    GlyphCursor cursor(section->glyphs);
    std::span<const std::int32_t> rows;
    std::int32_t code = 0;
    while (cursor.next(rows, code)) {
    }
    const auto again = parseFontSection(fontSectionText(*section), entries->front(), error);
    if (!again || *again != *entries) {
        std::fprintf(stderr, "fuzz_font: the written text does not read back\n");
        std::abort();
    }
    return 0;
}
