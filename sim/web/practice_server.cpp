#include "sim/web/practice_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "imaging/png.h"
#include "model/model_json.h"
#include "sim/render/layout.h"
#include "sim/web/socket.h"

namespace corvane::sim::web {

namespace {

int intParam(const httplib::Request& req, const char* name, int fallback) {
    if (!req.has_param(name))
        return fallback;
    // The whole value must be the number: "12abc", " 12" and numbers beyond int are not.
    const std::string v = req.get_param_value(name);
    int value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    return error == std::errc{} && end == v.data() + v.size() && !v.empty() ? value : fallback;
}

double doubleParam(const httplib::Request& req, const char* name) {
    if (!req.has_param(name))
        return 0;
    const std::string v = req.get_param_value(name);
    double value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    return error == std::errc{} && end == v.data() + v.size() && std::isfinite(value) ? value : 0;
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

// The server with its one-request step in reach, so a connection can be served from memory.
class Server final : public httplib::Server {
  public:
    bool serveOne(httplib::Stream& stream, bool lastRequest, bool& closed) {
        return process_request(stream, lastRequest, closed, nullptr);
    }
};

// One connection's bytes held in memory: reads take them in order, writes collect the reply.
class MemoryStream final : public httplib::Stream {
  public:
    MemoryStream(std::string_view in, int port) : in_(in), port_(port) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, in_.size() - pos_);
        std::memcpy(ptr, in_.data() + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 50000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = port_;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    bool exhausted() const { return pos_ >= in_.size(); }
    std::string& written() { return out_; }

  private:
    std::string_view in_;
    std::size_t pos_ = 0;
    int port_;
    std::string out_;
};

// A fixed number of threads running the tasks given to them in order.
class BoundedPool {
  public:
    explicit BoundedPool(int workers) {
        for (int i = 0; i < std::max(workers, 1); ++i) threads_.emplace_back([this] { work(); });
    }
    ~BoundedPool() { shutdown(); }

    void enqueue(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(fn));
        }
        jobWaiting_.notify_one();
    }
    // Runs the tasks already given, then ends the threads.
    void shutdown() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        jobWaiting_.notify_all();
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
    }

  private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                jobWaiting_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                fn = std::move(jobs_.front());
                jobs_.pop_front();
            }
            fn();
        }
    }

    std::mutex mutex_;
    std::condition_variable jobWaiting_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

using Clock = std::chrono::steady_clock;

// A connection's socket as the library's stream, holding each request to the limits: at most
// kMaxRequestBytes taken for it, all of it within readTimeout of its start, and each write
// sent within writeTimeout. A request that goes beyond them fails, and its connection closes:
// a client that sends headers without end, or a byte now and then, cannot grow the server or
// keep a worker.
class SocketStream final : public httplib::Stream {
  public:
    static constexpr std::size_t kMaxRequestBytes = 64 * 1024;

    SocketStream(net::Socket socket, const ServerLimits& limits) : socket_(socket), limits_(limits) {}

    void startRequest() {
        budget_ = kMaxRequestBytes;
        deadline_ = Clock::now() + limits_.readTimeout;
    }
    bool hasBuffered() const { return begin_ < end_; }

    bool is_readable() const override { return hasBuffered() || wait(false, deadline_); }
    bool is_writable() const override { return wait(true, Clock::now() + limits_.writeTimeout); }
    ssize_t read(char* ptr, size_t size) override {
        if (budget_ == 0)
            return -1;
        if (!hasBuffered()) {
            if (!wait(false, deadline_))
                return -1;
            const std::ptrdiff_t n = net::receiveSome(socket_, buffer_, sizeof buffer_);
            if (n <= 0)
                return n;
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min({size, end_ - begin_, budget_});
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        budget_ -= n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable())
            return -1;
        return net::sendSome(socket_, ptr, size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
    socket_t socket() const override { return static_cast<socket_t>(socket_); }

  private:
    bool wait(bool forWriting, Clock::time_point until) const {
        std::vector<net::Watch> watch{{socket_, forWriting}};
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return false;
            if (!net::waitFor(watch, std::min(left, std::chrono::milliseconds(1000))))
                return false;
            if (watch[0].ready)
                return true;
        }
    }
    void address(bool peer, std::string& ip, int& port) const {
        ip.clear();
        port = -1;
        if (!net::address(socket_, peer, ip, port)) {
            ip.clear();
            port = -1;
        }
    }

    net::Socket socket_;
    const ServerLimits& limits_;
    char buffer_[4096];
    std::size_t begin_ = 0, end_ = 0;
    std::size_t budget_ = 0;
    Clock::time_point deadline_;
};

}  // namespace

