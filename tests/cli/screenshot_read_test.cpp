/*
 * Checks the screenshot reader against rendered practice scenes, and checks the JSON report built
 * from a reading. Each scene is rendered into a copy of a Chromium window capture, optionally
 * noised, read by a ScreenshotReader, and compared field by field with the scene's own truth. Game
 * screens must be read on a fresh reader's first pass. The site's loading and break pages need a
 * reader that has already seen the page once, so one reader is kept across those reads. The last
 * test turns a reading into JSON and checks each field's name, type and value, for one file and
 * for several.
 */
#include "sim/screenshot/screenshot_read.h"

#include <gtest/gtest.h>

#include "cli/reading_report.h"
#include "model/json_fields.h"
#include "platform/chromium_geometry.h"
#include "sim/render/scenes.h"
#include "sim/render/truth.h"

using namespace corvane;
using platform::Image;
using platform::Point;
using sim::render::SceneId;

namespace {

using namespace corvane::testing;
using Parsed = nlohmann::ordered_json;

// Every key a reading's JSON object must carry, with its type. expectFields checks a parsed object
// against this list, and the same list also applies to a default-constructed reading in a
// multi-file report.
const std::vector<JsonField> kReadingFields = {
    {"file", JsonType::String},
    {"located", JsonType::Boolean},
    {"screen_kind", JsonType::String},
    {"screen_kind_value", JsonType::Integer},
    {"anchor", JsonType::Array},
    {"page_marker_seen", JsonType::Boolean},
    {"page_marker", JsonType::Array},
    {"search_phase", JsonType::Integer},
    {"screen_code", JsonType::String},
    {"lower_cards", JsonType::Array},
    {"upper_cards", JsonType::Array},
    {"lanes", JsonType::Array},
    {"candidate_points", JsonType::Array},
    {"actions", JsonType::Array},
    {"move", JsonType::Array},
    {"decision", JsonType::String},
    {"median_read_us", JsonType::Number},
};
// Keys and types of each object in lower_cards and upper_cards.
const std::vector<JsonField> kCardFields = {{"x", JsonType::Integer},
                                            {"y", JsonType::Integer},
                                            {"value", JsonType::Integer},
                                            {"kind", JsonType::Integer}};
// Keys and types of each lane object; limited is the only boolean among them.
const std::vector<JsonField> kLaneFields = {{"x", JsonType::Integer},      {"y", JsonType::Integer},
                                            {"total", JsonType::Integer},  {"target", JsonType::Integer},
                                            {"hazard", JsonType::Integer}, {"limited", JsonType::Boolean}};

constexpr Point kPageOrigin = platform::chromium::kPageOrigin;  // a normal Chromium window

// The window capture of a Chromium window showing `page`: chrome in grey, the page at (4, 87),
// one column and one row more than the window, as the program captures it.
Image windowPicture(const sim::render::PracticePage& page) {
    Image view(848, 600);
    page.render(view, 100);
    // The window is 857 by 692 pixels: 848 + 8 + 1 columns and 600 + 87 + 4 + 1 rows, all grey
    // chrome until the page is copied in.
    Image window(848 + 8 + 1, 600 + 87 + 4 + 1, platform::colourToPixel(0xDDDDDD));
    // Page pixel (x, y) lands at (kPageOrigin.x + x, kPageOrigin.y + y). With the origin at (4,
    // 87) the last page column is 851, which leaves five grey columns on the right of the 857-wide
    // capture.
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            window.setPixel(kPageOrigin.x + x, kPageOrigin.y + y, view.pixel(x, y));
    return window;
}

void expectReadsAsTruth(const sim::ScreenshotReading& r, const sim::render::FrameTruth& t,
                        const std::string& what) {
    // differencesFromTruth returns an empty string when the six read fields match the truth, so
    // any mismatch shows up as its text in the failure message.
    EXPECT_EQ(sim::render::differencesFromTruth(
                  {r.kind, r.code, r.lowerCards, r.upperCards, r.lanes, r.candidatePoints}, t),
              "")
        << what;
    // The seen flag must agree with the truth either way; the marker's position is compared only
    // when the truth has one.
    EXPECT_EQ(r.pageMarkerSeen, t.pageMarker.has_value()) << what;
    if (t.pageMarker) {
        EXPECT_EQ(r.pageMarker, *t.pageMarker) << what;
    }
    // An unlocated reading has no anchor to compare, so the anchor is checked only when the
    // reading is located.
    if (r.located) {
        EXPECT_EQ(r.anchor, t.anchor) << what;
    }
}

}  // namespace

TEST(ScreenshotRead, EveryGameScreenReadsAsItsTruthOnTheFirstPass) {
    imaging::ResourceStore store;
    for (int noise : {0, 4}) {
        for (const SceneId& id : sim::render::allScenes()) {
            if (id.screen == sim::game::Screen::Break || id.screen == sim::game::Screen::Loading)
                continue;  // the site's own pages: below
            auto page = sim::render::scene(store, id.screen, id.theme, id.variant);
            Image picture = windowPicture(*page);
            if (noise)
                sim::render::addNoise(picture, noise, 77);
            // A fresh reader for each scene, so nothing learnt from an earlier picture can help.
            // searchPhase 1 then means the first pass found the game.
            sim::ScreenshotReader reader;
            const auto r = reader.read(picture);
            const std::string what = id.name() + " (noise " + std::to_string(noise) + ")";
            EXPECT_TRUE(r.located) << what;
            EXPECT_EQ(r.searchPhase, 1) << what;
            // Truth is taken at the same origin and page width that the picture was built with, so
            // the coordinates are comparable.
            expectReadsAsTruth(r, page->truth(kPageOrigin, 848), what);
        }
    }
}

