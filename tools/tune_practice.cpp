// tune_practice: plays many games of the practice site with the program's own engine,
// feeding it the frames' truth instead of reading pixels, and reports how often it wins and
// which move rules and board controls it used. For tuning the deck and the winning score.
//
//   tune_practice [GAMES] [WINNING_SCORE] [SEED]

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/engine.h"
#include "imaging/resources.h"
#include "model/board.h"
#include "model/board_state.h"
#include "model/run_state.h"
#include "platform/chromium_geometry.h"
#include "program/core.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/layout.h"
#include "sim/render/practice_page.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Point;

namespace {

// The page in a normal browser window, as the frames' truth gives window coordinates.
constexpr Point kOrigin = platform::chromium::kPageOrigin;

// Shell handed to the core in place of the desktop's own: it reports every URL as opened, plays no
// sound and prints message box text to stderr, so the run never waits on a dialog.
class QuietShell final : public platform::Shell {
  public:
    bool openUrl(const std::string&) override { return true; }
    void playWavAsync(const std::string&) override {}
    void messageBox(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
    }
};

Point centre(const platform::Rect& r) {
    return model::centreOf(r);
}
// Converts window coordinates from the frame truth to page coordinates by subtracting kOrigin; a
// window point at kOrigin plus (100, 50) becomes (100, 50).
Point toPage(Point w) {
    return {w.x - kOrigin.x, w.y - kOrigin.y};
}

}  // namespace

