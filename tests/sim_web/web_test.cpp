// The practice site over HTTP on 127.0.0.1: the page, its frames drawn 1:1 at the
// browser's viewport size, and clicks posted back to the game.

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <thread>

#include "sim/game/site.h"

#include "imaging/png.h"
#include "model/board.h"
#include "model/json_fields.h"
#include "sim/render/layout.h"
#include "sim/web/practice_server.h"

using namespace corvane;

namespace {

using namespace corvane::testing;
using Parsed = nlohmann::ordered_json;

const std::vector<JsonField> kStatusFields = {
    {"clicks", JsonType::Integer},         {"clicksOutside", JsonType::Integer},
    {"clicksIgnored", JsonType::Integer},  {"gamesFinished", JsonType::Integer},
    {"gamesCompleted", JsonType::Integer}, {"completed", JsonType::Array},
    {"screen", JsonType::String},          {"viewWidth", JsonType::Integer},
    {"viewHeight", JsonType::Integer},     {"pixelRatio", JsonType::Number},
};
const std::vector<JsonField> kGameFields = {
    {"clicks", JsonType::Integer}, {"recalls", JsonType::Integer}, {"ms", JsonType::Integer},
    {"won", JsonType::Boolean},    {"clickMs", JsonType::Array},   {"clickScreens", JsonType::Array},
    {"clickAt", JsonType::Array},
};

class Served : public ::testing::Test {
  protected:
    Served() : server_(store_, sim::game::GameConfig{}, 4, timings()) {
        port_ = server_.bind(0);
        if (port_ > 0)
            thread_ = std::thread([this] { server_.run(); });
    }
    ~Served() override {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    static sim::game::SiteTimings timings() {
        sim::game::SiteTimings t;
        t.loadingMs = 1;  // straight to the start screen
        t.boardEndMs = 1;
        t.prizeRevealMs = 1;
        return t;
    }
    // The screen shown once the site's timed changes (1 ms here) have happened.
    std::string screen() {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return server_.status().screen;
    }
    // Waits (briefly, in real time) until the loading page has gone.
    void waitForStart(httplib::Client& cli) {
        for (int i = 0; i < 200; ++i) {
            auto r = cli.Get("/state");
            if (r && r->body.find("Loading") == std::string::npos)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    imaging::ResourceStore store_;
    sim::web::PracticeServer server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace

TEST_F(Served, PageFramesAndClicks) {
    ASSERT_GT(port_, 0);
    httplib::Client cli("127.0.0.1", port_);
    auto html = cli.Get("/");
    ASSERT_TRUE(html);
    EXPECT_NE(html->body.find("/frame.png"), std::string::npos);
    waitForStart(cli);

    // A frame at the viewport's size is the page drawn 1:1.
    auto frame = cli.Get("/frame.png?w=848&h=600");
    ASSERT_TRUE(frame);
    const auto img =
        imaging::decodePng({reinterpret_cast<const unsigned char*>(frame->body.data()), frame->body.size()});
    ASSERT_TRUE(img);
    platform::Image expected(848, 600);
    {
        std::lock_guard lock(server_.pageMutex());
        ASSERT_EQ(server_.page().site().screen(), sim::game::Screen::Start);
        server_.page().render(expected, 100);
    }
    EXPECT_EQ(img->size(), expected.size());
    EXPECT_EQ(*img, expected);

    // A click on New game starts the game and changes the frame version.
    const auto before = cli.Get("/state")->body;
    const auto c = model::centreOf(sim::render::kNewGameButton);
    auto click = cli.Post("/click?x=" + std::to_string(c.x) + "&y=" + std::to_string(c.y) + "&w=848");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->body, "1");
    EXPECT_NE(cli.Get("/state")->body, before);
    {
        std::lock_guard lock(server_.pageMutex());
        EXPECT_EQ(server_.page().site().screen(), sim::game::Screen::Board);
    }
}

TEST_F(Served, BadRequestsChangeNothing) {
    ASSERT_GT(port_, 0);
    httplib::Client cli("127.0.0.1", port_);
    waitForStart(cli);
    EXPECT_EQ(cli.Post("/click?x=abc&y=3")->body, "0");
    EXPECT_EQ(cli.Post("/click")->body, "0");
    auto tiny = cli.Get("/frame.png?w=-5&h=0");
    ASSERT_TRUE(tiny);
    const auto img =
        imaging::decodePng({reinterpret_cast<const unsigned char*>(tiny->body.data()), tiny->body.size()});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), (platform::Size{1, 1}));
    std::lock_guard lock(server_.pageMutex());
    EXPECT_EQ(server_.page().site().screen(), sim::game::Screen::Start);
}

// Only the server's own page may use it: a request naming another host (a site that pointed
// its name at 127.0.0.1) or sent by a page of another origin is refused and clicks nothing.
TEST_F(Served, RequestsFromOtherSitesAreRefused) {
    ASSERT_GT(port_, 0);
    httplib::Client cli("127.0.0.1", port_);
    waitForStart(cli);
    const std::string us = "127.0.0.1:" + std::to_string(port_);
    const std::string named = "localhost:" + std::to_string(port_);
    struct Case {
        std::string host, origin;
        bool allowed;
    };
    const Case cases[] = {
        {us, "", true},
        {named, "", true},
        {us, "http://" + us, true},
        {us, "http://" + named, true},
        {"attacker.example:" + std::to_string(port_), "", false},
        {"127.0.0.1:1", "", false},
        {us, "http://attacker.example", false},
        {us, "null", false},
        {us, "https://" + us, false},
        {us, "http://" + us + ".attacker.example", false},
    };
    const auto newGame = model::centreOf(sim::render::kNewGameButton);
    const std::string newGameClick =
        "/click?x=" + std::to_string(newGame.x) + "&y=" + std::to_string(newGame.y) + "&w=848";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " / " + c.origin);
        httplib::Headers headers{{"Host", c.host}};
        if (!c.origin.empty())
            headers.emplace("Origin", c.origin);
        auto status = cli.Get("/status", headers);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->status, c.allowed ? 200 : 403);
        if (c.allowed)
            continue;
        // New game's button, posted from elsewhere: refused, and the game stays on its start screen.
        const int clicksBefore = server_.status().clicks;
        auto click = cli.Post(newGameClick, headers, "", "text/plain");
        ASSERT_TRUE(click);
        EXPECT_EQ(click->status, 403);
        EXPECT_EQ(server_.status().clicks, clicksBefore);
    }
    EXPECT_EQ(screen(), "Start");
}

