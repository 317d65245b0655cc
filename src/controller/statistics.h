#pragma once
// Game statistics: games played and won since start, counted from the end-of-game panel.

#include <cstdint>

#include "controller/view.h"
#include "model/board_state.h"
#include "model/contracts.h"

namespace corvane::controller {

// Status lines the counts are written to.
inline constexpr int kGamesLine = 2;
inline constexpr int kWinsLine = 4;

// Whether the code shows the end-of-game panel. A code too short to hold that position (the
// reader promises fourteen) counts as no panel instead of throwing inside a timer handler.
bool showsEndOfGamePanel(const model::ScreenCode& code);

class GameStatistics {
  public:
    // Reads and clears `board.gameWonSeen`; asks `reader` whether the game is in front.
    GameStatistics(model::BoardState& board, const model::GameReader& reader, ControllerView& view)
        : board_(board), reader_(reader), view_(view) {}

    // Called with every fresh code. A game is counted once when the end-of-game panel shows
    // after the game was seen running in the foreground (the program starts as if it had
    // been), a win when the reader saw the game won before. Rewrites both count lines
    // when a panel is counted.
    void updateStatistics(const model::ScreenCode& code);
    // Writes "Games: %d" and "Wins: %d" with the current counts.
    void showCounts();

    std::int32_t gamesPlayed() const { return gamesPlayed_; }
    std::int32_t gamesWon() const { return gamesWon_; }
    bool gameInProgress() const { return gameInProgress_; }

  private:
    model::BoardState& board_;
    const model::GameReader& reader_;
    ControllerView& view_;
    std::int32_t gamesPlayed_ = 0;
    std::int32_t gamesWon_ = 0;
    bool gameInProgress_ = true;
};

}  // namespace corvane::controller
