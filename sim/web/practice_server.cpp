#include "sim/web/practice_server.h"

#include <httplib.h>

#include <algorithm>
#include <string>

#include "imaging/png.h"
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

// Views larger than a big monitor are refused sizes, not allocations of gigabytes.
constexpr int kMaxExtent = 8192;

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

}  // namespace

std::string practiceHtml() {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Thousand Trails - Playfield</title>
<style>html,body{margin:0;padding:0;overflow:hidden;background:#dee2e6}
img{display:block;image-rendering:pixelated;image-rendering:crisp-edges;cursor:pointer;user-select:none}</style>
</head><body><img id="view" draggable="false" alt="">
<script>
const view = document.getElementById('view');
let shown = -1, size = '';
function load(version) {
  const w = window.innerWidth, h = window.innerHeight;
  view.width = w; view.height = h;
  view.src = '/frame.png?w=' + w + '&h=' + h + '&v=' + version;
  shown = version; size = w + 'x' + h;
}
async function poll() {
  try {
    const r = await fetch('/state', {cache: 'no-store'});
    const s = await r.json();
    document.title = s.title;
    if (s.version !== shown || size !== window.innerWidth + 'x' + window.innerHeight) load(s.version);
  } catch (e) {}
  setTimeout(poll, 100);
}
view.addEventListener('click', async (e) => {
  await fetch('/click?x=' + e.offsetX + '&y=' + e.offsetY + '&w=' + window.innerWidth, {method: 'POST'});
  poll();
});
poll();
</script></body></html>
)";
}

PracticeServer::PracticeServer(imaging::ResourceStore& store, const game::GameConfig& config,
                               std::uint32_t seed, game::SiteTimings timings)
    : started_(std::chrono::steady_clock::now()),
      page_(std::make_unique<render::PracticePage>(store, config, seed, 0, timings)),
      server_(std::make_unique<httplib::Server>()) {
    server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(practiceHtml(), "text/html; charset=utf-8");
    });
    server_->Get("/state", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        catchUp();
        res.set_header("Cache-Control", "no-store");
        res.set_content("{\"version\":" + std::to_string(page_->frameVersion()) +
                            ",\"title\":" + jsonString(page_->title()) + "}",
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
        bool done = false;
        if (x >= 0 && y >= 0) {
            std::lock_guard lock(mutex_);
            catchUp();
            done = page_->clickPage({x, y}, w);
        }
        res.set_content(done ? "1" : "0", "text/plain");
    });
}

PracticeServer::~PracticeServer() {
    stop();
}

void PracticeServer::catchUp() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    page_->advanceTo(static_cast<std::uint64_t>(ms.count()));
}

int PracticeServer::bind(int port) {
    if (port == 0)
        return server_->bind_to_any_port("127.0.0.1");
    return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool PracticeServer::run() {
    return server_->listen_after_bind();
}

void PracticeServer::stop() {
    if (server_)
        server_->stop();
}

}  // namespace corvane::sim::web
