// The practice site over HTTP on 127.0.0.1: the page, its frames drawn 1:1 at the
// browser's viewport size, and clicks posted back to the game.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "sim/game/site.h"

#include "imaging/png.h"
#include "model/board.h"
#include "model/json_fields.h"
#include "raw_client.h"
#include "sim/render/layout.h"
#include "sim/web/practice_server.h"

using namespace corvane;

namespace {

using namespace corvane::testing;
using namespace corvane::sim::web::test;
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

  public:
    static sim::game::SiteTimings startAtOnce() { return timings(); }

  protected:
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
    // Chromium reports its 110 % zoom as a float widened to double.
    ASSERT_TRUE(cli.Get("/state?w=771&h=545&r=1.100000023841858"));
    EXPECT_EQ(ratioText(), "1.1");
    ASSERT_TRUE(cli.Get("/state?w=848&h=600&r=1"));
    EXPECT_EQ(ratioText(), "1");
}

// Bad input over real connections: malformed request lines and headers, bodies, floods, idle
// and half-open connections. Each case is bounded (replies are read for at most 10 s).
namespace {

// A server with its own limits, serving on a thread.
struct Running {
    explicit Running(sim::web::ServerLimits limits = {})
        : server(store, sim::game::GameConfig{}, 4, Served::startAtOnce(), limits) {
        port = server.bind(0);
        if (port > 0)
            thread = std::thread([this] { server.run(); });
    }
    ~Running() {
        server.stop();
        if (thread.joinable())
            thread.join();
    }
    std::string host() const { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }

    imaging::ResourceStore store;
    sim::web::PracticeServer server;
    int port = -1;
    std::thread thread;
};

// Whether the server closes (or resets) `fd` within 10 s.
bool closedByServer(int fd) {
    char b[256];
    for (;;) {
        const ssize_t n = recv(fd, b, sizeof b, 0);
        if (n == 0)
            return true;
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

}  // namespace

TEST(BadInput, MalformedRequestsAreRefusedAndChangeNothing) {
    Running r;
    ASSERT_GT(r.port, 0);
    const std::string host = r.host();
    const auto newGame = model::centreOf(sim::render::kNewGameButton);
    const std::string newGameQuery =
        "x=" + std::to_string(newGame.x) + "&y=" + std::to_string(newGame.y) + "&w=848";
    std::string manyHeaders = "GET /state HTTP/1.1\r\n" + host;
    for (int i = 0; i < 20000; ++i)
        manyHeaders += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'b') + "\r\n";
    const std::string longText(100000, 'a');
    const std::string megabyte(1 << 20, 'c');
    struct Case {
        const char* name;
        std::string bytes;
        std::string reply;  // the reply's status line; "" for any refusal (no 200), "closed" included
    };
    const Case cases[] = {
        {"binary request line", std::string("\x01\x02\xff\0 x\r\n\r\n", 9), "HTTP/1.1 400 Bad Request"},
        {"no version", "GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"unknown version", "GET / HTTP/7.3\r\n" + host + "\r\n", "HTTP/1.1 400 Bad Request"},
        {"100 KB request line", "GET /" + longText + " HTTP/1.1\r\n" + host + "\r\n", ""},
        {"100 KB header", "GET / HTTP/1.1\r\n" + host + "X-Long: " + longText + "\r\n\r\n", ""},
        {"headers without end (1 MB)", manyHeaders, ""},
        {"1 GB body announced",
         "POST /click?" + newGameQuery + " HTTP/1.1\r\n" + host + "Content-Length: 1000000000\r\n\r\n" +
             megabyte,
         "HTTP/1.1 413 Payload Too Large"},
        {"chunked body",
         "POST /click?" + newGameQuery + " HTTP/1.1\r\n" + host +
             "Transfer-Encoding: chunked\r\n\r\n100000\r\n" + megabyte + "\r\n0\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"click in a form body",
         "POST /click HTTP/1.1\r\n" + host +
             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
             std::to_string(newGameQuery.size()) + "\r\n\r\n" + newGameQuery,
         "HTTP/1.1 413 Payload Too Large"},
        {"negative length",
         "POST /click?" + newGameQuery + " HTTP/1.1\r\n" + host + "Content-Length: -5\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = talk(r.port, c.bytes);
        if (c.reply.empty()) {
            EXPECT_EQ(reply.find(" 200 "), std::string::npos) << reply;
            EXPECT_NE(reply, "timeout");
        } else {
            EXPECT_EQ(reply, c.reply);
        }
        EXPECT_EQ(r.server.status().clicks, 0);
    }
    // Click coordinates that are not whole numbers are no clicks.
    const std::vector<std::string> badNumbers{"x=12abc&y=" + std::to_string(newGame.y),
                                              "x=%20" + newGameQuery.substr(2),
                                              "x=99999999999&y=1",
                                              "x=4e2&y=300",
                                              "x=&y=",
                                              "x=0x1A4&y=340"};
    for (const std::string& query : badNumbers) {
        SCOPED_TRACE(query);
        EXPECT_EQ(talk(r.port, "POST /click?" + query + " HTTP/1.1\r\n" + host +
                                   "Content-Length: 0\r\nConnection: close\r\n\r\n"),
                  "HTTP/1.1 200 OK");
    }
    const auto st = r.server.status();
    EXPECT_EQ(st.screen, "Start");
    EXPECT_EQ(st.clicks, 0);
    // And the server goes on serving.
    EXPECT_EQ(talk(r.port, "GET /state HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n"),
              "HTTP/1.1 200 OK");
}

// Idle connections hold no worker: with one worker and connections that never send, a page's
// request is still answered. A connection that sends half a request is closed once the time
// for a whole request is up, and an idle one once its idle time is up.
TEST(BadInput, IdleAndHalfOpenConnectionsHoldNoWorker) {
    sim::web::ServerLimits limits;
    limits.workers = 1;
    limits.readTimeout = std::chrono::milliseconds(300);
    limits.keepAliveTimeout = std::chrono::milliseconds(60000);
    Running r(limits);
    ASSERT_GT(r.port, 0);
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) idle.push_back(connectTo(r.port));
    EXPECT_EQ(talk(r.port, "GET /state HTTP/1.1\r\n" + r.host() + "Connection: close\r\n\r\n"),
              "HTTP/1.1 200 OK");

    const int half = connectTo(r.port);
    ASSERT_GE(half, 0);
    ASSERT_EQ(send(half, "GET /sta", 8, MSG_NOSIGNAL), 8);
    EXPECT_TRUE(closedByServer(half));
    close(half);
    EXPECT_EQ(talk(r.port, "GET /state HTTP/1.1\r\n" + r.host() + "Connection: close\r\n\r\n"),
              "HTTP/1.1 200 OK");
    for (int fd : idle) close(fd);

    limits.keepAliveTimeout = std::chrono::milliseconds(200);
    Running quick(limits);
    ASSERT_GT(quick.port, 0);
    const int fd = connectTo(quick.port);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(closedByServer(fd));
    close(fd);
}
