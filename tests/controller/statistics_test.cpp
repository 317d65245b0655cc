#include "controller/statistics.h"

#include <gtest/gtest.h>

#include "testing/controller_doubles.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// One update: what the screen shows, whether the game window is in front, and whether the
// reader saw the game won.
struct Seen {
    // Only 'p' selects the panel code; any other character feeds the running code.
    char screen;  // 'r' running, 'p' end-of-game panel
    bool foreground = true;
    bool won = false;
};

struct Outcome {
    int games, wins, countWrites;
};

Outcome play(const std::vector<Seen>& seq) {
    sim::VirtualEventLoop loop;
    ScriptedReader reader(loop);
    model::BoardState board;
    FakeView view;
    controller::GameStatistics stats(board, reader, view);
    for (const Seen& s : seq) {
        reader.inForeground = s.foreground;
        if (s.won)
            board.gameWonSeen = true;
        stats.updateStatistics(s.screen == 'p' ? panelCode() : runningCode());
    }
    if (stats.gamesPlayed() > 0) {
        EXPECT_EQ(view.lines[2], "Games: " + std::to_string(stats.gamesPlayed()));
        EXPECT_EQ(view.lines[4], "Wins: " + std::to_string(stats.gamesWon()));
    }
    // In every case below each counted game adds two writes (games line and wins line), so
    // countWrites is twice games.
    return {stats.gamesPlayed(), stats.gamesWon(), static_cast<int>(view.writes.size())};
}

}  // namespace

// In "a won panel not counted", the win seen at the uncounted second panel does not carry over to
// the later counted one, so the result is 2 games and 0 wins.
TEST(GameStatistics, CountsGamesAndWinsFromTheEndOfGamePanel) {
    struct Case {
        const char* name;
        std::vector<Seen> seq;
        Outcome want;
    };
    const Case cases[] = {
        {"panel up for many ticks counts once", {{'r'}, {'p'}, {'p'}, {'p'}, {'p'}}, {1, 0, 2}},
        {"starting on the panel counts it", {{'p'}}, {1, 0, 2}},
        {"a win, then a lost game", {{'r'}, {'r', true, true}, {'p'}, {'r'}, {'p'}}, {2, 1, 4}},
        // The reader sees the win at every read of the won panel.
        {"a won panel up for many ticks, then a lost game",
         {{'r'}, {'p', true, true}, {'p', true, true}, {'p', true, true}, {'r'}, {'p'}},
         {2, 1, 4}},
        {"a won panel not counted, then a lost game",
         {{'p'}, {'r', false}, {'p', false, true}, {'r'}, {'p'}},
         {2, 0, 4}},
        {"never in front between panels", {{'p'}, {'r', false}, {'r', false}, {'p'}}, {1, 0, 2}},
        {"in front once is enough",
         {{'p'}, {'r', false}, {'r', true}, {'r', false}, {'p', false}},
         {2, 0, 4}},
        {"no panel, nothing written", {{'r'}, {'r'}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = play(c.seq);
        EXPECT_EQ(got.games, c.want.games);
        EXPECT_EQ(got.wins, c.want.wins);
        EXPECT_EQ(got.countWrites, c.want.countWrites);
    }
}

// Counting the win clears the flag, so one won game cannot be counted again at the next panel.
TEST(GameStatistics, AWinSeenIsClearedWhenCounted) {
    sim::VirtualEventLoop loop;
    ScriptedReader reader(loop);
    model::BoardState board;
    FakeView view;
    controller::GameStatistics stats(board, reader, view);
    board.gameWonSeen = true;
    stats.updateStatistics(panelCode());
    EXPECT_FALSE(board.gameWonSeen);
    EXPECT_EQ(view.lines[4], "Wins: 1");
}

TEST(GameStatistics, AShortCodeCountsAsNoPanel) {
    // An empty code and an eight-character code both count as no panel.
    EXPECT_FALSE(controller::showsEndOfGamePanel(model::ScreenCode()));
    EXPECT_FALSE(controller::showsEndOfGamePanel(model::ScreenCode("XXXXXXXX")));
    EXPECT_TRUE(controller::showsEndOfGamePanel(panelCode()));
}
