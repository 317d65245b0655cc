// The number reader on any picture: readText over any rectangle (inside, across the edges of
// and outside the capture, inverted), ink and paper colours, tolerance and font id, and the
// glyph cutting and glyph recognition on their own. Nothing may read outside a picture, and
// every character read is one the fonts hold or '.'.
//
// Input: the capture (a picture, up to 96 x 48), the font choice, the rectangle, the colours,
// the tolerance, then the cutting's start column.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/fuzz_input.h"
#include "imaging/search.h"
#include "reading/glyph_table.h"
#include "reading/text_recog.h"
#include "testing/picture_desktop.h"

using namespace corvane;

namespace {

constexpr platform::WindowId kGame = 7;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_text: %s\n", what);
    std::abort();
}

// The font ids the program's table holds, and every character its glyphs stand for.
struct Fonts {
    std::vector<std::int32_t> ids;
    std::set<char> characters{'.'};
    Fonts() {
        for (std::int32_t id = 2001; id < 2100; ++id) {
            const auto section = reading::findFontSection(reading::glyphTable(), id);
            if (!section)
                continue;
            ids.push_back(id);
            reading::GlyphCursor cursor(section->glyphs);
            std::span<const std::int32_t> rows;
            std::int32_t code = 0;
            while (cursor.next(rows, code)) characters.insert(reading::characterOfCode(code));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fonts fonts;
    fuzz::Input in(data, size);
    corvane::testing::Desktop desktop;
    desktop.windows.rects[kGame] = platform::Rect{0, 0, 200, 100};
    desktop.context.windowCapture = fuzz::picture(in, 96, 48);
    const platform::Image& capture = desktop.context.windowCapture;

    // Mostly a font the table holds, sometimes any id at all.
    const std::uint8_t choice = in.u8();
    const std::int32_t font = choice < 224 && !fonts.ids.empty() ? fonts.ids[choice % fonts.ids.size()]
                                                                 : static_cast<std::int32_t>(in.u32());
    reading::TextRecog recog(desktop.context);
    recog.setup(kGame, 0, 0, font);
    const std::int32_t x1 = in.range(-8, 104), y1 = in.range(-8, 56);
    const std::int32_t x2 = in.range(-8, 104), y2 = in.range(-8, 56);
    const platform::Colour ink = in.u32() & 0xFFFFFF, paper = in.u32() & 0xFFFFFF;
    const std::int32_t tolerance = in.range(-2, 260);
    const std::string text = recog.readText(x1, y1, x2, y2, ink, paper, tolerance);
    for (char c : text)
        if (!fonts.characters.count(c))
            fail("read a character no font holds");
    if (recog.readText(x1, y1, x2, y2, ink, paper, tolerance) != text)
        fail("the same read gave another text");
    if (x2 < x1 || y2 < y1) {
        if (!text.empty())
            fail("an inverted rectangle read text");
    }

    // The cutting on the two-colour mask, column by column from any start.
    const imaging::ColourMask mask = imaging::makeColourMask(capture, ink, paper, tolerance);
    std::int32_t from = in.range(-4, 100);
    for (int glyphs = 0; glyphs < 64; ++glyphs) {
        const std::int32_t start = reading::TextRecog::findGlyphStart(mask.mask, from, ink);
        if (start < 0)
            break;
        if (start < from || start >= mask.mask.width())
            fail("a glyph start outside the columns searched");
        const std::int32_t end = reading::TextRecog::findGlyphEnd(mask.mask, start + 1, ink);
        if (end >= 0 && (end <= start || end >= mask.mask.width()))
            fail("a glyph end outside the columns searched");
        if (end < 0)
            break;
        from = end;
    }
    const char c = recog.recogniseGlyph(capture, paper);
    if (!fonts.characters.count(c))
        fail("recognised a character no font holds");
    return 0;
}
