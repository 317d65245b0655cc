#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "reading/text_recog.h"
#include "testing/picture_desktop.h"

using namespace corvane;
using platform::Colour;
using platform::Image;
using reading::TextRecog;

namespace {

constexpr platform::WindowId kGame = 7;
constexpr Colour kInk = 0x402518;  // dark blue text
constexpr Colour kPaper = 0xFFFFFF;

using Art = std::vector<std::string>;  // rows of '#' (ink) and '.' (paper)

// A little font drawn for the tests, 'Y' being 7 and 0 drawn touching.
const std::map<char, Art>& testGlyphs() {
    static const std::map<char, Art> glyphs{
        {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"###", "..#", "###", "#..", "###"}},
        {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
        {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'Y', {"######", "..##.#", ".#.#.#", ".#.#.#", ".#.###"}},
    };
    return glyphs;
}

std::int32_t codeOf(char c) {
    return c == '0' ? reading::kZeroCode : c >= '1' && c <= '9' ? '0' - c : -c;
}

// One glyph in the table's row format, with the blank border column on each side.
std::vector<std::int32_t> encode(const Art& art, char c) {
    std::vector<std::int32_t> out;
    for (const std::string& r : art) {
        const std::string row = "." + r + ".";
        char current = '.';
        std::int32_t run = 0;
        for (char p : row) {
            if (p != current) {
                out.push_back(run);
                run = 0;
                current = p;
            }
            ++run;
        }
        out.push_back(run);
        out.push_back(0);
    }
    out.push_back(codeOf(c));
    return out;
}

std::vector<std::int32_t> section(std::int32_t id, std::int32_t threshold,
                                  const std::vector<std::pair<char, Art>>& glyphs) {
    std::vector<std::int32_t> table{id, threshold, 0};
    for (const auto& [c, art] : glyphs) {
        auto g = encode(art, c);
        table.insert(table.end(), g.begin(), g.end());
    }
    table.push_back(reading::kSectionEnd);
    return table;
}

std::vector<std::int32_t> testTable() {
    const auto& g = testGlyphs();
    // Another font first, so the lookup has to find its section.
    auto table = section(2005, 60, {{'4', g.at('4')}});
    auto main = section(2012, 75,
                        {{'1', g.at('1')},
                         {'2', g.at('2')},
                         {'4', g.at('4')},
                         {'7', g.at('7')},
                         {'0', g.at('0')},
                         {'Y', g.at('Y')}});
    table.insert(table.end(), main.begin(), main.end());
    return table;
}

void draw(Image& img, std::int32_t x0, std::int32_t y0, const Art& art, Colour ink) {
    for (std::size_t y = 0; y < art.size(); ++y)
        for (std::size_t x = 0; x < art[y].size(); ++x)
            if (art[y][x] == '#')
                img.setColour(x0 + static_cast<std::int32_t>(x), y0 + static_cast<std::int32_t>(y), ink);
}

// Draws a text left to right with `gap` blank columns between glyphs; returns the end column.
std::int32_t drawText(Image& img, std::int32_t x, std::int32_t y, const std::string& text, Colour ink,
                      int gap = 1) {
    for (char c : text) {
        const Art& art = testGlyphs().at(c);
        draw(img, x, y, art, ink);
        x += static_cast<std::int32_t>(art[0].size()) + gap;
    }
    return x;
}

struct TextRecogTest : ::testing::Test {
    corvane::testing::Desktop desk;
    std::vector<std::int32_t> table = testTable();
    TextRecog recog{desk.context, table};
    void SetUp() override {
        desk.context.windowCapture = Image(200, 100, platform::colourToPixel(kPaper));
        recog.setup(kGame, 3, 4, 2012);
    }
    Image& capture() { return desk.context.windowCapture; }
};

}  // namespace

TEST_F(TextRecogTest, ReadsDigitsSeparatedByOneBlankColumn) {
    drawText(capture(), 12, 10, "1247", kInk);
    EXPECT_EQ(recog.readText(10, 8, 40, 18, kInk, kPaper, 50), "1247");
    EXPECT_EQ(TextRecog::toNumber(recog.readText(10, 8, 40, 18, kInk, kPaper, 50)), 1247);
    EXPECT_EQ(recog.window(), kGame);
    EXPECT_EQ(recog.originX(), 3);
    EXPECT_EQ(recog.fontId(), 2012);
}

