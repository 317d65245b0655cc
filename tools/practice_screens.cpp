// practice_screens: writes one picture of every screen of the practice site, in the themes
// the seeds pick (A and B) or in THEME, as a normal Chromium window would show it (856 x 691:
// 4-pixel border, 87 pixels of top chrome, page view 848 x 600 at (4, 87)). For looking at the
// artwork by eye.
//
//   practice_screens OUTDIR [SEED [THEME]]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "imaging/png.h"
#include "imaging/resources.h"
#include "sim/render/layout.h"
#include "sim/render/practice_page.h"

using namespace corvane;
using sim::game::Screen;

namespace {

platform::Image windowShot(const sim::render::PracticePage& page) {
    platform::Image window(856, 691, platform::colourToPixel(0xE8E4E0));
    for (int x = 0; x < 856; ++x)
        for (int y = 0; y < 40; ++y) window.setPixel(x, y, platform::colourToPixel(0xD8D2CE));
    platform::Image view(848, 600);
    page.render(view, 100);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 848; ++x) window.setPixel(x + 4, y + 87, view.pixel(x, y));
    return window;
}

// Plays the first legal lane move, else swaps or discards: enough to reach every screen.
void playSome(sim::game::Site& site, int moves) {
    for (int m = 0; m < moves && site.screen() == Screen::Board && !site.game()->over(); ++m) {
        bool done = false;
        for (int lane = 0; lane < 3 && !done; ++lane) done = site.playOnLane(lane);
        if (!done)
            done = site.swapWithSecond() && (site.playOnLane(0) || site.playOnLane(1) || site.playOnLane(2));
        if (!done && !site.pressDeck())
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: practice_screens OUTDIR [SEED [A|B|C|D]]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
    sim::game::GameConfig config;
    if (argc > 3 && !(config.theme = sim::game::themeNamed(argv[3]))) {
        std::fprintf(stderr, "practice_screens: no theme %s (A, B, C or D)\n", argv[3]);
        return 2;
    }
    imaging::ResourceStore store;
    sim::render::PracticePage page(store, config, seed, 0);
    std::uint64_t now = 0;
    auto shot = [&](const std::string& name) {
        const char theme = sim::game::themeLetter(page.site().theme());
        imaging::writePngFile(out / (name + "_" + theme + ".png"), windowShot(page));
    };
    auto wait = [&](std::uint64_t ms) {
        now += ms;
        page.advanceTo(now);
    };
    wait(1000);
    shot("loading");
    wait(1500);
    for (int cycle = 0; cycle < 4; ++cycle) {
        auto& site = page.site();
        shot("start");
        site.pressNewGame();
        shot("board");
        playSome(site, 12);
        shot("board_mid");
        playSome(site, 400);
        shot("board_end");
        wait(2000);
        shot("tally");
        site.pressNext();
        shot("prize");
        site.pickPrize(2);
        shot("prize_picked");
        wait(1100);
        shot(site.game()->won() ? "results_won" : "results_lost");
        site.pressPlayAgain();
        shot("break" + std::to_string(cycle));
        site.pressBreakButton();
        shot("mainmenu");
        site.pressPlay();
    }
    return 0;
}
