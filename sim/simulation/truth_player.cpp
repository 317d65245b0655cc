#include "sim/simulation/truth_player.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "imaging/capture.h"
#include "imaging/png.h"
#include "imaging/resources.h"
#include "model/board_state.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/frame_label.h"
#include "sim/render/practice_page.h"

namespace corvane::sim {

namespace {

constexpr std::uint64_t kStepMs = 250;
constexpr int kStepsPerGame = 4000;

// One move on the board: the current card on a lane it fits (its target first, then 1000),
// else on any lane that takes it, else the deck; a wild or a remedy goes where it is legal.
// `turn` says which card a stuck board tries next.
void playBoard(game::Site& site, int& turn) {
    const game::Game& g = *site.game();
    if (g.over() || g.recallPending() || !g.current())
        return;
    const int value = g.current()->value;
    for (int pass = 0; pass < 3; ++pass)
        for (int lane = 0; lane < game::Game::kLanes; ++lane) {
            const auto& l = g.lanes()[static_cast<std::size_t>(lane)];
            const bool fits = pass == 0   ? l.total + value <= l.target
                              : pass == 1 ? l.total + value <= 1000
                                          : true;
            if (fits && site.playOnLane(lane))
                return;
        }
    // Stuck (the deck empty, the lanes that take the card blocked): clear the markers, put the
    // card back, else try the other cards in turn.
    if (site.pressDeck() || site.pressClear() || site.pressRecall())
        return;
    turn = (turn + 1) % 4;
    if (turn == 0 || !site.swapWithUpper(turn - 1))
        site.swapWithSecond();
}

void act(game::Site& site, int& turn) {
    switch (site.screen()) {
        case game::Screen::Loading:
            break;
        case game::Screen::Start:
            site.pressNewGame();
            break;
        case game::Screen::Board:
            playBoard(site, turn);
            break;
        case game::Screen::Tally:
            site.pressNext();
            break;
        case game::Screen::Prize:
            if (!site.pickedPrize())
                site.pickPrize(static_cast<int>(site.gamesPlayed() % game::Site::kPrizeCards));
            break;
        case game::Screen::Results:
            site.pressPlayAgain();
            break;
        case game::Screen::Break:
            site.pressBreakButton();
            break;
        case game::Screen::MainMenu:
            site.pressPlay();
            break;
    }
}

}  // namespace

TruthPlayReport playFromTruth(const SimulateOptions& o) {
    TruthPlayReport report;
    SimDesktop desktop;
    imaging::ResourceStore store;
    game::GameConfig config;
    if (o.theme != ThemeChoice::Mixed)
        config.theme = o.theme == ThemeChoice::A   ? game::Theme::A
                       : o.theme == ThemeChoice::B ? game::Theme::B
                       : o.theme == ThemeChoice::C ? game::Theme::C
                                                   : game::Theme::D;
    auto page = std::make_shared<render::PracticePage>(store, config, o.seed, desktop.loop().now());
    const platform::WindowId browser = desktop.addBrowser(page, {{16, 16}, o.pageSize, 100, false, true});
    desktop.setForegroundWindow(browser);
    imaging::CaptureContext capture(desktop, desktop, store);
    const platform::Rect b = desktop.windowRect(browser);
    const platform::Rect v = desktop.pageViewRect(browser);
    const platform::Point origin{v.left - b.left, v.top - b.top};
    if (!o.framesDir.empty())
        std::filesystem::create_directories(o.framesDir);

    std::uint64_t shownVersion = ~std::uint64_t{0};
    int turn = 0;  // which card a stuck board tries next
    // On to the main menu after the last game, so the break page after it is written too.
    auto done = [&] {
        return page->site().gamesPlayed() >= o.games && page->site().screen() == game::Screen::MainMenu;
    };
    for (int step = 0; step < kStepsPerGame * o.games && !done(); ++step) {
        desktop.loop().runUntil([] { return false; }, kStepMs);
        page->advanceTo(desktop.loop().now());
        game::Site& site = page->site();
        if (site.version() != shownVersion && !o.framesDir.empty()) {
            shownVersion = site.version();
            imaging::takeWindowCapture(capture, browser);
            const render::FrameTruth truth = page->truth(origin);
            model::BoardState shown;
            shown.screenKind = truth.screenKind;
            shown.lowerCards = truth.lowerCards;
            shown.upperCards = truth.upperCards;
            shown.lanes = truth.lanes;
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06d", ++report.frames);
            const auto base = o.framesDir / name;
            imaging::writePngFile(base.string() + ".png", capture.windowCapture);
            std::ofstream(base.string() + ".json")
                << render::frameLabelJson(desktop.loop().now(), truth.code, shown, truth, "") << "\n";
        }
        act(site, turn);
    }
    report.games = page->site().gamesPlayed();
    return report;
}

}  // namespace corvane::sim
