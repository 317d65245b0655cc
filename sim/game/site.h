#pragma once
// Site: the practice game's web site in virtual time: the loading page, the game's own
// screens and the site's break page, in the cycle a player goes through, with one game per
// cycle. Pure state and timing; the page (sim/render) maps clicks onto these operations.

#include <cstdint>
#include <optional>
#include <utility>

#include "sim/game/game.h"

namespace corvane::sim::game {

enum class Screen { Loading, Start, Board, Tally, Prize, Results, Break, MainMenu };

// The button the break page shows on a cycle.
enum class BreakButton { Continue, BackToGame, ContinueGame };

struct SiteTimings {
    std::uint64_t loadingMs = 2000;  // the loading page, then the start screen
    std::uint64_t recallShuffleMs = 1200;
    std::uint64_t boardEndMs = 1500;     // the finished board stays this long before the tally
    std::uint64_t prizeRevealMs = 1000;  // a picked prize is shown this long before the results
};

class Site {
  public:
    static constexpr int kPrizeCards = 5;

    // `nowMs` is the virtual time at which the browser opened the site.
    Site(const GameConfig& config, std::uint32_t baseSeed, std::uint64_t nowMs, SiteTimings timings = {});

    // Lets timed changes happen up to `nowMs` (loading, shuffle, end of board, prize reveal).
    void advanceTo(std::uint64_t nowMs);
    std::uint64_t now() const { return now_; }
    // Changes whenever anything visible changes.
    std::uint64_t version() const { return version_; }

    Screen screen() const { return screen_; }
    // The game of the current cycle (from the start screen on); the loading page shows none.
    const std::optional<Game>& game() const { return game_; }
    // The site's pages follow the game's theme; before the first game, the themes that restyle
    // the whole site (C, D) already show.
    Theme theme() const {
        return game_                                                    ? game_->theme()
               : config_.theme == Theme::C || config_.theme == Theme::D ? *config_.theme
                                                                        : Theme::A;
    }
    int cycle() const { return cycle_; }  // 0 for the first game
    std::uint32_t seedOfCycle(int cycle) const;
    BreakButton breakButton() const;
    std::optional<int> pickedPrize() const { return pickedPrize_; }
    int prizeCoins(int card) const;  // what a prize card hides
    double loadingProgress() const;  // 0..1 on the loading page
    int gamesPlayed() const { return gamesPlayed_; }
    int gamesWon() const { return gamesWon_; }
    int bestScore() const { return bestScore_; }
    // The board is finished and waits for the tally.
    bool boardEnding() const { return screen_ == Screen::Board && game_ && game_->over(); }

    // Replaces the current cycle's game (scripted demonstrations and tests). A finished game
    // on the board goes on to the tally as a finished move would.
    void useGame(Game g);

    // --- what the player can press; each returns whether it did something.
    bool pressNewGame();        // start screen
    bool playOnLane(int lane);  // board
    bool swapWithSecond();
    bool swapWithUpper(int index);  // screen order, 0 = leftmost
    bool pressDeck();
    bool pressRecall();
    bool pressClear();
    bool pressNext();          // tally
    bool pickPrize(int card);  // prize pick, 0..4 left to right
    bool pressPlayAgain();     // results
    bool pressBreakButton();   // break page
    bool pressPlay();          // main menu

  private:
    enum class Pending { None, Loading, Shuffle, BoardEnd, PrizeReveal };

    void schedule(Pending what, std::uint64_t delayMs);
    void fire();
    void changed() { ++version_; }
    bool boardInput() const;
    bool afterMove(bool changedState);
    void beginCycle();

    GameConfig config_;
    std::uint32_t baseSeed_;
    SiteTimings timings_;
    std::uint64_t now_;
    std::uint64_t openedAt_;
    std::uint64_t version_ = 1;
    Screen screen_ = Screen::Loading;
    std::optional<Game> game_;
    int cycle_ = 0;
    std::optional<int> pickedPrize_;
    Pending pending_ = Pending::None;
    std::uint64_t pendingAt_ = 0;
    int gamesPlayed_ = 0;
    int gamesWon_ = 0;
    int bestScore_ = 0;
};

}  // namespace corvane::sim::game
