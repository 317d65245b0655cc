// Speed of reading a number: a three-digit number in a 64 x 28 area of an 848 x 600 capture,
// with a font of the readers' size (digits 15 x 21 pixels plus border columns, 20 glyphs).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "reading/text_recog.h"
#include "testing/picture_desktop.h"

using namespace corvane;
using platform::Image;

namespace {

constexpr platform::Colour kInk = 0x182540;
constexpr platform::Colour kPaper = 0xFFFFFF;
constexpr int kScale = 3;

using Art = std::vector<std::string>;

// The built-in 5 x 7 digits (with their border columns), each pixel scaled to 3 x 3.
std::vector<std::pair<std::int32_t, Art>> scaledDigits() {
    const auto font = reading::findFontSection(reading::glyphTable(), 2090);
    std::vector<std::pair<std::int32_t, Art>> out;
    reading::GlyphCursor cursor(font->glyphs);
    std::span<const std::int32_t> rows;
    std::int32_t code = 0;
    while (cursor.next(rows, code)) {
        Art art;
        std::string row;
        int runs = 0;
        for (std::int32_t v : rows) {
            if (v == 0) {
                // Scale the glyph, not its one blank border column on each side.
                std::string scaled = ".";
                for (std::size_t i = 1; i + 1 < row.size(); ++i)
                    scaled.append(static_cast<std::size_t>(kScale), row[i]);
                scaled += '.';
                for (int k = 0; k < kScale; ++k) art.push_back(scaled);
                row.clear();
                runs = 0;
                continue;
            }
            row.append(static_cast<std::size_t>(v), runs++ % 2 ? '#' : '.');
        }
        out.emplace_back(code, art);
    }
    return out;
}

void encode(std::vector<std::int32_t>& table, const Art& art, std::int32_t code) {
    for (const std::string& row : art) {
        char current = '.';
        std::int32_t run = 0;
        for (char p : row) {
            if (p != current) {
                table.push_back(run);
                run = 0;
                current = p;
            }
            ++run;
        }
        table.push_back(run);
        table.push_back(0);
    }
    table.push_back(code);
}

void BM_ReadText_ThreeDigits_64x28(benchmark::State& state) {
    const auto digits = scaledDigits();
    std::vector<std::int32_t> table{2011, 75, 0};
    for (const auto& [code, art] : digits) encode(table, art, code);
    for (auto [code, art] : digits) {  // variants one column wider
        for (auto& row : art) row += '.';
        encode(table, art, code);
    }
    table.push_back(reading::kSectionEnd);

    corvane::testing::Desktop desk;
    desk.context.windowCapture = Image(848, 600, platform::colourToPixel(kPaper));
    // "305" at (402, 303): glyph arts include their blank border columns.
    int x = 400;
    for (char c : std::string("305")) {
        const Art& art = digits[static_cast<std::size_t>(c == '0' ? 0 : c - '0')].second;
        for (std::size_t r = 0; r < art.size(); ++r)
            for (std::size_t i = 0; i < art[r].size(); ++i)
                if (art[r][i] == '#')
                    desk.context.windowCapture.setColour(x + static_cast<int>(i), 303 + static_cast<int>(r),
                                                         kInk);
        x += static_cast<int>(art[0].size());
    }
    reading::TextRecog recog(desk.context, table);
    std::string text;
    for (auto _ : state) {
        recog.setup(9, 0, 0, 2011);
        text = recog.readText(398, 300, 461, 327, kInk, kPaper, 50);
        benchmark::DoNotOptimize(text.data());
    }
    if (text != "305")
        state.SkipWithError(("read '" + text + "'").c_str());
}

}  // namespace

BENCHMARK(BM_ReadText_ThreeDigits_64x28)->Unit(benchmark::kMicrosecond);