// The listening socket and the connections. One thread (run's) accepts connections and
// watches those waiting for their next request; a connection goes to a worker only once it
// has bytes to read, so idle connections hold no worker, and it is closed when it has waited
// keepAliveTimeout. Workers serve a connection's requests while it has bytes at hand, then
// give it back to the watcher. At most maxConnections are open; beyond that the next clients
// wait in the system's listen queue.
struct PracticeServer::Connections {
    struct Connection {
        net::Socket socket = net::kNoSocket;
        int served = 0;  // requests served on it
        Clock::time_point idleUntil;
    };

    Connections(Server& httpServer, const ServerLimits& serverLimits)
        : server(httpServer), limits(serverLimits) {}
    ~Connections() { net::closeSocket(listening); }

    int bind(int port) {
        net::closeSocket(listening);
        int bound = -1;
        listening = net::listenOnLoopback(port, bound);
        return bound;
    }

    void finish(Connection c) {
        net::closeSocket(c.socket);
        open.fetch_sub(1);
        waker.wake();  // room for another connection
    }

    // A worker's turn with a connection that has bytes to read.
    void serve(Connection c) {
        SocketStream stream(c.socket, limits);
        do {
            const bool last = c.served + 1 >= std::max(limits.keepAliveRequests, 1) || stopping.load();
            bool closed = false;
            stream.startRequest();
            const bool ok = server.serveOne(stream, last, closed);
            ++c.served;
            if (!ok || closed || last)
                return finish(c);
        } while (stream.hasBuffered());
        c.idleUntil = Clock::now() + limits.keepAliveTimeout;
        {
            std::lock_guard lock(mutex);
            returned.push_back(c);
        }
        waker.wake();
    }

    bool run() {
        if (listening == net::kNoSocket || !waker.ok())
            return false;
        BoundedPool pool(limits.workers);
        std::vector<Connection> waiting;
        std::vector<net::Watch> watches;
        while (!stopping.load()) {
            {
                std::lock_guard lock(mutex);
                waiting.insert(waiting.end(), returned.begin(), returned.end());
                returned.clear();
            }
            // The wake-up first, then the waiting connections, then (while there is room for
            // one more connection) the listening socket.
            const bool room = open.load() < std::max(limits.maxConnections, 1);
            watches.assign({{waker.socket()}});
            auto soonest = Clock::now() + std::chrono::seconds(1);
            for (const Connection& c : waiting) {
                watches.push_back({c.socket});
                soonest = std::min(soonest, c.idleUntil);
            }
            if (room)
                watches.push_back({listening});
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now());
            if (!net::waitFor(
                    watches, std::clamp(wait, std::chrono::milliseconds(0), std::chrono::milliseconds(1000))))
                break;
            if (watches[0].ready)
                waker.drain();
            const auto now = Clock::now();
            std::vector<Connection> still;
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                if (watches[i + 1].ready)
                    pool.enqueue([this, c = waiting[i]] { serve(c); });
                else if (now >= waiting[i].idleUntil)
                    finish(waiting[i]);
                else
                    still.push_back(waiting[i]);
            }
            waiting.swap(still);
            if (room && watches.back().ready) {
                const net::Socket s = net::acceptConnection(listening);
                if (s != net::kNoSocket) {
                    open.fetch_add(1);
                    waiting.push_back({s, 0, now + limits.keepAliveTimeout});
                }
            }
        }
        for (const Connection& c : waiting) finish(c);
        pool.shutdown();  // the workers finish their requests and close their connections
        std::lock_guard lock(mutex);
        for (const Connection& c : returned) finish(c);
        returned.clear();
        return true;
    }

    void stop() {
        stopping.store(true);
        waker.wake();
    }

    Server& server;
    const ServerLimits& limits;
    net::Socket listening = net::kNoSocket;
    net::Waker waker;
    std::atomic<bool> stopping{false};
    std::atomic<int> open{0};
    std::mutex mutex;
    std::vector<Connection> returned;  // given back by workers, mutex held
};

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

