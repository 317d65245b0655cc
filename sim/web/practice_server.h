#pragma once
// PracticeServer: the practice site served to a real browser on 127.0.0.1. The browser shows
// the page view drawn 1:1 at its own viewport size (no smoothing, no scaling), refreshes it
// whenever the game changes, and posts every primary click back to the game. Time is real
// time here: the site catches up with the wall clock before each request.
//
// Routes: GET / (the HTML page), GET /state (frame version and title as JSON),
// GET /frame.png?w=W&h=H (the page drawn at W x H), POST /click?x=X&y=Y&w=W (a click at page
// pixel X, Y in a view W pixels wide).

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "imaging/resources.h"
#include "sim/game/game.h"
#include "sim/game/site.h"
#include "sim/render/practice_page.h"

namespace httplib {
class Server;
}

namespace corvane::sim::web {

class PracticeServer {
  public:
    PracticeServer(imaging::ResourceStore& store, const game::GameConfig& config, std::uint32_t seed,
                   game::SiteTimings timings = {});
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    // Binds 127.0.0.1:`port`, or any free port for 0. The port bound, or -1 on failure.
    int bind(int port);
    // Serves until stop(); false when it could not serve (not bound).
    bool run();
    // Ends run() from any thread.
    void stop();

    // The page, for callers that want to look at the game (lock pageMutex() while using it).
    render::PracticePage& page() { return *page_; }
    std::mutex& pageMutex() { return mutex_; }

  private:
    void catchUp();  // advances the site to the wall clock; mutex_ held

    std::chrono::steady_clock::time_point started_;
    std::mutex mutex_;
    std::unique_ptr<render::PracticePage> page_;
    std::unique_ptr<httplib::Server> server_;
};

// The HTML page the browser loads.
std::string practiceHtml();

}  // namespace corvane::sim::web
