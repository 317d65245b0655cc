#include "controller/statistics.h"

#include <string>

namespace corvane::controller {

bool showsEndOfGamePanel(const model::ScreenCode& code) {
    return code.size() > model::kPosEndOfGamePanel && code.has(model::kPosEndOfGamePanel);
}

void GameStatistics::updateStatistics(const model::ScreenCode& code) {
    if (!showsEndOfGamePanel(code)) {
        // A running game counts only when it was seen in front; a window in the background
        // may show a stale picture.
        if (reader_.isGameInForeground())
            gameInProgress_ = true;
        return;
    }
    if (!gameInProgress_) {
        // The panel of a game already counted (or not counted, never having been seen in
        // front): the reader sees its win again at every read, and that must not become the
        // next game's win.
        board_.gameWonSeen = false;
        return;
    }
    gameInProgress_ = false;
    ++gamesPlayed_;
    if (board_.gameWonSeen) {
        ++gamesWon_;
        board_.gameWonSeen = false;
    }
    showCounts();
}

void GameStatistics::showCounts() {
    view_.setStatusText(kGamesLine, "Games: " + std::to_string(gamesPlayed_), true);
    view_.setStatusText(kWinsLine, "Wins: " + std::to_string(gamesWon_), true);
}

}  // namespace corvane::controller
