/*
 * Builds practice pages that already show a chosen screen, theme and variant by driving a site
 * through its screens with button presses and clock advances, and by swapping in games dealt from
 * scripted decks. `scene` picks a base seed so the wanted game cycle gets the wanted theme, runs
 * earlier cycles through to the main menu, then either installs a scripted board (`boardScript`)
 * or steps on with `advanceTo`. `allScenes` lists the scenes that are built, `SceneId::name`
 * labels them, and `addNoise` perturbs a captured picture with seeded noise.
 */
#include "sim/render/scenes.h"

#include <algorithm>

#include "platform/random.h"

namespace corvane::sim::render {

using game::Card;
using game::CardType;
using game::Game;
using game::GameConfig;
using game::Screen;
using game::Theme;

namespace {

using namespace game::cards;

// Cards in drawing order; the plays that follow the deal put cards on lanes.
struct Script {
    std::vector<Card> order;
    std::vector<int> plays;
};

Script boardScript(int variant) {
    const std::vector<Card> filler{num(25), num(50), num(75), num(100), num(25), num(50)};
    Script s;
    switch (variant) {
        case 0:
            s.order = {num(75), bonus(300), wild(), lift(), hazard(2), hazard(3), hazard(4), limit(), wild()};
            break;
        case 1:
            s.order = {bonus(150), bonus(200), num(25), remedy(3), remedy(2)};
            break;
        case 2:
            s.order = {remedy(3), lift(),   num(200), bonus(150), num(200), num(200), num(100), num(75),
                       num(50),   num(200), num(200), num(200),   num(200), num(200), remedy(4)};
            s.plays = {0, 0, 0, 1, 1, 2, 2, 2, 2, 2};  // 500, 125, 1000
            break;
        case 3:
            s.order = {num(25), num(25), num(25), bonus(300), limit(), bonus(200)};
            break;
        default:
            // Every lane closed: the finished board, before the tally.
            s.order = {num(25), bonus(150), wild(), num(75)};
            for (int i = 0; i < 14; ++i) s.order.push_back(num(200));
            s.order.push_back(bonus(300));
            s.plays = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};  // 1000, 1000, 1100
            break;
    }
    // Six number cards follow every script, so the scripted cards are always drawn before any
    // filler.
    s.order.insert(s.order.end(), filler.begin(), filler.end());
    return s;
}

void advanceTo(PracticePage& page, Screen target, int variant) {
    auto& site = page.site();
    // Each pass makes one step: a press, or a clock advance. The guard stops after 100 steps, and
    // the function then returns quietly even if `target` was not reached.
    for (int guard = 0; guard < 100 && site.screen() != target; ++guard) {
        switch (site.screen()) {
            case Screen::Loading:
                page.advanceTo(site.now() + 2000);
                break;
            case Screen::Start:
                site.pressNewGame();
                break;
            case Screen::Board: {
                // A quick game: fill every lane with a run of 200s that reaches exactly 1000.
                GameConfig config;
                // A winning score of 0 is met by any score, so variant 1 reaches a won result.
                // 100000 is above the 3000 that three 1000 lanes give, so every other variant
                // loses.
                config.winningScore = variant == 1 ? 0 : 100000;  // results: 0 lost, 1 won
                std::vector<Card> order{num(25), num(25), num(25), num(25)};
                for (int i = 0; i < 15; ++i) order.push_back(num(200));
                // The deck is handed over reversed, so `order[0]` is drawn first. The fifteen
                // plays then put five 200s on each lane, and the four 25s are still undrawn.
                // Reusing the site game's seed keeps the theme the site chose.
                Game g = Game::withDeck(config, site.game()->seed(), {order.rbegin(), order.rend()});
                for (int lane = 0; lane < 3; ++lane)
                    for (int i = 0; i < 5; ++i) g.playOnLane(lane);
                site.useGame(std::move(g));
                page.advanceTo(site.now() + 1500);
                break;
            }
            case Screen::Tally:
                site.pressNext();
                break;
            case Screen::Prize:
                site.pickPrize(2);
                if (target != Screen::Prize)
                    page.advanceTo(site.now() + 1000);
                break;
            case Screen::Results:
                site.pressPlayAgain();
                break;
            case Screen::Break:
                site.pressBreakButton();
                break;
            case Screen::MainMenu:
                site.pressPlay();
                break;
        }
    }
}

}  // namespace

std::uint32_t seedWithTheme(Theme theme, std::uint32_t from) {
    // Tries each seed upward from `from`, building a default-configuration game for each one, and
    // returns the first whose theme matches.
    for (std::uint32_t s = from;; ++s)
        if (Game(GameConfig{}, s).theme() == theme)
            return s;
}

