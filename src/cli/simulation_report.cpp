/*
 * Renders a finished run's SimulateReport in two forms: aligned plain-text lines for a person and
 * one JSON object for tools. Both derive the win rate from wins and games, guarding against zero
 * games, and both end with the verdict of ok(). The text form writes most lines through snprintf
 * into a fixed buffer and lists what decided the played actions, most frequent first. The JSON
 * form copies the same figures under snake_case keys.
 */
#include "cli/simulation_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "model/model_json.h"

namespace corvane::cli {

using sim::SimulateReport;

std::string reportText(const SimulateReport& r) {
    std::ostringstream s;
    // Every snprintf below writes into this buffer; a line longer than 159 characters is cut
    // short, never overrun.
    char line[160];
    // With no games counted the rate is 0 instead of a division by zero; 7 wins in 10 games gives
    // 70.0, printed as a percentage.
    const double rate = r.games ? 100.0 * r.wins / r.games : 0;
    std::snprintf(line, sizeof line, "games          %d of %d (practice game finished %d, won %d)\n", r.games,
                  r.gamesRequested, r.siteGames, r.siteWins);
    s << line;
    std::snprintf(line, sizeof line, "wins           %d (%.1f %%)\n", r.wins, rate);
    s << line;
    s << "moves          " << r.moves << " clicks into the game, " << r.clicksOutsideGame << " outside it\n";
    s << "reads          " << r.reads << " compared with the game's truth, " << r.readsDiffering
      << " differed\n";
    for (const auto& d : r.firstDifferences) s << "  " << d << "\n";
    s << "faults         " << r.faultsInjected << " injected, auto-play pressed again " << r.recoveries
      << " times, the break page's button pressed by the user " << r.userPresses << " times\n";
    std::snprintf(line, sizeof line, "screen read    median %.0f us, 99th percentile %.0f us\n",
                  r.readMedianUs, r.readP99Us);
    s << line;
    std::snprintf(line, sizeof line,
                  "time           %.1f s real (%.2f s a game, %.0f games a minute), %.0f s virtual\n",
                  r.realSeconds, r.realSecondsPerGame, r.gamesPerRealMinute, r.virtualSeconds);
    s << line;
    s << "peak memory    " << r.peakMemoryKb << " kB at the end, " << r.peakMemoryKbEarly << " kB at game "
      << std::min(r.gamesRequested, SimulateReport::kMemoryCheckGame) << "\n";
    s << "decided by:\n";
    // The map comes out ordered by name. Copying it lets the entries be re-sorted by count.
    std::vector<std::pair<std::string, int>> d(r.decisions.begin(), r.decisions.end());
    // The sort is descending by count, and stable sort keeps the map's name order among equal
    // counts. For example {book 3, engine 5, rule 3} prints engine, book, rule.
    std::stable_sort(d.begin(), d.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [what, n] : d) {
        std::snprintf(line, sizeof line, "  %6d  %s\n", n, what.c_str());
        s << line;
    }
    // The stall reason is printed only for a stalled run; otherwise it may be empty.
    if (r.stalled)
        s << "STALLED: " << r.stallReason << "\n";
    s << (r.ok() ? "result         ok\n" : "result         FAILED\n");
    return s.str();
}

std::string reportJson(const SimulateReport& r) {
    // Here win_rate is a fraction (7 of 10 gives 0.7), not the percentage of the text form;
    // doubles go through jsonNumber while ints, strings, vectors and maps are passed as they are.
    return jsonText(Json{
        {"games_requested", r.gamesRequested},
        {"games", r.games},
        {"wins", r.wins},
        {"win_rate", jsonNumber(r.games ? static_cast<double>(r.wins) / r.games : 0.0)},
        {"practice_games", r.siteGames},
        {"practice_wins", r.siteWins},
        {"moves", r.moves},
        {"clicks_outside_game", r.clicksOutsideGame},
        {"reads", r.reads},
        {"reads_differing", r.readsDiffering},
        {"first_differences", r.firstDifferences},
        {"faults", r.faultsInjected},
        {"recoveries", r.recoveries},
        {"user_presses", r.userPresses},
        {"decisions", r.decisions},
        {"read_median_us", jsonNumber(r.readMedianUs)},
        {"read_p99_us", jsonNumber(r.readP99Us)},
        {"real_seconds", jsonNumber(r.realSeconds)},
        {"virtual_seconds", jsonNumber(r.virtualSeconds)},
        {"real_seconds_per_game", jsonNumber(r.realSecondsPerGame)},
        {"games_per_real_minute", jsonNumber(r.gamesPerRealMinute)},
        {"peak_memory_kb", r.peakMemoryKb},
        {"peak_memory_kb_at_game_100", r.peakMemoryKbEarly},
        {"stalled", r.stalled},
        {"stall_reason", r.stallReason},
        {"ok", r.ok()},
    });
}

}  // namespace corvane::cli
