#pragma once
// Game: one game of the practice card game "Thousand Trails", from the deal to the final
// score. Pure rules, no time and no pictures: the site (site.h) drives it and the renderer
// draws it. One seed gives one game: the deal, the targets, where events land and where a
// recalled card goes back into the deck all come from the game's own generator.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/random.h"

namespace corvane::sim::game {

// What a card is. The reader's kind numbers: Number 0, Bonus 1, Remedy 2..4 (by hazard),
// Lift 5, Wild 6. Hazard and Limit cards are events: they never reach the player's hand.
enum class CardType { Number, Bonus, Remedy, Lift, Wild, Hazard, Limit };

struct Card {
    CardType type = CardType::Number;
    int value = 0;   // Number and Bonus cards
    int hazard = 0;  // Remedy and Hazard cards: 2, 3 or 4

    // The kind number the reader uses (0..6); events report -1.
    int kind() const;
    bool isEvent() const { return type == CardType::Hazard || type == CardType::Limit; }
    bool hasValue() const { return type == CardType::Number || type == CardType::Bonus; }
    friend bool operator==(const Card&, const Card&) = default;
};

// Shorthands for dealing cards by hand (scripted games, scenes, tests).
namespace cards {
inline Card num(int v) {
    return {CardType::Number, v, 0};
}
inline Card bonus(int v) {
    return {CardType::Bonus, v, 0};
}
inline Card remedy(int h) {
    return {CardType::Remedy, 0, h};
}
inline Card hazard(int h) {
    return {CardType::Hazard, 0, h};
}
inline Card lift() {
    return {CardType::Lift, 0, 0};
}
inline Card wild() {
    return {CardType::Wild, 0, 0};
}
inline Card limit() {
    return {CardType::Limit, 0, 0};
}
}  // namespace cards

// The renderings of the game's artwork: A and B (each seed picks one), and two that only a
// resource pack cut from their own frames reads (chosen explicitly): C, a restyling of A, and
// D, the game as another site shows it, with art, colours and digit typefaces of its own.
enum class Theme { A, B, C, D };

// "A", "B", "C", "D": the theme; std::nullopt for anything else.
std::optional<Theme> themeNamed(std::string_view name);
char themeLetter(Theme t);

// Deck composition, targets, bonuses and the winning score. Every field is tunable.
struct GameConfig {
    // The artwork of every game; by default each game's seed picks it.
    std::optional<Theme> theme;
    std::array<int, 5> numberCounts{10, 10, 8, 10, 6};  // copies of 25, 50, 75, 100, 200
    int bonus150 = 2, bonus200 = 2, bonus300 = 2;
    int remediesPerHazard = 3;  // remedy cards of each kind 2, 3, 4
    int lifts = 3;
    int wilds = 2;
    int hazardEventsPerKind = 2;  // hazard events of each kind 2, 3, 4
    int limitEvents = 3;
    int targetMin = 300, targetMax = 900;  // multiples of 25
    int recallUses = 3;
    int targetBonus = 100;    // a lane reaches exactly its target
    int thousandBonus = 300;  // a lane reaches exactly 1000
    int winningScore = 3450;

    static constexpr std::array<int, 5> kNumberValues{25, 50, 75, 100, 200};
};

struct LaneState {
    int total = 0;
    int target = 0;
    int hazard = 0;  // 0 or 2..4
    bool limited = false;
    bool closed = false;
    int bonus = 0;            // bonuses earned on this lane
    std::optional<Card> top;  // the last card with a value played here (shown on the lane)

    // The lane's part of the score: its total up to 1000, beyond that 2000 - total (never
    // below 0), plus its bonuses.
    int score() const;
};

// How the game ended.
// How the game ended. NoMoves: the deck is empty and the current card fits no lane, not
// even after the clear control (a dead end that would otherwise never end the game).
enum class EndReason { NotOver, AllLanesClosed, DeckEmpty, NoMoves };

class Game {
  public:
    static constexpr int kLanes = 3;
    static constexpr int kUpper = 3;
    static constexpr int kLimitMaxValue = 50;

    Game(const GameConfig& config, std::uint32_t seed);
    // A game dealt from a deck in the given order (the top of the deck last) instead of the
    // configured, shuffled one: scripted demonstrations and tests. Targets, event landing and
    // recall positions still come from the seed.
    static Game withDeck(const GameConfig& config, std::uint32_t seed, std::vector<Card> deck);

    // --- state
    std::uint32_t seed() const { return seed_; }
    Theme theme() const { return theme_; }
    const GameConfig& config() const { return config_; }
    // The current card; empty while a recall shuffles and after the game ends for lack of cards.
    const std::optional<Card>& current() const { return current_; }
    // The second card and the upper cards (screen order, left to right). A slot is empty only
    // when the deck could not fill it at the deal (a deck too small for the layout).
    const std::optional<Card>& second() const { return second_; }
    const std::array<std::optional<Card>, kUpper>& upper() const { return upper_; }
    const std::array<LaneState, kLanes>& lanes() const { return lanes_; }
    int deckSize() const { return static_cast<int>(deck_.size()); }
    const std::vector<Card>& deck() const { return deck_; }  // top of the deck is back()
    int recallsLeft() const { return recallsLeft_; }
    bool clearUsed() const { return clearUsed_; }
    bool recallPending() const { return recallPending_; }
    bool over() const { return end_ != EndReason::NotOver; }
    EndReason endReason() const { return end_; }
    int score() const;
    bool won() const { return score() >= config_.winningScore; }
    int eventsDiscarded() const { return eventsDiscarded_; }

    // Whether `card` may be played on `lane`.
    static bool isLegal(const Card& card, const LaneState& lane);

    // --- the player's moves; each returns whether it changed anything (an illegal or
    // impossible move changes nothing).
    bool playOnLane(int lane);
    bool swapWithSecond();
    bool swapWithUpper(int index);  // screen order, 0 = leftmost
    bool discard();                 // the deck control
    // The recall control: the current card goes back into the deck at a random place; the
    // replacement is drawn by finishRecall() once the shuffle is over.
    bool recall();
    void finishRecall();
    bool clearLanes();  // the clear control: every hazard and limit goes

    bool deckControlShown() const { return !over() && !deck_.empty(); }
    bool recallControlShown() const { return !over() && recallsLeft_ > 0; }
    bool clearControlShown() const { return !over() && !clearUsed_; }

  private:
    Game(const GameConfig& config, std::uint32_t seed, std::vector<Card> deck, bool shuffle);
    void deal();
    int draw(int bound);             // uniform in [0, bound)
    std::optional<Card> drawCard();  // next card for the hand; events land on the way
    void landEvent(const Card& event);
    void drawCurrent();  // refills the current card or ends the game
    void checkAllClosed();
    void checkStuck();

    GameConfig config_;
    std::uint32_t seed_;
    Theme theme_;
    platform::Random rng_;
    std::vector<Card> deck_;
    std::optional<Card> current_;
    std::optional<Card> second_;
    std::array<std::optional<Card>, kUpper> upper_{};
    std::array<LaneState, kLanes> lanes_{};
    int recallsLeft_ = 0;
    bool clearUsed_ = false;
    bool recallPending_ = false;
    EndReason end_ = EndReason::NotOver;
    int eventsDiscarded_ = 0;
};

}  // namespace corvane::sim::game