std::unique_ptr<PracticePage> scene(imaging::ResourceStore& store, Screen screen, Theme theme, int variant) {
    // Break pages alternate by cycle: cycle 0 CONTINUE, 1 BACK TO GAME, 3 CONTINUE GAME. The
    // cycle's seed is the base seed plus a multiple of a constant; pick the base so that the
    // wanted cycle has the wanted theme (themes C and D are chosen by the configuration).
    const int cycle = screen == Screen::Break ? (variant == 0 ? 0 : variant == 1 ? 1 : 3) : 0;
    GameConfig config;
    if (theme == Theme::C || theme == Theme::D)
        config.theme = theme;
    std::uint32_t base = 1;
    // For themes C and D the configuration fixes the theme, so this loop is skipped and `base`
    // stays 1. Otherwise the break leaves `base` at the first value whose cycle seed gives the
    // theme.
    for (; !config.theme; ++base) {
        const std::uint32_t cycleSeed = base + static_cast<std::uint32_t>(cycle) * 0x9E3779B9u;
        if (Game(GameConfig{}, cycleSeed).theme() == theme)
            break;
    }
    auto page = std::make_unique<PracticePage>(store, config, base, 0);
    if (screen == Screen::Loading) {
        // Loading stops at 1000 ms. Every other screen advances to 2000, which `advanceTo` also
        // uses to leave Loading.
        page->advanceTo(1000);  // half loaded
        return page;
    }
    page->advanceTo(2000);
    // Each pass finishes one game cycle and starts the next, so the page ends on the wanted
    // cycle's start.
    for (int c = 0; c < cycle; ++c) {
        advanceTo(*page, Screen::MainMenu, 0);
        page->site().pressPlay();
    }
    if (screen == Screen::Board) {
        page->site().pressNewGame();
        const Script s = boardScript(variant);
        // The scripted deck replaces the game that New Game started, and its seed is kept, so the
        // seed still decides which lane gets which event.
        Game g = Game::withDeck(config, page->site().game()->seed(), {s.order.rbegin(), s.order.rend()});
        for (int lane : s.plays) g.playOnLane(lane);
        page->site().useGame(std::move(g));
        return page;
    }
    if (screen == Screen::Prize) {
        advanceTo(*page, Screen::Prize, 0);
        if (variant == 1)
            page->site().pickPrize(2);
        return page;
    }
    advanceTo(*page, screen, variant);
    return page;
}

std::string SceneId::name() const {
    static const char* const names[] = {"loading", "start",   "board", "tally",
                                        "prize",   "results", "break", "mainmenu"};
    // The array is indexed by the `Screen` value, so its order must follow the enum's. For
    // example, Board in theme B, variant 3 gives "board_" + themeLetter + "_3".
    return std::string(names[static_cast<int>(screen)]) + "_" + game::themeLetter(theme) + "_" +
           std::to_string(variant);
}

std::vector<SceneId> allScenes() {
    std::vector<SceneId> out;
    // Fifteen scenes per theme, each for A and B only, plus one Loading scene in theme A: 31 in
    // all.
    for (Theme t : {Theme::A, Theme::B}) {
        out.push_back({Screen::Start, t, 0});
        for (int v = 0; v < kBoardVariants; ++v) out.push_back({Screen::Board, t, v});
        out.push_back({Screen::Tally, t, 0});
        out.push_back({Screen::Prize, t, 0});
        out.push_back({Screen::Prize, t, 1});
        out.push_back({Screen::Results, t, 0});
        out.push_back({Screen::Results, t, 1});
        for (int v = 0; v < 3; ++v) out.push_back({Screen::Break, t, v});
        out.push_back({Screen::MainMenu, t, 0});
    }
    out.push_back({Screen::Loading, Theme::A, 0});
    return out;
}

void addNoise(platform::Image& picture, int level, std::uint32_t seed) {
    platform::Random r;
    r.seed(seed);
    for (auto& p : picture.pixels()) {
        platform::Pixel out = 0;
        for (int shift : {0, 8, 16}) {
            // The noise is added to each of the three low channels on its own. Level 3, for
            // example, adds `next() % 7 - 3`, which lies in -3..3. Level 0 leaves the picture
            // unchanged.
            const int v = static_cast<int>((p >> shift) & 0xFF) + r.next() % (2 * level + 1) - level;
            // Only bits 0–23 are rebuilt, so the top byte of every pixel ends as zero.
            out |= static_cast<platform::Pixel>(std::clamp(v, 0, 255)) << shift;
        }
        p = out;
    }
}

}  // namespace corvane::sim::render