// A whole game through the clicks the page posts: the deck control until the deck runs out,
// then the tally, a prize and Play again. The status counts it, and tells clicks beside the
// game's controls from clicks the game could not take.
TEST_F(Served, StatusCountsGamesAndStrayClicks) {
    ASSERT_GT(port_, 0);
    httplib::Client cli("127.0.0.1", port_);
    waitForStart(cli);
    const auto at = [&](const platform::Rect& r) { return server_.click(model::centreOf(r), 848); };
    using namespace sim::render;

    EXPECT_FALSE(server_.click({400, 10}, 848));  // the site header: outside the game
    EXPECT_FALSE(at(kNextButton));                // no Next button on the start screen
    ASSERT_TRUE(at(kNewGameButton));
    int clicks = 1;
    {  // a short deal: five cards, so the game ends with the first card played
        std::lock_guard lock(server_.pageMutex());
        const sim::game::Card five{sim::game::CardType::Number, 25, 0};
        server_.page().site().useGame(
            sim::game::Game::withDeck(sim::game::GameConfig{}, 3, std::vector<sim::game::Card>(5, five)));
    }
    EXPECT_FALSE(at(kDeckRect));  // the deck is empty: its control is not shown
    ASSERT_TRUE(at(laneHitRect(1)));
    clicks += 2;
    ASSERT_EQ(screen(), "Tally");
    EXPECT_FALSE(at(kPlayAgainButton));  // not shown on the tally: outside
    ++clicks;
    ASSERT_TRUE(at(kNextButton));
    ASSERT_EQ(screen(), "Prize");
    ASSERT_TRUE(at(prizeCardRect(2)));
    ASSERT_EQ(screen(), "Results");
    ASSERT_TRUE(at(kPlayAgainButton));
    clicks += 3;

    auto r = cli.Get("/status");
    ASSERT_TRUE(r);
    const auto st = server_.status();
    EXPECT_EQ(st.clicks, clicks + 2);
    EXPECT_EQ(st.clicksOutside, 3);  // the header, Next on the start screen, Play again on the tally
    EXPECT_EQ(st.clicksIgnored, 1);  // the deck control of an empty deck
    EXPECT_EQ(st.gamesFinished, 1);
    ASSERT_EQ(st.completed.size(), 1u);
    EXPECT_EQ(st.completed[0].clicks, clicks);
    EXPECT_EQ(st.completed[0].clickScreens,
              (std::vector<std::string>{"Start", "Board", "Board", "Tally", "Tally", "Prize", "Results"}));
    ASSERT_EQ(st.completed[0].clickMillis.size(), st.completed[0].clickScreens.size());
    EXPECT_TRUE(std::is_sorted(st.completed[0].clickMillis.begin(), st.completed[0].clickMillis.end()));
    EXPECT_EQ(st.completed[0].clickMillis.back(), st.completed[0].millis);
    EXPECT_EQ(st.screen, "Break");

    // The same, as a watcher of the session reads it.
    const Parsed j = Parsed::parse(r->body);
    expectFields(j, kStatusFields, "/status");
    EXPECT_EQ(j["clicks"], st.clicks);
    EXPECT_EQ(j["clicksOutside"], 3);
    EXPECT_EQ(j["clicksIgnored"], 1);
    EXPECT_EQ(j["gamesFinished"], 1);
    EXPECT_EQ(j["gamesCompleted"], 1);
    EXPECT_EQ(j["screen"], "Break");
    expectEachFields(j["completed"], kGameFields, "/status completed");
    const Parsed& g = j["completed"][0];
    EXPECT_EQ(g["clicks"], clicks);
    EXPECT_EQ(g["recalls"], 0);
    EXPECT_EQ(g["ms"], st.completed[0].millis);
    EXPECT_EQ(g["won"], st.completed[0].won);
    EXPECT_EQ(g["clickMs"].get<std::vector<std::int64_t>>(), st.completed[0].clickMillis);
    EXPECT_EQ(g["clickScreens"].get<std::vector<std::string>>(), st.completed[0].clickScreens);
    expectPoints(g["clickAt"], static_cast<int>(st.completed[0].clickPoints.size()), "clickAt");
    EXPECT_EQ(g["clickAt"][1],
              Parsed::array({st.completed[0].clickPoints[1].x, st.completed[0].clickPoints[1].y}));
}

