/*
 * Implements the rules of one card game. The configured deck is built and, for a seeded game,
 * shuffled with the game's own generator; deal then sets lane targets and fills the upper slots,
 * the second card and the current card. Every card reaches the hand through drawCard, which lands
 * any events it meets on random lanes. Each move checks its preconditions, changes a lane or the
 * hand, then refills the current card, and drawCurrent and checkStuck set the end reason.
 */
#include "sim/game/game.h"

#include <algorithm>
#include <utility>

namespace corvane::sim::game {

// Remedies report their hazard, so a configured deck gives 2, 3 or 4 for them.
int Card::kind() const {
    switch (type) {
        case CardType::Number:
            return 0;
        case CardType::Bonus:
            return 1;
        case CardType::Remedy:
            return hazard;
        case CardType::Lift:
            return 5;
        case CardType::Wild:
            return 6;
        case CardType::Hazard:
        case CardType::Limit:
            return -1;
    }
    return -1;
}

int LaneState::score() const {
    // Worked: a total of 1100 gives 900, 2100 gives max(0, -100) = 0, and exactly 1000 keeps 1000.
    const int base = total <= 1000 ? total : std::max(0, 2000 - total);
    return base + bonus;
}

namespace {

// Theme B for about half the seeds; a multiplicative hash so that neighbouring seeds differ.
Theme themeOf(std::uint32_t seed) {
    // The top bit of the 32-bit product decides, and it depends on every bit of the seed.
    return ((seed * 2654435761u) >> 31) != 0 ? Theme::B : Theme::A;
}

}  // namespace

std::optional<Theme> themeNamed(std::string_view name) {
    // Only a one-character name can match, compared through themeLetter so the two stay in step.
    for (Theme t : {Theme::A, Theme::B, Theme::C, Theme::D})
        if (name.size() == 1 && name[0] == themeLetter(t))
            return t;
    return std::nullopt;
}

char themeLetter(Theme t) {
    return static_cast<char>('A' + static_cast<int>(t));
}

namespace {

// For a given config the order is fixed, so only the seeded shuffle decides the deal. The default
// counts give 44 numbers, 6 bonuses, 9 remedies, 6 hazard events, 3 lifts, 2 wilds and 3 limit
// events: 73 cards.
std::vector<Card> configuredDeck(const GameConfig& config) {
    std::vector<Card> deck;
    auto add = [&deck](int copies, Card c) {
        for (int i = 0; i < copies; ++i) deck.push_back(c);
    };
    for (std::size_t i = 0; i < config.numberCounts.size(); ++i)
        add(config.numberCounts[i], {CardType::Number, GameConfig::kNumberValues[i], 0});
    add(config.bonus150, {CardType::Bonus, 150, 0});
    add(config.bonus200, {CardType::Bonus, 200, 0});
    add(config.bonus300, {CardType::Bonus, 300, 0});
    for (int h = 2; h <= 4; ++h) {
        add(config.remediesPerHazard, {CardType::Remedy, 0, h});
        add(config.hazardEventsPerKind, {CardType::Hazard, 0, h});
    }
    add(config.lifts, {CardType::Lift, 0, 0});
    add(config.wilds, {CardType::Wild, 0, 0});
    add(config.limitEvents, {CardType::Limit, 0, 0});
    return deck;
}

}  // namespace

// Shuffle on; withDeck passes false so a scripted deck keeps its order.
Game::Game(const GameConfig& config, std::uint32_t seed) : Game(config, seed, configuredDeck(config), true) {}

Game Game::withDeck(const GameConfig& config, std::uint32_t seed, std::vector<Card> deck) {
    return Game(config, seed, std::move(deck), false);
}

Game::Game(const GameConfig& config, std::uint32_t seed, std::vector<Card> deck, bool shuffle)
    : config_(config),
      seed_(seed),
      theme_(config.theme.value_or(themeOf(seed))),
      deck_(std::move(deck)),
      recallsLeft_(config.recallUses) {
    // Seeding before the shuffle and the deal makes one seed fix every draw. The shuffle takes its
    // draws first and the targets follow.
    rng_.seed(seed);
    // Fisher-Yates; the top of the deck is the back of the vector.
    if (shuffle)
        for (int i = static_cast<int>(deck_.size()) - 1; i > 0; --i)
            std::swap(deck_[static_cast<std::size_t>(i)], deck_[static_cast<std::size_t>(draw(i + 1))]);
    deal();
}

void Game::deal() {
    // Worked: with 300 and 900, steps is 24 and draw(25) gives 0..24, so targets run 300..900 by
    // 25. If targetMax is below targetMin, steps is 0 and every target is targetMin.
    const int steps = std::max(0, (config_.targetMax - config_.targetMin) / 25);
    for (auto& lane : lanes_) lane.target = config_.targetMin + 25 * draw(steps + 1);

    // Targets come first, so events met while filling the hand land on lanes that already have
    // them. A deck too small may leave slots or the current card empty.
    for (auto& slot : upper_) slot = drawCard();
    second_ = drawCard();
    drawCurrent();
}

int Game::draw(int bound) {
    // Returns without touching the generator, so a one-choice draw leaves every later draw
    // unchanged.
    if (bound <= 1)
        return 0;
    const auto wide = static_cast<std::uint32_t>(rng_.next()) << 15 | static_cast<std::uint32_t>(rng_.next());
    return static_cast<int>(wide % static_cast<std::uint32_t>(bound));
}

std::optional<Card> Game::drawCard() {
    // Several events in a row each land before the next card is taken; an empty deck gives no
    // card.
    while (!deck_.empty()) {
        Card c = deck_.back();
        deck_.pop_back();
        if (!c.isEvent())
            return c;
        landEvent(c);
    }
    return std::nullopt;
}

void Game::landEvent(const Card& event) {
    std::vector<int> open;
    for (int i = 0; i < kLanes; ++i) {
        const LaneState& l = lanes_[static_cast<std::size_t>(i)];
        if (l.closed)
            continue;
        // A hazard needs a lane without one and a limit a lane not yet limited; closed lanes take
        // neither.
        if (event.type == CardType::Hazard ? l.hazard == 0 : !l.limited)
            open.push_back(i);
    }
    if (open.empty()) {
        // With no lane open to the event, it is only counted and no draw is taken.
        ++eventsDiscarded_;
        return;
    }
    LaneState& l =
        lanes_[static_cast<std::size_t>(open[static_cast<std::size_t>(draw(static_cast<int>(open.size())))])];
    if (event.type == CardType::Hazard)
        l.hazard = event.hazard;
    else
        l.limited = true;
}

void Game::drawCurrent() {
    current_ = drawCard();
    // An end reason already set is never overwritten by DeckEmpty.
    if (!current_ && end_ == EndReason::NotOver)
        end_ = EndReason::DeckEmpty;
    checkStuck();
}

void Game::checkStuck() {
    // Only an empty deck can leave the hand stuck, since otherwise the deck control can still
    // discard the current card.
    if (over() || recallPending_ || !deck_.empty())
        return;
    auto playable = [this](const std::optional<Card>& card) {
        if (!card)
            return false;
        for (const auto& lane : lanes_) {
            if (isLegal(*card, lane))
                return true;
            // The clear control, while unused, would open a blocked lane to values.
            if (!clearUsed_ && card->hasValue() && !lane.closed && (lane.hazard != 0 || lane.limited))
                return true;
        }
        return false;
    };
    // Only the current card counts: with the deck gone, a current card that fits nowhere is a
    // dead end, even if a swap could still bring a playable card down.
    if (!current_ || playable(current_))
        return;
    end_ = EndReason::NoMoves;
}

void Game::checkAllClosed() {
    // Emptying current_ leaves playOnLane and the swaps nothing to act on.
    if (std::all_of(lanes_.begin(), lanes_.end(), [](const LaneState& l) { return l.closed; })) {
        end_ = EndReason::AllLanesClosed;
        // The hand is put away: nothing more can be played.
        current_.reset();
    }
}

bool Game::isLegal(const Card& card, const LaneState& lane) {
    // A closed lane takes no more values; its marker can still be lifted (a lane may close
    // under a limit), as the engine expects.
    switch (card.type) {
        case CardType::Number:
        case CardType::Bonus:
            // Worked: a limited lane takes 25 or 50 but not 75 or any bonus card, and a lane with
            // a hazard takes no value.
            return !lane.closed && lane.hazard == 0 && (!lane.limited || card.value <= kLimitMaxValue);
        case CardType::Remedy:
            // A hazard-free lane (0) never matches a remedy.
            return lane.hazard == card.hazard;
        case CardType::Lift:
            return lane.limited;
        case CardType::Wild:
            return lane.hazard != 0 || lane.limited;
        case CardType::Hazard:
        case CardType::Limit:
            return false;
    }
    return false;
}

bool Game::playOnLane(int index) {
    if (over() || recallPending_ || !current_ || index < 0 || index >= kLanes)
        return false;
    LaneState& lane = lanes_[static_cast<std::size_t>(index)];
    const Card card = *current_;
    if (!isLegal(card, lane))
        return false;
    switch (card.type) {
        case CardType::Number:
        case CardType::Bonus:
            // Worked: 950 plus 75 gives 1025, so the lane closes without the thousand bonus and
            // scores 975.
            lane.total += card.value;
            lane.top = card;
            if (lane.total == lane.target)
                lane.bonus += config_.targetBonus;
            if (lane.total == 1000)
                lane.bonus += config_.thousandBonus;
            if (lane.total >= 1000)
                lane.closed = true;
            break;
        case CardType::Remedy:
            lane.hazard = 0;
            break;
        case CardType::Lift:
            lane.limited = false;
            break;
        case CardType::Wild:
            lane.hazard = 0;
            lane.limited = false;
            break;
        default:
            return false;
    }
    // checkAllClosed runs before the refill so a game this card closes ends as AllLanesClosed and
    // draws nothing more.
    current_.reset();
    checkAllClosed();
    if (!over())
        drawCurrent();
    return true;
}

bool Game::swapWithSecond() {
    if (over() || recallPending_ || !current_ || !second_)
        return false;
    // Only the two cards trade places: no draw, and the deck and end state stay as they are.
    std::swap(*current_, *second_);
    return true;
}

bool Game::swapWithUpper(int index) {
    if (over() || recallPending_ || !current_ || index < 0 || index >= kUpper)
        return false;
    auto& slot = upper_[static_cast<std::size_t>(index)];
    if (!slot)
        return false;
    std::swap(*current_, *slot);
    return true;
}

bool Game::discard() {
    if (!deckControlShown() || recallPending_ || !current_)
        return false;
    current_.reset();
    drawCurrent();
    return true;
}

bool Game::recall() {
    if (!recallControlShown() || recallPending_ || !current_)
        return false;
    // at lies in [0, deck size], and the back is the top. Worked: with 4 cards, draw(5) may give
    // 4, putting the card where it is drawn next.
    const int at = draw(static_cast<int>(deck_.size()) + 1);
    deck_.insert(deck_.begin() + at, *current_);
    current_.reset();
    --recallsLeft_;
    // current_ stays empty until finishRecall, and every move refuses meanwhile.
    recallPending_ = true;
    return true;
}

void Game::finishRecall() {
    if (!recallPending_)
        return;
    recallPending_ = false;
    drawCurrent();
}

bool Game::clearLanes() {
    // Needs no current card and clears closed lanes too; the clear is spent even if nothing was
    // blocked, and the stuck check runs again.
    if (!clearControlShown() || recallPending_)
        return false;
    for (auto& lane : lanes_) {
        lane.hazard = 0;
        lane.limited = false;
    }
    clearUsed_ = true;
    checkStuck();
    return true;
}

int Game::score() const {
    int s = 0;
    for (const auto& lane : lanes_) s += lane.score();
    return s;
}

}  // namespace corvane::sim::game
