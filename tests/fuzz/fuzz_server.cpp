// The practice server's request handling on any bytes of a connection: request lines,
// headers, bodies and the clicks they post, through the server's own handlers without a
// socket. It must answer or close without crashing, every click it takes must leave the game
// on one of its screens, and the session's counts may only grow.
//
// Frames are limited to 64 x 64 pixels here so that inputs asking for huge ones do not starve
// the search; the server's limits are otherwise its own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "imaging/resources.h"
#include "sim/web/practice_server.h"

using namespace corvane;

namespace {

constexpr int kPort = 8080;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_server: %s\n", what);
    std::abort();
}

sim::web::PracticeServer& server() {
    static imaging::ResourceStore store;
    static sim::web::PracticeServer practice = [] {
        sim::game::SiteTimings timings;
        timings.loadingMs = 0;
        sim::web::ServerLimits limits;
        limits.maxFrameExtent = 64;
        return sim::web::PracticeServer(store, sim::game::GameConfig{}, 5, timings, limits);
    }();
    return practice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& practice = server();
    const auto before = practice.status();
    const std::string reply =
        practice.serveBytes(std::string_view(reinterpret_cast<const char*>(data), size), kPort);
    if (!reply.empty() && !reply.starts_with("HTTP/1.1 "))
        fail("a reply that is not HTTP");
    const auto after = practice.status();
    if (after.screen.empty())
        fail("the game is on no screen");
    if (after.clicks < before.clicks || after.clicksOutside < before.clicksOutside ||
        after.clicksIgnored < before.clicksIgnored || after.gamesFinished < before.gamesFinished)
        fail("a count went down");
    if (after.clicks - before.clicks > 100)
        fail("more clicks taken than requests on a connection");
    return 0;
}
