// Resource packs: the digit fonts as text (every built-in font survives the round trip
// exactly), and loading a pack folder (a damaged file names its file and line and leaves the
// built-in pack in use).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "imaging/png.h"
#include "imaging/resources.h"
#include "reading/glyph_font_text.h"
#include "reading/glyph_table.h"
#include "reading/resource_pack.h"

namespace corvane::reading {
namespace {

namespace fs = std::filesystem;

// Builds a section in the flat form parseFontSection returns: id, threshold, a 0, the glyph
// entries, then kSectionEnd, so parsed and built-in fonts compare as whole vectors.
std::vector<std::int32_t> sectionEntries(const FontSection& s) {
    std::vector<std::int32_t> e{s.id, s.threshold, 0};
    e.insert(e.end(), s.glyphs.begin(), s.glyphs.end());
    e.push_back(kSectionEnd);
    return e;
}

TEST(GlyphFontText, EveryBuiltInFontSurvivesTheRoundTrip) {
    // Covers every font a pack may replace.
    for (std::int32_t id : kPackFontIds) {
        const auto section = findFontSection(glyphTable(), id);
        ASSERT_TRUE(section) << id;
        const std::string text = fontSectionText(*section);
        // Fails only when both finds give npos, so the text must hold a glyph line for T or for Y.
        EXPECT_NE(text.find("glyph T"), text.find("glyph Y")) << "a joined pair is one glyph";
        std::string error;
        const auto parsed = parseFontSection(text, id, error);
        ASSERT_TRUE(parsed) << id << ": " << error;
        // The parse must give back exactly the built-in entries, not just an equivalent font.
        EXPECT_EQ(*parsed, sectionEntries(*section)) << id;
    }
}

// Comment and blank lines are skipped. Each row becomes run lengths, paper first, closed by 0:
// ".##." gives 1, 2, 1, 0 and "..#." gives 2, 1, 1, 0.
TEST(GlyphFontText, AGlyphIsRowsOfInkAndPaperUnderItsCharacter) {
    std::string error;
    const auto parsed = parseFontSection(
        "; a comment\nfont 2012\nthreshold 80\n\nglyph 7\n.##.\n..#.\nglyph 0\n.#.\n", 2012, error);
    ASSERT_TRUE(parsed) << error;
    // After its rows the glyph's character follows as a negative value, -7 for digit 7, while
    // digit 0 is written as kZeroCode.
    EXPECT_EQ(*parsed, (std::vector<std::int32_t>{2012, 80, 0, 1, 2, 1, 0, 2, 1, 1, 0, -7, 1, 1, 1, 0,
                                                  kZeroCode, kSectionEnd}));
}

// Ink, other inks, tolerance and the joined pair go into the section's style entries, apart from
// the glyphs.
TEST(GlyphFontText, StyleLinesComeBeforeTheGlyphsInTheTableAndSurviveTheRoundTrip) {
    const std::string text =
        "font 2010\nthreshold 75\nink #801020\nother-ink #5AE6AA\nother-ink #FF6E64\ntolerance 40\n"
        "joined J 00\nglyph J\n.##.\n";
    std::string error;
    const auto parsed = parseFontSection(text, 2010, error);
    ASSERT_TRUE(parsed) << error;
    const auto section = findFontSection(*parsed, 2010);
    ASSERT_TRUE(section);
    // The style entries count 15 for one ink, two other inks, a tolerance and a joined pair.
    EXPECT_EQ(section->style.size(), 15u);
    // A letter's character is stored as its negative character code.
    EXPECT_EQ((std::vector<std::int32_t>(section->glyphs.begin(), section->glyphs.end())),
              (std::vector<std::int32_t>{1, 2, 1, 0, -'J'}));
    const FontStyle style = fontStyleOf(section->style);
    EXPECT_EQ(style.ink, platform::makeColour(0x80, 0x10, 0x20));
    EXPECT_EQ(style.otherInks, (std::vector<platform::Colour>{platform::makeColour(0x5A, 0xE6, 0xAA),
                                                              platform::makeColour(0xFF, 0x6E, 0x64)}));
    EXPECT_EQ(style.tolerance, 40);
    EXPECT_EQ(style.joined, (JoinedPair{'J', "00"}));
    // The text written back matches the input byte for byte, so the style lines keep their order
    // and place.
    EXPECT_EQ(fontSectionText(*section), text);
    // A font that says only part of its style leaves the rest to the reader.
    const auto partial =
        parseFontSection("font 2010\nthreshold 75\njoined none\nglyph 1\n.#.\n", 2010, error);
    ASSERT_TRUE(partial) << error;
    const FontStyle none = fontStyleOf(findFontSection(*partial, 2010)->style);
    EXPECT_EQ(none.joined, JoinedPair{});
    EXPECT_FALSE(none.ink || none.otherInks || none.tolerance);
}

TEST(GlyphFontText, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;  // start of the message, line first
    };
    const Case cases[] = {
        {"threshold 75\n", "1: 'threshold' before the 'font' line"},
        {"font 2011\nthreshold 75\nglyph 1\n.#.\n", "1: font 2011 in the file of font 2012"},
        {"font 2012\nthreshold 175\n", "2: threshold must be a percentage"},
        {"font 2012\nthreshold 75\nglyph 10\n.#.\n",
         "3: a glyph's character must be one printable character"},
        {"font 2012\nthreshold 75\nglyph 1\n#..\n", "4: a row must start and end with paper"},
        {"font 2012\nthreshold 75\n.#.\n", "3: a row of ink and paper outside a glyph"},
        {"font 2012\nthreshold 75\nglyph 1\n...\nglyph 2\n.#.\n", "3: glyph '1' has no ink"},
        {"font 2012\nthreshold 75\nglyph 1\n.#.\nwhat is this\n", "5: expected 'font', 'threshold', 'glyph'"},
        {"font 2012\nthreshold 75\n", "3: no glyphs"},
        {"", "1: no 'font' line"},
        {"font 2012\nthreshold 75\nink 102030\n", "3: 'ink' must be a colour #RRGGBB"},
        {"font 2012\nthreshold 75\nink #102030\nink #102030\n", "4: a second 'ink' line"},
        {"font 2012\nthreshold 75\nother-ink #102030\nother-ink #102030\nother-ink #102030\n",
         "5: more than 2 'other-ink' lines"},
        {"font 2012\nthreshold 75\ntolerance 256\n", "3: tolerance must be a number from 0 to 255"},
        {"font 2012\nthreshold 75\njoined 7 00\n", "3: 'joined' takes a letter and two digits"},
        {"font 2012\nink #102030\n", "2: 'ink' before the 'font' and 'threshold' lines"},
    };
    // Each case must fail and give an error that starts with the line number.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseFontSection(c.text, 2012, error)) << c.text;
        // rfind at position 0 tests for a prefix, so the message may go on past the part listed.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got \"" << error << "\" for:\n" << c.text;
    }
}