TEST_F(TextRecogTest, TouchingDigitsFormOneGlyph) {
    draw(capture(), 12, 10, testGlyphs().at('7'), kInk);
    draw(capture(), 15, 10, testGlyphs().at('0'), kInk);  // no blank column between them
    EXPECT_EQ(recog.readText(10, 8, 30, 18, kInk, kPaper, 50), "Y");
}

TEST_F(TextRecogTest, InkWithinToleranceCountsAndGlyphsAreTrimmedToInkedRows) {
    // Text a little off its nominal colour, placed anywhere in a taller area.
    const Colour nearInk = platform::makeColour(0x18 + 30, 0x25 - 20, 0x40 + 50);
    drawText(capture(), 12, 30, "42", nearInk);
    EXPECT_EQ(recog.readText(10, 20, 30, 45, kInk, kPaper, 50), "42");
    EXPECT_EQ(recog.readText(10, 20, 30, 45, kInk, kPaper, 49), "");  // blue is 50 off
}

TEST_F(TextRecogTest, EdgeGlyphsAreSkippedOrEndTheText) {
    drawText(capture(), 10, 10, "12", kInk);  // '1' touches the area's left edge
    EXPECT_EQ(recog.readText(10, 8, 30, 18, kInk, kPaper, 50), "2");
    // '4' runs into the right edge: not read, and reading stops there.
    drawText(capture(), 50, 10, "74", kInk);
    EXPECT_EQ(recog.readText(48, 8, 56, 18, kInk, kPaper, 50), "7");
}

TEST_F(TextRecogTest, TheLastRowIsNeverExamined) {
    drawText(capture(), 12, 10, "2", kInk);
    capture().setColour(18, 16, kInk);  // a lone dot in the area's last row, in its own glyph
    EXPECT_EQ(recog.readText(10, 8, 25, 16, kInk, kPaper, 50), "2");
    // A digit cut off by the last row is trimmed above it and read without that row.
    EXPECT_EQ(recog.readText(10, 8, 25, 14, kInk, kPaper, 50), ".");
}

TEST_F(TextRecogTest, WhiteOnBlackReadsLikeDarkOnWhite) {
    capture() = Image(60, 20, 0);
    drawText(capture(), 5, 5, "170", 0xFFFFFF);
    EXPECT_EQ(recog.readText(2, 2, 30, 12, 0xFFFFFF, 0x000000, 0), "170");
}

// The cut the glyph table is made from: each glyph of the text, from its blank column before
// to the one after, trimmed to its inked rows, in ink and paper; it needs no font, and each
// cut glyph is recognised as readText recognises it.
TEST_F(TextRecogTest, CutGlyphsAreWhatReadTextRecognises) {
    drawText(capture(), 12, 10, "12", kInk);
    draw(capture(), 20, 10, testGlyphs().at('7'), kInk);  // 7 and 0 touching: one glyph
    draw(capture(), 23, 10, testGlyphs().at('0'), kInk);
    recog.setup(kGame, 0, 0, 2999);  // no such font: the cut does not need one
    const std::vector<Image> glyphs = recog.cutGlyphs(10, 8, 30, 18, kInk, kPaper, 50);
    ASSERT_EQ(glyphs.size(), 3u);
    const std::string expected = "12Y";
    recog.setup(kGame, 0, 0, 2012);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Art& art = testGlyphs().at(expected[i]);
        const Image& g = glyphs[i];
        ASSERT_EQ(g.width(), static_cast<std::int32_t>(art[0].size()) + 2) << expected[i];
        ASSERT_EQ(g.height(), static_cast<std::int32_t>(art.size())) << expected[i];
        for (std::int32_t y = 0; y < g.height(); ++y)
            for (std::int32_t x = 0; x < g.width(); ++x) {
                const bool ink = x > 0 && x < g.width() - 1 &&
                                 art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x - 1)] == '#';
                EXPECT_EQ(g.colourAt(x, y), ink ? kInk : kPaper) << expected[i] << " at " << x << "," << y;
            }
        EXPECT_EQ(recog.recogniseGlyph(g, kPaper), expected[i]);
    }
    EXPECT_EQ(recog.readText(10, 8, 30, 18, kInk, kPaper, 50), expected);
    EXPECT_TRUE(recog.cutGlyphs(40, 8, 10, 18, kInk, kPaper, 50).empty());  // x2 < x1
}

