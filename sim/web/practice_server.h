#pragma once
// PracticeServer: the practice site served to a real browser on 127.0.0.1. The browser shows
// the page view drawn 1:1 at its own viewport size (no smoothing, no scaling), refreshes it
// whenever the game changes, and posts every primary click back to the game. Time is real
// time here: the site catches up with the wall clock before each request.
//
// Routes: GET / (the HTML page), GET /state?w=W&h=H&r=R (frame version and title as JSON;
// the page reports its viewport in CSS pixels and its device pixel ratio, which follows the
// browser's zoom), GET /frame.png?w=W&h=H (the page drawn at W x H), POST /click?x=X&y=Y&w=W
// (a click at page pixel X, Y in a view W pixels wide), GET /status (what a watcher of the
// session wants to know: games completed, clicks on and off the game's controls, the view).
// Requests that name another host, or come from a page of another origin, are refused (403).
//
// One client cannot take the server down or make it grow without end: a request's size (64 KiB
// with its headers; no body), frame sizes, the connections open and served at once, and how
// long a connection may sit idle or take to send a request are all limited (ServerLimits);
// idle connections hold no worker; the clicks recorded for one game are capped (the counts go
// on).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/resources.h"
#include "sim/game/game.h"
#include "sim/game/site.h"
#include "sim/render/practice_page.h"

namespace httplib {
class Server;
}

namespace corvane::sim::web {

// One game played from its New game click to its Play again click.
struct CompletedGame {
    int clicks = 0;           // clicks that reached the page, both ends included
    int recalls = 0;          // recall presses (each shuffles for the site's recall time)
    std::int64_t millis = 0;  // from the New game click to the Play again click
    bool won = false;
    // When each click arrived, in milliseconds from the New game click, with the screen it
    // was made on ("Board", ...): where the game's time went.
    // Only the first ServerLimits::maxRecordedClicks clicks of a game are kept here.
    std::vector<std::int64_t> clickMillis;
    std::vector<std::string> clickScreens;
    std::vector<platform::Point> clickPoints;  // page pixels
};

// The session as the server saw it.
struct SessionStatus {
    int clicks = 0;                        // every click the page posted
    int clicksOutside = 0;                 // clicks on no control of the screen shown (outside the game)
    int clicksIgnored = 0;                 // clicks on a control that the game could not take then
    int gamesFinished = 0;                 // boards played to the end (the site's count)
    std::vector<CompletedGame> completed;  // games taken through the results screen and on
    std::string screen;                    // the screen shown now, e.g. "Board"
    int viewWidth = 0;                     // the page view in device pixels, as last reported by the page
    int viewHeight = 0;
    double pixelRatio = 0;  // device pixels per CSS pixel: 1 at 100 % zoom (0: not reported)
};

// What one client may ask of the server. The defaults serve one browser (which opens a few
// connections and looks at the game ten times a second) with room to spare.
struct ServerLimits {
    int maxFrameExtent = 8192;                         // widest and tallest frame drawn, in pixels
    std::size_t maxBodyBytes = 0;                      // longest request body: no route reads one
    int workers = 8;                                   // requests served at once
    int framesAtOnce = 2;                              // frames drawn and encoded at once (one per core)
    int maxConnections = 512;                          // connections open at once (more wait to be accepted)
    std::chrono::milliseconds readTimeout{1000};       // longest time a request may take to arrive whole
    std::chrono::milliseconds writeTimeout{2000};      // longest wait to send the next bytes of a reply
    std::chrono::milliseconds keepAliveTimeout{2000};  // longest idle wait for a connection's next request
    int keepAliveRequests = 100;                       // requests served on one connection
    std::size_t maxRecordedClicks = 4096;              // clicks of one game kept in its record
};

class PracticeServer {
  public:
    PracticeServer(imaging::ResourceStore& store, const game::GameConfig& config, std::uint32_t seed,
                   game::SiteTimings timings = {}, ServerLimits limits = {});
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    // Binds 127.0.0.1:`port`, or any free port for 0. The port bound, or -1 on failure.
    int bind(int port);
    // Serves until stop(); false when it could not serve (not bound).
    bool run();
    // Ends run() from any thread.
    void stop();

    // Serves one connection's bytes without a socket, as if they had reached 127.0.0.1:`port`
    // (requests must name that port as their host): every request in `bytes` in turn, up to the
    // connection's request limit; returns the bytes the server writes back. The same handlers
    // and checks as over the network.
    std::string serveBytes(std::string_view bytes, int port);

    // The page, for callers that want to look at the game (lock pageMutex() while using it).
    render::PracticePage& page() { return *page_; }
    std::mutex& pageMutex() { return mutex_; }

    // A copy of the session's status (takes pageMutex()).
    SessionStatus status();

    // A click at page pixel `p` in a view `viewWidth` pixels wide, as the page posts it;
    // returns whether the game did something. Takes pageMutex().
    bool click(platform::Point p, int viewWidth);

  private:
    void catchUp();  // advances the site to the wall clock; mutex_ held
    std::int64_t elapsedMs() const;

    std::chrono::steady_clock::time_point started_;
    std::mutex mutex_;
    std::unique_ptr<render::PracticePage> page_;
    ServerLimits limits_;
    std::counting_semaphore<64> frameSlots_;  // framesAtOnce frames drawn and encoded at a time
    std::unique_ptr<httplib::Server> server_;
    struct Connections;
    std::unique_ptr<Connections> connections_;  // the socket side: listening, accepting, workers
    SessionStatus status_;                      // mutex_ held
    CompletedGame current_;                     // the game in progress, mutex_ held
    std::int64_t gameStartMs_ = -1;             // its New game click; -1 before one
};

// The HTML page the browser loads.
std::string practiceHtml();

// The status as a JSON object.
std::string statusJson(const SessionStatus& s);

// The name of a screen of the site ("Loading", "Start", "Board", ...).
const char* screenName(game::Screen s);

}  // namespace corvane::sim::web
