#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "settings/ini_document.h"
#include "settings/profile_cases.h"

using namespace corvane::settings;
using namespace corvane::settings::testing;
using namespace std::string_literals;

struct IntCase {
    const char* text;
    std::int32_t value;
};

TEST(ParseProfileInt, ReadsAsThePrivateProfileReader) {
    const IntCase cases[] = {
        {"0", 0},
        {"7", 7},
        {"-1", -1},
        {"+1", 1},
        {"  \t 12", 12},
        {"42A94967297", 42},  // digits up to the first non-digit
        {"B4294967297", 0},   // no digit at all
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},  // no space between sign and digits
        {"3.9", 3},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},  // wraps modulo 2^32
        {"4294967296", 0},
        {"4294967297", 1},
        {"-4294967297", -1},
        {"99999999999999999999", static_cast<std::int32_t>(1661992959)},
        {"0x1F", 31},
        {"-0x10", -16},
        {"0X1F", 0},  // prefixes are lower case only: "0", then 'X' stops
        {"0o17", 15},
        {"0b101", 5},
        {"0b102", 2},
        {"0x", 0},
        {"010", 10},  // a leading zero is not octal
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(parseProfileInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(IniDocument, SectionsAndKeysIgnoreLetterCaseAndKeepTheirColon) {
    const IniDocument doc = IniDocument::parse(
        "[speed]\r\n"
        "playspeed:=5\r\n"
        "PlayTime=3\r\n"
        "[General]\r\n"
        "  AlwaysHint:   =  0  \r\n");
    EXPECT_EQ(doc.readInt("SPEED", "PlaySpeed:", 2), 5);
    EXPECT_EQ(doc.readInt(" SPEED ", " PLAYSPEED: ", 2), 5);  // requested names are trimmed
    EXPECT_EQ(doc.readInt("SPEED", "PlaySpeed", 2), 2);       // the colon is part of the key
    EXPECT_EQ(doc.readInt("SPEED", "PlayTime:", 6), 6);
    EXPECT_EQ(doc.readInt("SPEED", "PlayTime", 6), 3);
    EXPECT_EQ(doc.readInt("GENERAL", "AlwaysHint:", 1), 0);
    EXPECT_EQ(doc.readString("GENERAL", "AlwaysHint:", "x"), "0");
    EXPECT_EQ(doc.readInt("GENERAL", "PlaySpeed:", 2), 2);  // keys belong to their section
}

TEST(IniDocument, ValuesReadAsTheStringAndIntegerReadersDo) {
    const IniDocument doc = IniDocument::parse(
        "orphan=1\n"
        "[S]\n"
        "empty=\n"
        "quoted=\"a b\"\n"
        "single='7'\n"
        "half=\"abc\n"
        "novalue\n"
        "nul=ab\0cd\n"
        "dup=first\n"
        "dup=second\n"
        "eq=a=b\n"
        "[T\n"
        "after=9\n"
        "[S]\n"
        "later=1\n"
        "[U] trailing text\n"
        "u=1\n"s);
    EXPECT_EQ(doc.readString("", "orphan", "d"), "d");  // before any section: never found
    EXPECT_EQ(doc.readString("S", "empty", "d"), "");   // present but empty
    EXPECT_EQ(doc.readInt("S", "empty", 4), 4);         // an empty number is the default
    EXPECT_EQ(doc.readString("S", "quoted", "d"), "a b");
    EXPECT_EQ(doc.readInt("S", "single", 0), 7);
    EXPECT_EQ(doc.readString("S", "half", "d"), "\"abc");
    EXPECT_EQ(doc.readString("S", "novalue", "d"), "d");
    EXPECT_EQ(doc.readString("S", "nul", "d"), "ab");
    EXPECT_EQ(doc.readString("S", "dup", "d"), "first");
    EXPECT_EQ(doc.readString("S", "eq", "d"), "a=b");
    EXPECT_EQ(doc.readString("S", "later", "d"), "d");  // only the first [S] is searched
    EXPECT_EQ(doc.readInt("S", "after", 0), 9);         // "[T" without ']' is an entry of [S]
    EXPECT_EQ(doc.readInt("U", "u", 0), 1);
}

TEST(IniDocument, LongStringsAreCutToTheReaderBuffer) {
    const std::string big(40000, 'x');
    const IniDocument doc = IniDocument::parse("[S]\nk=" + big + "\n");
    EXPECT_EQ(doc.readString("S", "k", ""), big.substr(0, kMaxStringLength));
}

TEST(IniDocument, SetReplacesInPlaceAndKeepsEveryOtherLine) {
    IniDocument doc = IniDocument::parse(
        "; Corvane settings\r\n"
        "[speed]\r\n"
        "  PLAYSPEED: = 5\r\n"
        "Unknown=keep me\r\n"
        "\r\n"
        "[GENERAL]\r\n"
        "AlwaysHint:=1");  // last line without a line break
    ASSERT_TRUE(doc.set("SPEED", "PlaySpeed:", "7"));
    ASSERT_TRUE(doc.set("SPEED", "PlayTime:", "  3"));
    ASSERT_TRUE(doc.set("GENERAL", "AlwaysHint:", "1"));  // same value: line untouched
    ASSERT_TRUE(doc.set("GENERAL", "AlwaysOnTop:", "0"));
    ASSERT_TRUE(doc.set("SOUND", "SoundFile:", "a.wav"));
    EXPECT_EQ(doc.serialize(),
              "; Corvane settings\r\n"
              "[speed]\r\n"
              "PLAYSPEED:=7\r\n"
              "Unknown=keep me\r\n"
              "PlayTime:=3\r\n"
              "\r\n"
              "[GENERAL]\r\n"
              "AlwaysHint:=1\r\n"
              "AlwaysOnTop:=0\r\n"
              "[SOUND]\r\n"
              "SoundFile:=a.wav\r\n");
}

TEST(IniDocument, SetUsesTheFileLineEndingsAndStartsNewFilesWithCrLf) {
    IniDocument lf = IniDocument::parse("[A]\nx=1\n");
    ASSERT_TRUE(lf.set("B", "y", "2"));
    EXPECT_EQ(lf.serialize(), "[A]\nx=1\n[B]\ny=2\n");

    IniDocument fresh;
    ASSERT_TRUE(fresh.set("A", "x:", "1"));
    ASSERT_TRUE(fresh.set("a", "Y:", "2"));
    EXPECT_EQ(fresh.serialize(), "[A]\r\nx:=1\r\nY:=2\r\n");

    IniDocument bom = IniDocument::parse("\xEF\xBB\xBF[A]\nx=1\n");
    EXPECT_EQ(bom.readInt("A", "x", 0), 1);
    ASSERT_TRUE(bom.set("A", "x", "2"));
    EXPECT_EQ(bom.serialize(), "\xEF\xBB\xBF[A]\nx=2\n");
}

TEST(IniDocument, SetNeverWritesMoreThanOneLine) {
    IniDocument doc = IniDocument::parse("[S]\nk=1\n");
    ASSERT_TRUE(doc.set("S", "k", "a.wav\r\n[GENERAL]\nAlwaysHint:=0"));
    EXPECT_EQ(doc.serialize(), "[S]\nk=a.wav\n");
    EXPECT_EQ(doc.readString("GENERAL", "AlwaysHint:", "none"), "none");

    const char* badNames[][2] = {{"", "k"},    {"S", ""},     {"S]", "k"}, {"S\nT", "k"},
                                 {"S", "k=v"}, {"S", "a\nb"}, {"S", "[x]"}};
    for (const auto& n : badNames) {
        EXPECT_FALSE(doc.set(n[0], n[1], "v")) << n[0] << " / " << n[1];
    }
    EXPECT_EQ(doc.serialize(), "[S]\nk=a.wav\n");
}

// The rules as Windows has them: the answers of the hand-made cases, which the differential
// test checks against Windows' own functions under Wine.
TEST(IniDocument, ReadsAsWindowsReads) {
    for (const ReadCase& c : profileReadCases()) {
        const std::string expected = c.windows.value_or(c.def);
        const std::string got = IniDocument::parse(c.file).readString(c.section, c.key, c.def);
        EXPECT_TRUE(got == expected) << c.rule << ": reads " << got.size() << " bytes \"" << got.substr(0, 40)
                                     << "\", Windows " << expected.size() << " bytes";
    }
}

TEST(IniDocument, ReadsIntegersAsWindowsReads) {
    for (const IntegerCase& c : profileIntegerCases()) {
        EXPECT_EQ(IniDocument::parse(c.file).readInt("S", "k", c.def), c.windows) << c.rule;
    }
}

TEST(IniDocument, WritesAsWindowsWrites) {
    for (const WriteCase& c : profileWriteCases()) {
        IniDocument doc = IniDocument::parse(c.before.value_or(""));
        for (const Write& w : c.writes) {
            ASSERT_TRUE(doc.set(w.section, w.key, w.value)) << c.rule;
        }
        EXPECT_EQ(doc.serialize(), c.after) << c.rule;
        const IniDocument again = IniDocument::parse(doc.serialize());
        for (const Write& r : c.reads) {
            EXPECT_EQ(again.readString(r.section, r.key, kDefault), r.value) << c.rule << ": " << r.key;
        }
    }
}

// A Unicode file that is only read or edited elsewhere saves unchanged, whatever it holds
// (half a surrogate pair, an odd last byte); what it cannot hold is written as U+FFFD.
TEST(IniDocument, UnicodeFilesKeepTheirBytesAndTakeOnlyText) {
    const auto units = [](std::string_view text) { return unicodeFile(text).substr(2); };
    const std::string half = "\x00\xD8"s;  // the first half of a surrogate pair, alone
    const std::string file = unicodeFile("[S]\r\nk=v\r\n") + half + units("\r\n") + "\x01";
    IniDocument doc = IniDocument::parse(file);
    EXPECT_EQ(doc.serialize(), file);
    ASSERT_TRUE(doc.set("S", "k", "a\xFF\xC3"));
    ASSERT_TRUE(doc.set("S", "j", "\xF0\x9F\x98\x80"));
    EXPECT_EQ(doc.serialize(), unicodeFile("[S]\r\nk=a\xEF\xBF\xBD\xEF\xBF\xBD\r\n") + half +
                                   units("\r\nj=\xF0\x9F\x98\x80\r\n") + "\x01");
    const IniDocument again = IniDocument::parse(doc.serialize());
    EXPECT_EQ(again.readString("S", "k", ""), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(again.readString("S", "j", ""), "\xF0\x9F\x98\x80");
}

// Whatever the bytes, a file parses, reads, prints back unchanged and takes edits that can
// be read again.
TEST(IniDocument, ArbitraryBytesNeverBreakTheReaderOrTheWriter) {
    std::mt19937 rng(12345);
    const std::string alphabet = "[]=;\"' \t\r\n\x1A\xEF\xBB\xBF\0Ss0x9-"s;
    for (int round = 0; round < 300; ++round) {
        std::string bytes(rng() % 400, '\0');
        for (char& c : bytes) {
            c = (round % 2 == 0) ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
        }
        if (round % 3 == 0) {
            bytes.insert(0, "\xFF\xFE");  // the same bytes as a Unicode file
        }
        IniDocument doc = IniDocument::parse(bytes);
        ASSERT_EQ(doc.serialize(), bytes);
        (void)doc.readInt("S", "S", 3);
        (void)doc.readString("S", "=", "d");
        ASSERT_TRUE(doc.set("S", "PlaySpeed:", "4"));
        ASSERT_TRUE(doc.set("SOUND", "SoundFile:", "x.wav"));
        const IniDocument again = IniDocument::parse(doc.serialize());
        EXPECT_EQ(again.readInt("S", "PlaySpeed:", 0), 4) << "round " << round;
        EXPECT_EQ(again.readString("SOUND", "SoundFile:", ""), "x.wav") << "round " << round;
    }
}