TEST_F(TextRecogTest, NothingToReadGivesEmptyText) {
    drawText(capture(), 12, 10, "12", kInk);
    EXPECT_EQ(recog.readText(100, 50, 140, 60, kInk, kPaper, 50), "");  // paper only
    EXPECT_EQ(recog.readText(40, 8, 10, 18, kInk, kPaper, 50), "");     // x2 < x1
    EXPECT_EQ(recog.readText(10, 18, 40, 8, kInk, kPaper, 50), "");     // y2 < y1
    // Reaching outside the capture: the outside is black, which is not ink here.
    EXPECT_EQ(recog.readText(-20, -5, 20, 18, kInk, kPaper, 50), "12");
    recog.setup(kGame, 0, 0, 2999);  // no such font
    EXPECT_EQ(recog.readText(10, 8, 40, 18, kInk, kPaper, 50), "");
    EXPECT_EQ(recog.recogniseGlyph(capture(), kPaper), '.');
    recog.setup(kGame, 0, 0, 0);  // a row end, not a font
    EXPECT_EQ(recog.readText(10, 8, 40, 18, kInk, kPaper, 50), "");
}

TEST(GlyphColumns, StartAndEnd) {
    // Columns:        0123456789
    const Art art{"#..##.#..#",  //
                  "#..##.#..#"};
    Image mask(10, 2, 0);
    draw(mask, 0, 0, art, 0xFFFFFF);
    EXPECT_EQ(TextRecog::findGlyphStart(mask, 0, 0xFFFFFF), 2);  // the ink at 0 has no blank before it
    EXPECT_EQ(TextRecog::findGlyphStart(mask, 3, 0xFFFFFF), 5);  // passes over the glyph at 3
    EXPECT_EQ(TextRecog::findGlyphStart(mask, 7, 0xFFFFFF), 8);
    EXPECT_EQ(TextRecog::findGlyphStart(mask, 9, 0xFFFFFF), -1);
    EXPECT_EQ(TextRecog::findGlyphEnd(mask, 3, 0xFFFFFF), 5);
    EXPECT_EQ(TextRecog::findGlyphEnd(mask, 1, 0xFFFFFF), 1);
    EXPECT_EQ(TextRecog::findGlyphEnd(mask, 9, 0xFFFFFF), -1);
    EXPECT_EQ(TextRecog::findGlyphEnd(mask, 12, 0xFFFFFF), -1);
    EXPECT_EQ(TextRecog::findGlyphStart(Image(), 0, 0xFFFFFF), -1);
}

namespace {

// A glyph image: one row with `ink` ink pixels after one paper pixel, padded with paper.
Image barGlyph(int ink, int width) {
    Image img(width, 1, platform::colourToPixel(kPaper));
    for (int x = 1; x <= ink; ++x) img.setColour(x, 0, kInk);
    return img;
}

std::vector<std::int32_t> barSection(std::int32_t threshold, int ink, int width, char c) {
    return {2100, threshold, 0, 1, ink, width - 1 - ink, 0, codeOf(c), reading::kSectionEnd};
}

}  // namespace

TEST(RecogniseGlyph, ThresholdAndSinglePrecisionScore) {
    corvane::testing::Desktop desk;
    struct Case {
        int storedInk, sampleInk, threshold;
        char expected;
    };
    const Case cases[] = {
        {100, 74, 75, '.'},                     // score 74
        {100, 74, 74, '7'}, {50, 29, 58, '7'},  // 29 / 50 * 100 is 58 in single precision (57 in double)
        {50, 29, 59, '.'},  {20, 20, 100, '7'}, {20, 20, 0, '7'},
    };
    for (const Case& c : cases) {
        const auto table = barSection(c.threshold, c.storedInk, c.storedInk + 2, '7');
        TextRecog recog(desk.context, table);
        recog.setup(kGame, 0, 0, 2100);
        EXPECT_EQ(recog.recogniseGlyph(barGlyph(c.sampleInk, c.storedInk + 2), kPaper), c.expected)
            << c.storedInk << " " << c.sampleInk << " " << c.threshold;
    }
}

