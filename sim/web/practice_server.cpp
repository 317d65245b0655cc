#include "sim/web/practice_server.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "imaging/png.h"
#include "model/model_json.h"
#include "sim/render/layout.h"

namespace corvane::sim::web {

namespace {

int intParam(const httplib::Request& req, const char* name, int fallback) {
    if (!req.has_param(name))
        return fallback;
    try {
        return std::stoi(req.get_param_value(name));
    } catch (...) {
        return fallback;  // not a number: as if it were absent
    }
}

double doubleParam(const httplib::Request& req, const char* name) {
    if (!req.has_param(name))
        return 0;
    try {
        return std::stod(req.get_param_value(name));
    } catch (...) {
        return 0;
    }
}

// Whether a request comes from this server's own page: it names 127.0.0.1 or localhost at
// `port` as its host and, when it carries an origin, that same address as the origin.
bool fromOwnPage(const httplib::Request& req, int port) {
    if (port <= 0)
        return false;
    const std::string suffix = ":" + std::to_string(port);
    auto isUs = [&](const std::string& host) {
        return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
    };
    if (!isUs(req.get_header_value("Host")))
        return false;
    if (!req.has_header("Origin"))
        return true;  // typed into the address bar, or a client that is not a browser page
    const std::string origin = req.get_header_value("Origin");
    const std::string scheme = "http://";
    return origin.starts_with(scheme) && isUs(origin.substr(scheme.size()));
}

// Views larger than a big monitor are refused sizes, not allocations of gigabytes.
constexpr int kMaxExtent = 8192;

}  // namespace

std::string practiceHtml() {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Thousand Trails - Playfield</title>
<style>html,body{margin:0;padding:0;overflow:hidden;background:#dee2e6}
img{display:block;image-rendering:pixelated;image-rendering:crisp-edges;cursor:pointer;user-select:none}
#gone{display:none;position:fixed;inset:0;background:#fff;color:#222;font:16px sans-serif;padding:32px}
#gone h1{font-size:22px;margin:0 0 12px}</style>
</head><body><div id="stage"><img id="view" draggable="false" alt=""></div>
<div id="gone"><h1>The practice server has stopped</h1>
<p>This page shows the practice game while <code>corvane serve-practice</code> runs.
Start it again; this page reconnects by itself.</p></div>
<script>
const stage = document.getElementById('stage'), gone = document.getElementById('gone');
let view = document.getElementById('view');
let shown = -1, size = '', failures = 0, loads = 0;
function viewport() {
  return 'w=' + window.innerWidth + '&h=' + window.innerHeight + '&r=' + window.devicePixelRatio;
}
// A frame is decoded off screen and then put in place of the shown one in one go: the page
// never shows part of one frame over the rest of another.
async function load(version) {
  const w = window.innerWidth, h = window.innerHeight, ticket = ++loads;
  shown = version; size = w + 'x' + h;
  const next = new Image(w, h);
  next.draggable = false; next.alt = '';
  next.src = '/frame.png?w=' + w + '&h=' + h + '&v=' + version;
  try { await next.decode(); } catch (e) { if (ticket === loads) shown = -1; return; }
  if (ticket !== loads) return;  // a newer frame is on its way
  stage.replaceChild(next, view);
  view = next;
}
// One look at the game: a new frame when it or the viewport changed.
async function refresh() {
  try {
    const r = await fetch('/state?' + viewport(), {cache: 'no-store'});
    const s = await r.json();
    if (failures >= 3) { gone.style.display = 'none'; shown = -1; }
    failures = 0;
    document.title = s.title;
    if (s.version !== shown || size !== window.innerWidth + 'x' + window.innerHeight) load(s.version);
  } catch (e) {
    if (++failures === 3) {
      gone.style.display = 'block';
      document.title = 'Playfield - practice server stopped';
    }
  }
}
async function poll() {
  await refresh();
  setTimeout(poll, 100);
}
// Clicks go to the game one after another, in the order they were made.
let clicks = Promise.resolve();
stage.addEventListener('click', (e) => {
  const q = 'x=' + Math.floor(e.offsetX) + '&y=' + Math.floor(e.offsetY) + '&w=' + window.innerWidth;
  clicks = clicks.then(() => fetch('/click?' + q, {method: 'POST'})).then(refresh).catch(() => {});
});
poll();
</script></body></html>
)";
}

const char* screenName(game::Screen s) {
    switch (s) {
        case game::Screen::Loading:
            return "Loading";
        case game::Screen::Start:
            return "Start";
        case game::Screen::Board:
            return "Board";
        case game::Screen::Tally:
            return "Tally";
        case game::Screen::Prize:
            return "Prize";
        case game::Screen::Results:
            return "Results";
        case game::Screen::Break:
            return "Break";
        case game::Screen::MainMenu:
            return "MainMenu";
    }
    return "";
}

std::string statusJson(const SessionStatus& s) {
    Json completed = Json::array();
    for (const CompletedGame& g : s.completed)
        completed.push_back({{"clicks", g.clicks},
                             {"recalls", g.recalls},
                             {"ms", g.millis},
                             {"won", g.won},
                             {"clickMs", g.clickMillis},
                             {"clickScreens", g.clickScreens},
                             {"clickAt", g.clickPoints}});
    return jsonText(Json{{"clicks", s.clicks},
                         {"clicksOutside", s.clicksOutside},
                         {"clicksIgnored", s.clicksIgnored},
                         {"gamesFinished", s.gamesFinished},
                         {"gamesCompleted", s.completed.size()},
                         {"completed", std::move(completed)},
                         {"screen", s.screen},
                         {"viewWidth", s.viewWidth},
                         {"viewHeight", s.viewHeight},
                         {"pixelRatio", jsonNumber(s.pixelRatio)}});
}

PracticeServer::PracticeServer(imaging::ResourceStore& store, const game::GameConfig& config,
                               std::uint32_t seed, game::SiteTimings timings)
    : started_(std::chrono::steady_clock::now()),
      page_(std::make_unique<render::PracticePage>(store, config, seed, 0, timings)),
      server_(std::make_unique<httplib::Server>()) {
    // Only pages of this server may talk to it: a request must name this server as its host
    // (a page of another site that had its name pointed at 127.0.0.1 names its own), and a
    // request a page sends with its origin must come from this server's page (another site
    // open in the same browser could otherwise post clicks into the game).
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (fromOwnPage(req, port_.load()))
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        res.set_content("Only the practice page on this computer may use this server.\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(practiceHtml(), "text/html; charset=utf-8");
    });
    server_->Get("/state", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        catchUp();
        // The page says how it is shown: its viewport in CSS pixels and the device pixels
        // per CSS pixel (the zoom).
        const int w = intParam(req, "w", 0), h = intParam(req, "h", 0);
        const double r = doubleParam(req, "r");
        if (w > 0 && h > 0 && w <= kMaxExtent && h <= kMaxExtent && r > 0 && r < 16) {
            status_.pixelRatio = r;
            status_.viewWidth = static_cast<int>(std::lround(w * r));
            status_.viewHeight = static_cast<int>(std::lround(h * r));
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(jsonText(Json{{"version", page_->frameVersion()}, {"title", page_->title()}}),
                        "application/json");
    });
    server_->Get("/frame.png", [this](const httplib::Request& req, httplib::Response& res) {
        const int w = std::clamp(intParam(req, "w", render::kPageWidth), 1, kMaxExtent);
        const int h = std::clamp(intParam(req, "h", render::kPageHeight), 1, kMaxExtent);
        platform::Image view(w, h);
        {
            std::lock_guard lock(mutex_);
            catchUp();
            page_->render(view, 100);
        }
        const auto png = imaging::encodePng(view);
        res.set_header("Cache-Control", "no-store");
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_->Post("/click", [this](const httplib::Request& req, httplib::Response& res) {
        const int x = intParam(req, "x", -1), y = intParam(req, "y", -1);
        const int w = std::clamp(intParam(req, "w", render::kPageWidth), 1, kMaxExtent);
        const bool done = x >= 0 && y >= 0 && click({x, y}, w);
        res.set_content(done ? "1" : "0", "text/plain");
    });
    server_->Get("/status", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(statusJson(status()), "application/json");
    });
}

bool PracticeServer::click(platform::Point p, int viewWidth) {
    std::lock_guard lock(mutex_);
    catchUp();
    const game::Site& site = page_->site();
    const game::Screen before = site.screen();
    const bool onControl = page_->onControl(p, viewWidth);
    const bool done = page_->clickPage(p, viewWidth);
    ++status_.clicks;
    if (!onControl)
        ++status_.clicksOutside;
    else if (!done)
        ++status_.clicksIgnored;
    const std::int64_t now = elapsedMs();
    if (gameStartMs_ >= 0) {
        ++current_.clicks;
        current_.clickMillis.push_back(now - gameStartMs_);
        current_.clickScreens.emplace_back(screenName(before));
        current_.clickPoints.push_back(p);
    }
    if (!done)
        return false;
    if (before == game::Screen::Start) {  // New game: a game begins with this click
        current_ = {};
        current_.clicks = 1;
        current_.clickMillis = {0};
        current_.clickScreens = {screenName(before)};
        current_.clickPoints = {p};
        gameStartMs_ = now;
    } else if (before == game::Screen::Board && site.screen() == game::Screen::Board && site.game() &&
               site.game()->recallPending()) {
        ++current_.recalls;
    } else if (before == game::Screen::Results && gameStartMs_ >= 0) {  // Play again
        current_.millis = now - gameStartMs_;
        current_.won = site.game() && site.game()->won();
        status_.completed.push_back(current_);
        gameStartMs_ = -1;
    }
    return true;
}

SessionStatus PracticeServer::status() {
    std::lock_guard lock(mutex_);
    catchUp();
    SessionStatus s = status_;
    s.gamesFinished = page_->site().gamesPlayed();
    s.screen = screenName(page_->site().screen());
    return s;
}

std::int64_t PracticeServer::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_)
        .count();
}

PracticeServer::~PracticeServer() {
    stop();
}

void PracticeServer::catchUp() {
    page_->advanceTo(static_cast<std::uint64_t>(elapsedMs()));
}

int PracticeServer::bind(int port) {
    const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                                : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    port_.store(bound);
    return bound;
}

bool PracticeServer::run() {
    return server_->listen_after_bind();
}

void PracticeServer::stop() {
    if (server_)
        server_->stop();
}

}  // namespace corvane::sim::web
