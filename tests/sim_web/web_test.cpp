// The practice site over HTTP on 127.0.0.1: the page, its frames drawn 1:1 at the
// browser's viewport size, and clicks posted back to the game.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "imaging/png.h"
#include "model/board.h"
#include "sim/render/layout.h"
#include "sim/web/practice_server.h"

using namespace corvane;

namespace {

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
        return t;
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