int main(int argc, char** argv) {
    // atoi yields 0 for text that is not a number, so the loop never runs and the summary prints
    // zeros.
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    sim::game::GameConfig config;
    if (argc > 2)
        config.winningScore = std::atoi(argv[2]);
    const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1);

    imaging::ResourceStore store;
    PracticePage page(store, config, seed, 0);
    // The program's core on an empty simulated desktop: only its engine is used, in the
    // desktop's virtual time, with message boxes printed.
    sim::SimDesktop desktop;
    QuietShell shell;
    const platform::Platform bare = desktop.platform();
    // The core gets the simulated desktop's services except the shell, so its engine runs in the
    // desktop loop's virtual time.
    program::Core core({bare.windows, bare.screen, bare.input, bare.loop, shell, bare.launcher, bare.random},
                       store);
    auto& loop = desktop.loop();
    model::RunState& run = core.run();
    model::BoardState& board = core.board();
    engine::Engine& engine = core.engine();

    // A game counts once per rule however many moves that rule decided in it.
    std::map<int, int> rules;                 // rule -> games in which it decided a move
    std::array<long, 12> presses{};           // board control presses
    std::array<int, 12> gamesUsingControl{};  // games that pressed the control at least once
    long scoreSum = 0;
    int won = 0, played = 0, endedStuck = 0, endedEmpty = 0, endedClosed = 0;
    std::map<int, bool> rulesThisGame;
    std::array<bool, 12> usedThisGame{};
    std::uint64_t now = 0;
    std::uint64_t lastVersion = 0, lastChange = 0;
    // Read once from the settings at start; each loop cycle then advances virtual time by this
    // much plus any extra wait.
    const std::uint64_t step = model::stepIntervalMs(run.settings.PlaySpeed);

    while (played < games) {
        auto& site = page.site();
        const FrameTruth t = page.truth(kOrigin, kPageWidth);
        // The board model is filled straight from the truth on board screens and emptied on every
        // other screen, so the engine never decides from a stale board.
        if (t.screenKind == model::ScreenKind::Board) {
            board.lowerCards = t.lowerCards;
            board.upperCards = t.upperCards;
            board.lanes = t.lanes;
            if (!t.lowerCards.empty())
                board.cardHistory.noteCurrentCard(t.lowerCards[0]);
            if (t.code.has(10))
                board.position10Point.store({t.anchor.x + 32 + 15 - 1, t.anchor.y + 388 + 20});
            if (t.code.has(11))
                board.position11Point.store({t.anchor.x + 623 + 33, t.anchor.y + 383 + 23});
        } else {
            // A non-empty lower row means the previous cycle was a board, so the best move is
            // reset only on the step that leaves it.
            if (!board.lowerCards.empty())
                engine.resetBestMove();
            board.lowerCards.clear();
            board.upperCards.clear();
            board.lanes.clear();
            board.cardHistory.clear();
        }
        board.candidatePoints = t.candidatePoints;

        const model::ActionList actions = engine.chooseAction(t.code);
        // Only rule decisions are recorded; other decision sources are not counted.
        const engine::Decision why = engine.lastDecision();
        if (why.source == engine::DecisionSource::Rule)
            rulesThisGame[why.number] = true;
        // These regions are in window coordinates, hence toPage for actions 8 and the default
        // case, while the named buttons are already page rectangles.
        const auto regions = model::layoutRegions(t.anchor);
        std::uint64_t extra = 0;
        for (int a : actions) {
            Point p;
            if (a == model::kActionClickBestMove) {
                const Point m = run.bestMove.load();
                // A negative x means there is no best move, so this action clicks nothing.
                if (m.x < 0)
                    continue;
                // Clicking the stored position-10 point, like action 10 below, adds 1500 ms to
                // this cycle's time step.
                if (m == board.position10Point.load())
                    extra = 1500;
                p = toPage(m);
            } else {
                switch (a) {
                    case 1:
                        p = centre(kNextButton);
                        break;
                    case 2:
                        p = centre(kPlayButton);
                        break;
                    case 6:
                        p = centre(breakContinueButton(0));
                        break;
                    case 7:
                        p = centre(breakBackToGameButton(0));
                        break;
                    case 8:
                        p = toPage(centre(regions[3]));
                        break;
                    default:
                        p = toPage(centre(regions[static_cast<std::size_t>(a)]));
                        break;
                }
                // Only actions 9 to 11 are board controls; other actions are clicked but not
                // counted.
                if (a >= 9 && a <= 11) {
                    ++presses[static_cast<std::size_t>(a)];
                    usedThisGame[static_cast<std::size_t>(a)] = true;
                }
                if (a == 10)
                    extra = 1500;
            }
            // A best move that lands on a stored control point also counts as a press of that
            // control.
            if (a == model::kActionClickBestMove && t.screenKind == model::ScreenKind::Board) {
                for (int c : {10, 11}) {
                    const Point cp = c == 10 ? board.position10Point.load() : board.position11Point.load();
                    if (run.bestMove.load() == cp) {
                        ++presses[static_cast<std::size_t>(c)];
                        usedThisGame[static_cast<std::size_t>(c)] = true;
                    }
                }
            }
            page.clickPage(p, kPageWidth);
        }
        // The page, the counter and the desktop loop advance by the same amount, keeping the site
        // and the engine's virtual clock together; with a step of 250 ms, a cycle that pressed
        // control 10 advances 1750 ms.
        now += step + extra;
        page.advanceTo(now);
        loop.advance(step + extra);

        // The tally screen stays up for several cycles, so a game is counted only when the site's
        // played count has risen past ours.
        if (site.screen() == sim::game::Screen::Tally && site.gamesPlayed() > played) {
            const auto& g = *site.game();
            ++played;
            scoreSum += g.score();
            won += g.won() ? 1 : 0;
            endedStuck += g.endReason() == sim::game::EndReason::NoMoves;
            endedEmpty += g.endReason() == sim::game::EndReason::DeckEmpty;
            endedClosed += g.endReason() == sim::game::EndReason::AllLanesClosed;
            // rulesThisGame holds only true entries, so each adds 1 for a game in which that rule
            // decided.
            for (const auto& [r, used] : rulesThisGame) rules[r] += used;
            for (int c = 9; c <= 11; ++c)
                gamesUsingControl[static_cast<std::size_t>(c)] += usedThisGame[static_cast<std::size_t>(c)];
            rulesThisGame.clear();
            usedThisGame.fill(false);
        }
        // The site version changes whenever its state does; more than 600,000 ms of virtual time
        // without a change ends the run, and the summary still reports the games finished so far.
        if (site.version() != lastVersion) {
            lastVersion = site.version();
            lastChange = now;
        } else if (now - lastChange > 600'000) {
            std::fprintf(stderr, "stuck on screen %d (cycle %d), code %s\n", static_cast<int>(site.screen()),
                         site.cycle(), t.code.text().c_str());
            break;
        }
    }
    // Rates and means guard against zero games played.
    std::printf("games %d, won %d (%.1f %%), mean score %.0f, winning score %d\n", played, won,
                played ? 100.0 * won / played : 0.0, played ? static_cast<double>(scoreSum) / played : 0.0,
                config.winningScore);
    // now is in milliseconds, so dividing by 3.6e6 gives hours.
    std::printf("ended: all closed %d, deck empty %d, no moves %d; virtual time %.1f h\n", endedClosed,
                endedEmpty, endedStuck, static_cast<double>(now) / 3.6e6);
    std::printf("games using control 9 (deck) %d, 10 (recall) %d, 11 (clear) %d\n", gamesUsingControl[9],
                gamesUsingControl[10], gamesUsingControl[11]);
    std::printf("rules (games in which each decided a move):");
    // Only rules 1 to 23 are printed; count avoids inserting zero entries into the map.
    for (int r = 1; r <= 23; ++r) std::printf(" %d:%d", r, rules.count(r) ? rules[r] : 0);
    std::printf("\n");
    return 0;
}
