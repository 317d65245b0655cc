// The label --frames writes beside each frame: the read, the frame's truth and their
// difference, parsed back.

#include "sim/render/frame_label.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "imaging/resources.h"
#include "model/board_text.h"
#include "model/json_fields.h"
#include "sim/render/scenes.h"

using namespace corvane;
using namespace corvane::testing;
using Parsed = nlohmann::ordered_json;

// Parses the label back as JSON and checks the expected fields and JSON types at the top level and
// in its "read" and "truth" objects.
TEST(FrameLabel, HoldsTheReadTheTruthWithItsAnchorAndTheDifference) {
    imaging::ResourceStore store;
    auto page = sim::render::scene(store, sim::game::Screen::Board, sim::game::Theme::A, 0);
    // The truth is taken with the page at (4, 87), the origin the browser window puts it at, so
    // its anchor is in window coordinates.
    const sim::render::FrameTruth truth = page->truth({4, 87}, 848);
    ASSERT_EQ(truth.screenKind, model::ScreenKind::Board);
    ASSERT_FALSE(truth.lanes.empty());

    // A read that got the first lane's total wrong.
    model::BoardState read;
    read.screenKind = truth.screenKind;
    read.lowerCards = truth.lowerCards;
    read.upperCards = truth.upperCards;
    read.lanes = truth.lanes;
    // The read matches the truth except that the first lane's total is 25 higher, so the lanes
    // text must differ while the upper cards agree.
    read.lanes[0].total += 25;
    // Quotes, a backslash, a newline, a control byte and non-ASCII UTF-8 bytes must survive the
    // JSON escaping and the parse unchanged.
    const std::string difference = " lanes \"wrong\" \\ total\n\x01 caf\xc3\xa9;";

    const Parsed j = Parsed::parse(sim::render::frameLabelJson(123456, truth.code, read, truth, difference));
    expectFields(j,
                 {{"time_ms", JsonType::Integer},
                  {"read", JsonType::Object},
                  {"truth", JsonType::Object},
                  {"difference", JsonType::String}},
                 "label");
    const std::vector<JsonField> board = {{"kind", JsonType::String},  {"code", JsonType::String},
                                          {"lower", JsonType::String}, {"upper", JsonType::String},
                                          {"lanes", JsonType::String}, {"anchor", JsonType::Array}};
    // The read carries the board fields without the last one, "anchor".
    expectFields(j["read"], {board.begin(), board.end() - 1}, "read");
    std::vector<JsonField> truthFields = board;
    // The truth carries every board field, anchor included, plus a "rendering" string.
    truthFields.push_back({"rendering", JsonType::String});
    expectFields(j["truth"], truthFields, "truth");

    EXPECT_EQ(j["time_ms"], 123456);
    EXPECT_EQ(j["difference"], difference);
    EXPECT_EQ(j["truth"]["kind"], "Board");
    EXPECT_EQ(j["truth"]["code"], truth.code.text());
    // The anchor is written as a two-element [x, y] array.
    EXPECT_EQ(j["truth"]["anchor"], Parsed::array({truth.anchor.x, truth.anchor.y}));
    EXPECT_EQ(j["truth"]["lower"], model::listText(truth.lowerCards, model::cardText));
    EXPECT_EQ(j["truth"]["lanes"], model::listText(truth.lanes, model::laneText));
    EXPECT_EQ(j["read"]["lanes"], model::listText(read.lanes, model::laneText));
    // Shows that the 25 added to the read's first lane reached the label.
    EXPECT_NE(j["read"]["lanes"], j["truth"]["lanes"]);
    EXPECT_EQ(j["read"]["upper"], j["truth"]["upper"]);
}
