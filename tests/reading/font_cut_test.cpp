// The font cutter on numbers another site draws: it learns the site's inks, tolerance and
// joined pair from the numbers themselves, writes them into the font, and the reader reads the
// site's numbers with that font; with the reader's own style it adds nothing to the font.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "imaging/capture.h"
#include "imaging/resources.h"
#include "reading/font_cut.h"
#include "reading/glyph_font_text.h"
#include "reading/number_reader.h"
#include "reading/text_recog.h"
#include "sim/desktop/sim_desktop.h"

namespace corvane::reading {
namespace {

using platform::Colour;
using platform::Image;

constexpr platform::WindowId kPicture = 1;  // any window but the desktop: reads cut from the capture

// A small site font of our own: 3 x 5 digits, one blank column apart, but for the pair `joined`
// (if any), which it draws touching ("*": every digit touching).
constexpr std::array<std::array<const char*, 5>, 10> kDigits{{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

// The number drawn on `paper` in `ink`, 40 x 9 pixels, as the site would show it.
Image numberPicture(int number, Colour ink, Colour paper, const std::string& joined) {
    Image picture(40, 9, platform::colourToPixel(paper));
    const std::string digits = std::to_string(number);
    int x = 2;
    bool pairEnds = false;  // the digit ends a joined pair: the next is apart
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto& art = kDigits[static_cast<std::size_t>(digits[i] - '0')];
        for (int y = 0; y < 5; ++y)
            for (int c = 0; c < 3; ++c)
                if (art[static_cast<std::size_t>(y)][c] == '#')
                    picture.setPixel(x + c, 2 + y, platform::colourToPixel(ink));
        const bool touching =
            i + 1 < digits.size() && (joined == "*" || (!pairEnds && digits.compare(i, 2, joined) == 0));
        pairEnds = touching && joined != "*";
        x += touching ? 3 : 4;
    }
    return picture;
}

// Reads `picture` as a number of `kind` with the fonts of `table`.
int readWith(std::span<const std::int32_t> table, const Image& picture, NumberKind kind) {
    sim::SimDesktop desktop;
    imaging::ResourceStore store;
    imaging::CaptureContext context(desktop, desktop, store);
    context.windowCapture = picture;
    TextRecog recog(context, table);
    return readNumber(recog, kPicture, {0, 0}, {0, 0, picture.width() - 1, picture.height() - 1}, kind);
}

constexpr Colour kNavy = platform::makeColour(30, 36, 58);
constexpr Colour kAmber = platform::makeColour(255, 190, 60);
constexpr Colour kMint = platform::makeColour(90, 230, 170);

TEST(FontCutter, LearnsAnotherSitesInksAndJoinedPairAndTheReaderReadsWithThem) {
    FontCutter cut(numberStyle(NumberKind::LaneTotal));  // the reader's: black, green, yellow; "10"
    std::string problem;
    // Amber on navy, "00" joined. The 200 alone says 2 and 0 are joined, the 25 after it that
    // they are not; the 100 fits the reader's pair as well, the 200 not; a total on its target
    // turns mint.
    for (int n : {200, 25, 100, 75}) {
        ASSERT_EQ(cut.add(numberPicture(n, kAmber, kNavy, "00"), n, problem), FontCutter::Result::Ok)
            << n << problem;
    }
    ASSERT_EQ(cut.add(numberPicture(1000, kMint, kNavy, "00"), 1000, problem), FontCutter::Result::Ok)
        << problem;
    ASSERT_EQ(cut.add(numberPicture(300, kMint, kNavy, "00"), 300, problem), FontCutter::Result::Ok)
        << problem;

    const FontStyle learned = cut.learnedStyle();
    EXPECT_EQ(learned.ink, kAmber);
    EXPECT_EQ(learned.otherInks, std::vector<Colour>{kMint});
    EXPECT_EQ(learned.tolerance, kMaxLearnedTolerance);  // navy is far from both inks
    EXPECT_EQ(learned.joined, (JoinedPair{kLearnedJoinedLetter, "00"}));
    std::string characters;
    for (const CutGlyph& g : cut.glyphs()) characters += g.character;
    EXPECT_EQ(characters, "2J51703") << "each glyph once, in the order first cut";

    // The font as a pack keeps it, and the reader reading the site's numbers with it.
    const std::string text = cut.text({"test"});
    EXPECT_NE(text.find("ink #FFBE3C\nother-ink #5AE6AA\ntolerance 64\njoined J 00\n"), std::string::npos)
        << text;
    std::string error;
    const auto table = parseFontSection(text, 2011, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(readWith(*table, numberPicture(1275, kAmber, kNavy, "00"), NumberKind::LaneTotal), 1275);
    EXPECT_EQ(readWith(*table, numberPicture(700, kMint, kNavy, "00"), NumberKind::LaneTotal), 700);
    EXPECT_EQ(readWith(glyphTable(), numberPicture(700, kMint, kNavy, "00"), NumberKind::LaneTotal), 0)
        << "the built-in font does not read the site";
}

TEST(FontCutter, NumbersInTheReadersOwnStyleAddNothingToTheFont) {
    FontCutter cut(numberStyle(NumberKind::LaneTarget));  // #402518 on white, "70" joined as Y
    const Colour ink = numberStyle(NumberKind::LaneTarget).ink;
    std::string problem;
    for (int n : {300, 700, 475})
        ASSERT_EQ(cut.add(numberPicture(n, ink, kNumberPaper, "70"), n, problem), FontCutter::Result::Ok)
            << problem;
    EXPECT_TRUE(cut.learnedStyle().empty());
    EXPECT_EQ(cut.text({}).rfind("font 2012\nthreshold 75\nglyph 3\n", 0), 0u) << cut.text({});
}

TEST(FontCutter, ANumberNoStyleCutsOrAGlyphOfTwoCharactersIsAProblem) {
    struct Case {
        int shown, labelled;
        const char* joined;
        FontCutter::Result result;
        const char* problem;
    };
    const Case cases[] = {
        // Every digit touching: no single joined pair explains one glyph for three digits.
        {257, 257, "*", FontCutter::Result::WrongCount, "257 cuts into 1 glyph(s) for \"257\""},
        {52, 25, "", FontCutter::Result::Conflict, "one glyph is both '5' and '2'"},
    };
    for (const Case& c : cases) {
        FontCutter cut(numberStyle(NumberKind::CardValue));
        std::string problem;
        ASSERT_EQ(cut.add(numberPicture(25, kAmber, kNavy, ""), 25, problem), FontCutter::Result::Ok)
            << problem;
        EXPECT_EQ(cut.add(numberPicture(c.shown, kAmber, kNavy, c.joined), c.labelled, problem), c.result);
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace corvane::reading