namespace {
// The pixel ratio as the status has always written it: six significant digits, so the
// browser's float zoom 1.100000023841858 reads "1.1", as scripts compare it.
double sixDigits(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return std::strtod(text, nullptr);
}
}  // namespace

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
                         {"pixelRatio", jsonNumber(sixDigits(s.pixelRatio))}});
}

PracticeServer::PracticeServer(imaging::ResourceStore& store, const game::GameConfig& config,
                               std::uint32_t seed, game::SiteTimings timings, ServerLimits limits)
    : started_(std::chrono::steady_clock::now()),
      page_(std::make_unique<render::PracticePage>(store, config, seed, 0, timings)),
      limits_(limits),
      frameSlots_(std::clamp(limits.framesAtOnce, 1, 64)),
      server_(std::make_unique<Server>()),
      connections_(std::make_unique<Connections>(static_cast<Server&>(*server_), limits_)) {
    server_->set_payload_max_length(limits_.maxBodyBytes);
    // Only pages of this server may talk to it: a request must name this server as its host
    // (a page of another site that had its name pointed at 127.0.0.1 names its own), and a
    // request a page sends with its origin must come from this server's page (another site
    // open in the same browser could otherwise post clicks into the game).
    // The check runs before a request's body is read, so it also turns away bodies longer
    // than the limit and bodies of unknown length (chunked), which the library would read
    // without end.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!fromOwnPage(req, req.local_port)) {
            res.status = 403;
            res.set_content("Only the practice page on this computer may use this server.\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.has_header("Transfer-Encoding") ||
            req.get_header_value<std::uint64_t>("Content-Length") > limits_.maxBodyBytes) {
            res.status = 413;
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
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
        const int most = limits_.maxFrameExtent;
        if (w > 0 && h > 0 && w <= most && h <= most && r > 0 && r < 16) {
            status_.pixelRatio = r;
            status_.viewWidth = static_cast<int>(std::lround(w * r));
            status_.viewHeight = static_cast<int>(std::lround(h * r));
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(jsonText(Json{{"version", page_->frameVersion()}, {"title", page_->title()}}),
                        "application/json");
    });
    server_->Get("/frame.png", [this](const httplib::Request& req, httplib::Response& res) {
        const int most = std::max(limits_.maxFrameExtent, 1);
        const int w = std::clamp(intParam(req, "w", render::kPageWidth), 1, most);
        const int h = std::clamp(intParam(req, "h", render::kPageHeight), 1, most);
        // Only a few frames are drawn at once, so many clients asking for large ones wait for
        // each other instead of holding a picture each.
        frameSlots_.acquire();
        struct Release {
            std::counting_semaphore<64>& slots;
            ~Release() { slots.release(); }
        } release{frameSlots_};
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
        const int w =
            std::clamp(intParam(req, "w", render::kPageWidth), 1, std::max(limits_.maxFrameExtent, 1));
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
    // Every click counts; a game's record keeps the first few thousand (a page that posts
    // clicks without end must not grow the server without end).
    if (gameStartMs_ >= 0 && static_cast<std::size_t>(++current_.clicks) <= limits_.maxRecordedClicks) {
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
    return connections_->bind(port);
}

std::string PracticeServer::serveBytes(std::string_view bytes, int port) {
    MemoryStream stream(bytes, port);
    auto& server = static_cast<Server&>(*server_);
    for (int left = std::max(limits_.keepAliveRequests, 1); left > 0 && !stream.exhausted(); --left) {
        bool closed = false;
        if (!server.serveOne(stream, left == 1, closed) || closed)
            break;
    }
    return std::move(stream.written());
}

bool PracticeServer::run() {
    return connections_->run();
}

void PracticeServer::stop() {
    if (connections_)
        connections_->stop();
}

}  // namespace corvane::sim::web