// A fresh pack folder with fonts and templates subfolders for each test.
class PackFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corvane-pack-" + std::to_string(::getpid()));
        // Clears whatever an earlier run with the same process id left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "fonts");
        fs::create_directories(dir_ / "templates");
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const fs::path& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }
    fs::path dir_;
};

TEST_F(PackFolder, APackReplacesTheFontsItHoldsAndKeepsTheOthers) {
    // The pack's font 2012 has one glyph, "1", with threshold 90.
    write("fonts/2012.txt", "font 2012\nthreshold 90\nglyph 1\n.##.\n");
    ASSERT_TRUE(imaging::writePngFile(dir_ / "templates" / "157.png", platform::Image(3, 3, 0x123456)));
    imaging::ResourceStore store;
    // An empty error list means the pack loaded.
    EXPECT_TRUE(loadPack(store, dir_).empty());
    EXPECT_EQ(store.overrideFolder(), dir_);
    ASSERT_NE(store.bitmap(157), nullptr);
    EXPECT_EQ(store.bitmap(157)->width(), 3);
    const auto target = findFontSection(store.glyphTable(), 2012);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->threshold, 90);
    // ".##." gives 1, 2, 1, 0, then -1 for the character '1'.
    EXPECT_EQ(sectionEntries(*target), (std::vector<std::int32_t>{2012, 90, 0, 1, 2, 1, 0, -1, kSectionEnd}));
    // Fonts the pack does not hold stay the same as the built-in ones.
    for (std::int32_t id : {2011, 2010}) {
        const auto kept = findFontSection(store.glyphTable(), id);
        ASSERT_TRUE(kept) << id;
        EXPECT_EQ(sectionEntries(*kept), sectionEntries(*findFontSection(glyphTable(), id))) << id;
    }
}

TEST_F(PackFolder, ADamagedFileNamesFileAndLineAndTheBuiltInPackStays) {
    // The fifth line holds 'x', which is neither ink nor paper.
    write("fonts/2011.txt", "font 2011\nthreshold 75\nglyph 3\n.#.\n.#x\n");
    write("templates/192.png", "not a picture");
    imaging::ResourceStore store;
    const auto errors = loadPack(store, dir_);
    // Every damaged file gets its own error, the template's before the font's.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], (dir_ / "templates" / "192.png").string() + ": not a readable PNG image");
    EXPECT_EQ(errors[1].rfind((dir_ / "fonts" / "2011.txt").string() + ":5: expected", 0), 0u) << errors[1];
    // One bad file rejects the whole pack: no override folder and no glyph table are kept.
    EXPECT_TRUE(store.overrideFolder().empty());
    EXPECT_TRUE(store.glyphTable().empty());
    ASSERT_NE(store.bitmap(192), nullptr);  // the built-in template
    // A folder that does not exist is reported as an error too.
    EXPECT_FALSE(loadPack(store, dir_ / "missing").empty());
}

}  // namespace
}  // namespace corvane::reading