// The page reports its viewport and zoom with every look at the game.
TEST_F(Served, StateRecordsTheViewAndZoom) {
    ASSERT_GT(port_, 0);
    httplib::Client cli("127.0.0.1", port_);
    ASSERT_TRUE(cli.Get("/state?w=771&h=545&r=1.1"));
    auto st = server_.status();
    EXPECT_EQ(st.viewWidth, 848);
    EXPECT_EQ(st.viewHeight, 600);
    EXPECT_DOUBLE_EQ(st.pixelRatio, 1.1);
    auto state = cli.Get("/state?w=848&h=-1&r=1");  // nonsense changes nothing
    ASSERT_TRUE(state);
    expectFields(Parsed::parse(state->body), {{"version", JsonType::Integer}, {"title", JsonType::String}},
                 "/state");
    ASSERT_TRUE(cli.Get("/state?w=848&h=600&r=zoom"));
    EXPECT_DOUBLE_EQ(server_.status().pixelRatio, 1.1);

    // /status writes the ratio as the end-to-end script compares it: "1.1", and "1" at 100 %.
    const auto ratioText = [&] {
        auto r = cli.Get("/status");
        return r ? Parsed::parse(r->body)["pixelRatio"].dump() : std::string("no answer");
    };
    EXPECT_EQ(ratioText(), "1.1");
    ASSERT_TRUE(cli.Get("/state?w=848&h=600&r=1"));
    EXPECT_EQ(ratioText(), "1");
}