TEST(ScreenshotRead, TheSitesPagesNeedThePassesBefore) {
    imaging::ResourceStore store;
    auto loading = sim::render::scene(store, sim::game::Screen::Loading, sim::game::Theme::A);
    for (int noise : {0, 4}) {
        auto picture = [&](const sim::render::PracticePage& page) {
            Image p = windowPicture(page);
            if (noise)
                sim::render::addNoise(p, noise, 77);
            return p;
        };
        const std::string with = " (noise " + std::to_string(noise) + ")";
        // One reader serves the whole noise pass. The first loading read teaches it the page view,
        // and the second read and every break page then depend on that.
        sim::ScreenshotReader reader;
        auto r = reader.read(picture(*loading));
        EXPECT_FALSE(r.located) << with;  // a window never sized: no fallback on the first pass
        EXPECT_TRUE(r.pageMarkerSeen) << with;
        EXPECT_EQ(r.code, model::ScreenCode::blank()) << with;
        r = reader.read(picture(*loading));  // the page view is now known
        EXPECT_TRUE(r.located) << with;
        expectReadsAsTruth(r, loading->truth(kPageOrigin, 848), "loading page" + with);

        for (const SceneId& id : sim::render::allScenes()) {
            if (id.screen != sim::game::Screen::Break)
                continue;
            auto page = sim::render::scene(store, id.screen, id.theme, id.variant);
            const auto truth = page->truth(kPageOrigin, 848);
            r = reader.read(picture(*page));
            EXPECT_TRUE(r.located) << id.name() << with;
            expectReadsAsTruth(r, truth, id.name() + with);
            EXPECT_EQ(r.actions, (model::ActionList{truth.code.has(6) ? 6 : 7}))
                << id.name() << with;  // the button
        }
    }
}

TEST(ScreenshotRead, ReportsTheMoveAndTheRuleThatChoseIt) {
    imaging::ResourceStore store;
    auto page = sim::render::scene(store, sim::game::Screen::Board, sim::game::Theme::A, 0);
    sim::ScreenshotReader reader;
    const auto r = reader.read(windowPicture(*page), 3);
    ASSERT_EQ(r.actions, (model::ActionList{model::kActionClickBestMove}));
    EXPECT_NE(r.move, platform::kNoPoint);
    // rfind at position 0 returns 0 only when decision starts with "rule ", so this is a prefix
    // check.
    EXPECT_EQ(r.decision.rfind("rule ", 0), 0u) << r.decision;
    EXPECT_GT(r.medianReadUs, 0);
    // The name holds quotes, a backslash, non-ASCII bytes and a newline. It compares equal after
    // parsing only if readingJson escapes each of them.
    const std::string file = "board \"1\"\\caf\xc3\xa9\n.png";
    const Parsed j = Parsed::parse(cli::readingJson(file, r));
    expectFields(j, kReadingFields, "read --json");
    EXPECT_EQ(j["file"], file);
    EXPECT_EQ(j["located"], true);
    EXPECT_EQ(j["screen_kind"], "Board");
    EXPECT_EQ(j["screen_kind_value"], static_cast<int>(model::ScreenKind::Board));
    EXPECT_EQ(j["anchor"], Parsed::array({r.anchor.x, r.anchor.y}));
    EXPECT_EQ(j["screen_code"], r.code.text());
    expectEachFields(j["lower_cards"], kCardFields, "lower_cards");
    expectEachFields(j["upper_cards"], kCardFields, "upper_cards");
    expectEachFields(j["lanes"], kLaneFields, "lanes");
    // Sizes are asserted before indexing, so a mismatch stops the test instead of reading elements
    // that are not there.
    ASSERT_EQ(j["lower_cards"].size(), r.lowerCards.size());
    EXPECT_EQ(j["lower_cards"][0]["value"], r.lowerCards[0].value);
    EXPECT_EQ(j["lower_cards"][0]["kind"], r.lowerCards[0].kind);
    ASSERT_EQ(j["lanes"].size(), r.lanes.size());
    EXPECT_EQ(j["lanes"][2]["total"], r.lanes[2].total);
    // limited is written as a JSON boolean, so the reading's field is compared through != 0.
    EXPECT_EQ(j["lanes"][2]["limited"], r.lanes[2].limited != 0);
    expectPoints(j["candidate_points"], 0, "candidate_points");
    EXPECT_EQ(j["actions"], Parsed::array({model::kActionClickBestMove}));
    EXPECT_EQ(j["move"], Parsed::array({r.move.x, r.move.y}));
    EXPECT_EQ(j["decision"], r.decision);
    EXPECT_DOUBLE_EQ(j["median_read_us"].get<double>(), r.medianReadUs);

    // Several files: an array of the same objects, in the files' order.
    const Parsed all = Parsed::parse(cli::readingJson({"a.png", "b.png"}, {r, sim::ScreenshotReading{}}));
    ASSERT_TRUE(all.is_array() && all.size() == 2) << all.dump();
    // A default-constructed reading must still carry every field. Its kind prints as None and its
    // missing move as [-1, -1].
    expectFields(all[1], kReadingFields, "read --json, second file");
    EXPECT_EQ(all[0]["file"], "a.png");
    EXPECT_EQ(all[0]["screen_kind"], "Board");
    EXPECT_EQ(all[1]["screen_kind"], "None");
    EXPECT_EQ(all[1]["move"], Parsed::array({-1, -1}));
}