TEST(RecogniseGlyph, EarlierGlyphWinsATie) {
    corvane::testing::Desktop desk;
    const Art one{".#.", "##.", ".#.", ".#.", "###"};
    // '1' and '4' are the same glyph: equal scores of 100, and '1' comes first.
    const auto table = section(2200, 50, {{'9', Art{"###"}}, {'1', one}, {'4', one}});
    TextRecog recog(desk.context, table);
    recog.setup(kGame, 0, 0, 2200);
    Image glyph(5, 5, platform::colourToPixel(kPaper));
    draw(glyph, 1, 0, one, kInk);
    EXPECT_EQ(recog.recogniseGlyph(glyph, kPaper), '1');
    // A glyph of only paper overlaps nothing.
    EXPECT_EQ(recog.recogniseGlyph(Image(4, 4, platform::colourToPixel(kPaper)), kPaper), '.');
    EXPECT_EQ(recog.recogniseGlyph(Image(), kPaper), '.');
}

TEST(ToNumber, DigitsOnlyAndLeadingMinus) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"42", 42}, {"-7", -7},  {"4.2", 42}, {"12-", 12}, {"", 0},
        {"..", 0},  {"1T0", 10}, {"-", 0},    {" 9", 9},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(TextRecog::toNumber(text), value) << text;
}

// The built-in table: every section well formed, and every stored glyph, drawn and read back,
// gives its own character (or that of an identical glyph earlier in its section).
TEST(GlyphTable, BuiltInSectionsAreWellFormedAndReadBack) {
    const auto table = reading::glyphTable();
    ASSERT_FALSE(table.empty());
    corvane::testing::Desktop desk;
    std::size_t at = 0;
    int sections = 0;
    while (at < table.size()) {
        const std::int32_t id = table[at];
        ASSERT_GT(id, reading::kSectionEnd) << "at entry " << at;
        const auto font = reading::findFontSection(table, id);
        ASSERT_TRUE(font);
        ASSERT_EQ(font->glyphs.data(), table.data() + at + 3) << "font ids must be unique";
        ++sections;
        TextRecog recog(desk.context, table);
        recog.setup(kGame, 0, 0, id);
        reading::GlyphCursor cursor(font->glyphs);
        std::span<const std::int32_t> rows;
        std::int32_t code = 0;
        std::vector<std::pair<std::vector<std::int32_t>, char>> seen;
        while (cursor.next(rows, code)) {
            ASSERT_NE(reading::characterOfCode(code), '.');
            // Rows: odd run counts, paper at both ends, all of one width.
            Art art;
            std::string row;
            int runs = 0;
            for (std::int32_t v : rows) {
                if (v == 0) {
                    ASSERT_EQ(runs % 2, 1) << "font " << id;
                    if (!art.empty()) {
                        ASSERT_EQ(row.size(), art[0].size()) << "font " << id;
                    }
                    art.push_back(row);
                    row.clear();
                    runs = 0;
                    continue;
                }
                ASSERT_GT(v, 0);
                row.append(static_cast<std::size_t>(v), runs % 2 == 1 ? '#' : '.');
                ++runs;
            }
            ASSERT_TRUE(row.empty()) << "the last row of a glyph is closed by 0";
            Image glyph(static_cast<std::int32_t>(art[0].size()), static_cast<std::int32_t>(art.size()),
                        platform::colourToPixel(kPaper));
            draw(glyph, 0, 0, art, kInk);
            char expected = reading::characterOfCode(code);
            const std::vector<std::int32_t> key(rows.begin(), rows.end());
            for (const auto& [other, c] : seen)
                if (other == key) {
                    expected = c;
                    break;
                }
            seen.emplace_back(key, reading::characterOfCode(code));
            EXPECT_EQ(recog.recogniseGlyph(glyph, kPaper), expected) << "font " << id;
        }
        at = static_cast<std::size_t>(font->glyphs.data() + font->glyphs.size() - table.data()) + 1;
        ASSERT_LE(at, table.size());
        ASSERT_EQ(table[at - 1], reading::kSectionEnd);
    }
    EXPECT_GT(sections, 0);
}
