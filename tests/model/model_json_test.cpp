// The model as the machine outputs write it, and the text every output is written with.

#include "model/model_json.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace std::string_literals;

// Enums are written as their names, a screen code as its text, a point as a two-element array, and
// structs as objects with their keys in a fixed order.
TEST(ModelJson, ValuesAreSpelledAsTheOutputsHaveThem) {
    EXPECT_EQ(jsonText(Json(model::ScreenKind::PageOnly)), "\"PageOnly\"");
    EXPECT_EQ(jsonText(Json(model::ScreenCode::blank())), "\"..............\"");
    EXPECT_EQ(jsonText(Json(platform::Point{-1, 7})), "[-1,7]");
    EXPECT_EQ(jsonText(Json(model::mainType{433, 580, 50, 2})), R"({"x":433,"y":580,"value":50,"kind":2})");
    // limited is an integer written as a boolean: nonzero gives true, and 0 gives false below.
    model::Lane lane{263, 429, 975, 625, 4, 9, 1};  // `reserved` (9) is never written
    EXPECT_EQ(jsonText(Json(lane)),
              R"({"x":263,"y":429,"total":975,"target":625,"hazard":4,"limited":true})");
    lane.limited = 0;
    EXPECT_EQ(Json(lane)["limited"], false);
}

// Integral values lose the trailing fraction, others keep their shortest form, and NaN is written
// as null.
TEST(ModelJson, WholeNumbersHaveNoFraction) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.0, "0"}, Case{1.0, "1"}, Case{-3.0, "-3"}, Case{1.1, "1.1"},
                          Case{0.55, "0.55"}, Case{526.053, "526.053"}, Case{1e300, "1e+300"}})
        EXPECT_EQ(jsonText(jsonNumber(c.value)), c.text) << c.value;
    EXPECT_EQ(jsonText(jsonNumber(std::nan(""))), "null");  // never invalid JSON
}

// Each string must come out on one line with no byte below 0x20, and parse back to the same bytes,
// including the nul the s suffix keeps.
TEST(ModelJson, StringsRoundTripWhateverTheyHold) {
    const std::string odd[] = {
        "quote \" and backslash \\ and slash /",
        "controls \x01\x02\b\f\n\r\t\x1f and a nul \0 inside"s,
        "delete \x7f",
        "non-ASCII: caf\xc3\xa9, \xe6\x97\xa5\xe6\x9c\xac, \xf0\x9f\x82\xa1",
        "",
    };
    for (const std::string& s : odd) {
        const std::string text = jsonText(Json{{"s", s}});
        EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
        for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << text;
        EXPECT_EQ(Json::parse(text)["s"], s) << text;
    }
}

// Each of the two invalid bytes becomes its own replacement character; the rest of the name is
// unchanged.
TEST(ModelJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const std::string text = jsonText(Json{{"file", "shot-\xff\xfe.png"}});
    EXPECT_EQ(Json::parse(text)["file"], "shot-\xef\xbf\xbd\xef\xbf\xbd.png");
}
