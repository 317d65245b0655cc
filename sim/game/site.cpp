/*
 * Runs the site through its screens: loading, start, board, tally, prize, results, break, main
 * menu, then the start of the next cycle with a new seed. Timed changes use one pending slot:
 * schedule records an event and its due time, advanceTo fires whatever is due, and a fired event
 * may schedule the next. Presses check the screen, forward board moves to Game and schedule the
 * board end once it is over. Every visible change bumps version_.
 */
#include "sim/game/site.h"

#include <algorithm>

namespace corvane::sim::game {

Site::Site(const GameConfig& config, std::uint32_t baseSeed, std::uint64_t nowMs, SiteTimings timings)
    : config_(config), baseSeed_(baseSeed), timings_(timings), now_(nowMs), openedAt_(nowMs) {
    schedule(Pending::Loading, timings_.loadingMs);
}

// The arithmetic wraps at 2^32; cycle 0 plays baseSeed itself.
std::uint32_t Site::seedOfCycle(int cycle) const {
    return baseSeed_ + static_cast<std::uint32_t>(cycle) * 0x9E3779B9u;
}

// A new schedule replaces any pending one. Inside fire, now_ is the due time, so a chained event
// counts from it.
void Site::schedule(Pending what, std::uint64_t delayMs) {
    pending_ = what;
    pendingAt_ = now_ + delayMs;
}

void Site::advanceTo(std::uint64_t nowMs) {
    if (nowMs <= now_)
        return;
    // Worked: a shuffle due at 1000 that ends the game schedules the board end for 2500, and
    // advanceTo(3000) fires both.
    while (pending_ != Pending::None && pendingAt_ <= nowMs) {
        now_ = std::max(now_, pendingAt_);
        fire();
    }
    now_ = nowMs;
    if (screen_ == Screen::Loading)
        changed();  // the progress bar moves
}

void Site::fire() {
    const Pending what = pending_;
    // Cleared before the switch so an event scheduled by the fire survives it.
    pending_ = Pending::None;
    switch (what) {
        case Pending::None:
            return;
        case Pending::Loading:
            beginCycle();
            break;
        case Pending::Shuffle:
            if (game_)
                game_->finishRecall();
            if (game_ && game_->over())
                schedule(Pending::BoardEnd, timings_.boardEndMs);
            break;
        case Pending::BoardEnd:
            ++gamesPlayed_;
            if (game_ && game_->won())
                ++gamesWon_;
            if (game_)
                bestScore_ = std::max(bestScore_, game_->score());
            screen_ = Screen::Tally;
            break;
        case Pending::PrizeReveal:
            screen_ = Screen::Results;
            break;
    }
    changed();
}

void Site::beginCycle() {
    game_.emplace(config_, seedOfCycle(cycle_));
    pickedPrize_.reset();
    screen_ = Screen::Start;
}

BreakButton Site::breakButton() const {
    // Worked: cycle 0 shows Continue, 1 BackToGame, 3 ContinueGame, 5 BackToGame again.
    if (cycle_ % 2 == 0)
        return BreakButton::Continue;
    return (cycle_ / 2) % 2 == 0 ? BreakButton::BackToGame : BreakButton::ContinueGame;
}

int Site::prizeCoins(int card) const {
    const std::uint32_t h =
        (seedOfCycle(cycle_) ^ (static_cast<std::uint32_t>(card) * 0x85EBCA6Bu)) * 0xC2B2AE35u;
    // The top four bits give 0..15 and the modulo 0..9. Worked: 13 gives 10 * (1 + 3) = 40 coins.
    return 10 * static_cast<int>(1 + (h >> 28) % 10);
}

double Site::loadingProgress() const {
    // The zero check keeps a loading time of 0 from dividing; 500 ms into 2000 gives 0.25.
    if (screen_ != Screen::Loading || timings_.loadingMs == 0)
        return 1.0;
    return std::min(1.0, static_cast<double>(now_ - openedAt_) / static_cast<double>(timings_.loadingMs));
}

void Site::useGame(Game g) {
    game_.emplace(std::move(g));
    if (screen_ == Screen::Board && game_->over())
        schedule(Pending::BoardEnd, timings_.boardEndMs);
    changed();
}

bool Site::pressNewGame() {
    if (screen_ != Screen::Start)
        return false;
    screen_ = Screen::Board;
    changed();
    return true;
}

bool Site::boardInput() const {
    // While a recall is pending, every board press is refused until the Shuffle fires.
    return screen_ == Screen::Board && game_ && !game_->over() && !game_->recallPending();
}

bool Site::afterMove(bool changedState) {
    if (!changedState)
        return false;
    // Refused moves bump no version and schedule nothing.
    if (game_->over())
        schedule(Pending::BoardEnd, timings_.boardEndMs);
    changed();
    return true;
}

bool Site::playOnLane(int lane) {
    return boardInput() && afterMove(game_->playOnLane(lane));
}
bool Site::swapWithSecond() {
    return boardInput() && afterMove(game_->swapWithSecond());
}
bool Site::swapWithUpper(int index) {
    return boardInput() && afterMove(game_->swapWithUpper(index));
}
bool Site::pressDeck() {
    return boardInput() && afterMove(game_->discard());
}
bool Site::pressClear() {
    return boardInput() && afterMove(game_->clearLanes());
}

bool Site::pressRecall() {
    // A recall schedules the Shuffle, which draws the replacement card.
    if (!boardInput() || !game_->recall())
        return false;
    schedule(Pending::Shuffle, timings_.recallShuffleMs);
    changed();
    return true;
}

bool Site::pressNext() {
    if (screen_ != Screen::Tally)
        return false;
    screen_ = Screen::Prize;
    changed();
    return true;
}

bool Site::pickPrize(int card) {
    // pickedPrize_ allows one pick per cycle, until beginCycle clears it.
    if (screen_ != Screen::Prize || pickedPrize_ || card < 0 || card >= kPrizeCards)
        return false;
    pickedPrize_ = card;
    schedule(Pending::PrizeReveal, timings_.prizeRevealMs);
    changed();
    return true;
}

bool Site::pressPlayAgain() {
    if (screen_ != Screen::Results)
        return false;
    screen_ = Screen::Break;
    changed();
    return true;
}

bool Site::pressBreakButton() {
    if (screen_ != Screen::Break)
        return false;
    screen_ = Screen::MainMenu;
    changed();
    return true;
}

bool Site::pressPlay() {
    if (screen_ != Screen::MainMenu)
        return false;
    // The cycle counts up before the new game so the seed and break button follow it.
    ++cycle_;
    beginCycle();
    changed();
    return true;
}

}  // namespace corvane::sim::game
