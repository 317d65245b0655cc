// Speed of the screen reader on the practice site shown in a simulated browser window of
// 856 x 691 pixels. The window is captured once before the loop and every iteration works on
// that capture, so the figures are the reader's own and not the desktop's.
//
// - Board read: one readScreen on a Board frame with the game already located, so the pass
//   re-checks the 51 x 51 square around the last anchor match (phase 7) and then runs every
//   Board detector, the five cards, the three lanes, the eight numbers and the snapshots.
// - First-pass location: a new locator's first pass (phase 1) over the window's top-left
//   quarter with the page marker and the anchor templates in order; on a theme-B board all
//   four anchors are searched (the last one matches), on the break page all four miss.
//
// - Board read with a pack: the same read with the program's templates and fonts loaded from
//   a resource pack folder (the built-in ones written out as files), which must cost what
//   the built-in pack costs.
//
// Each benchmark first checks that the read equals the frame's truth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "discovery/game_locator.h"
#include "imaging/capture.h"
#include "imaging/embedded.h"
#include "imaging/resources.h"
#include "reading/game_screen.h"
#include "reading/glyph_font_text.h"
#include "reading/resource_pack.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/scenes.h"

namespace {

using namespace corvane;
using sim::game::Screen;
using sim::game::Theme;

bool sameCards(const std::vector<model::mainType>& a, const std::vector<model::mainType>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const model::mainType& x, const model::mainType& y) {
                          return x.x == y.x && x.y == y.y && x.value == y.value && x.kind == y.kind;
                      });
}

// The built-in templates and fonts written out as a resource pack in a fresh folder.
class BuiltInPackFolder {
  public:
    BuiltInPackFolder() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvane-bench-pack-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(folder_);
        for (const auto& f : imaging::embeddedFiles()) {
            if (!f.path.starts_with("templates/"))
                continue;
            const auto file = folder_ / f.path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(f.bytes.data()),
                       static_cast<std::streamsize>(f.bytes.size()));
        }
        std::filesystem::create_directories(folder_ / "fonts");
        for (std::int32_t id : reading::kPackFontIds)
            if (const auto section = reading::findFontSection(reading::glyphTable(), id))
                std::ofstream(reading::packFontFile(folder_, id)) << reading::fontSectionText(*section);
    }
    ~BuiltInPackFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::filesystem::path& path() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// The program's reader in front of one scene of the practice site; with `pack`, the program
// reads with that resource pack (the site keeps its own pictures).
struct Scene {
    Scene(Screen screen, Theme theme, int variant, const std::filesystem::path& pack = {}) {
        if (!pack.empty())
            packErrors = reading::loadPack(resources, pack);
        std::shared_ptr<sim::render::PracticePage> shown =
            sim::render::scene(siteResources, screen, theme, variant);
        page = shown;
        browser = desktop.addBrowser(shown, {.position = {16, 16}});
        imaging::takeWindowCapture(capture, browser);
    }

    sim::render::FrameTruth truth() const {
        const platform::Rect b = desktop.windowRect(browser);
        const platform::Rect v = desktop.pageViewRect(browser);
        return page->truth({v.left - b.left, v.top - b.top});
    }

    bool readEqualsTruth(const model::ScreenCode& code) const {
        const auto t = truth();
        return board.screenKind == t.screenKind && code == t.code &&
               sameCards(board.lowerCards, t.lowerCards) && sameCards(board.upperCards, t.upperCards) &&
               board.lanes == t.lanes;
    }

    sim::SimDesktop desktop;
    platform::Platform platform = desktop.platform();
    imaging::ResourceStore siteResources;
    imaging::ResourceStore resources;
    std::vector<std::string> packErrors;
    imaging::CaptureContext capture{desktop, desktop, resources};
    model::RunState run;
    model::BoardState board;
    std::shared_ptr<sim::render::PracticePage> page;
    platform::WindowId browser = 0;
};

void boardRead(benchmark::State& state, Theme theme, int variant, const std::filesystem::path& pack = {}) {
    Scene s(Screen::Board, theme, variant, pack);
    reading::GameScreen screen(s.platform, s.run, s.board, s.capture);
    screen.readCurrentCapture();  // the first pass locates the game
    const model::ScreenCode code = screen.readCurrentCapture();
    if (!s.packErrors.empty() || (!pack.empty() && s.resources.glyphTable().empty()))
        state.SkipWithError("the pack must load");
    else if (screen.locator().searchPhase() != 7 || s.board.screenKind != model::ScreenKind::Board)
        state.SkipWithError("the second pass must re-check the located Board");
    else if (!s.readEqualsTruth(code))
        state.SkipWithError("the read differs from the frame's truth");
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.readCurrentCapture());
        benchmark::DoNotOptimize(s.board.lanes.data());
    }
}

void BM_BoardRead_ThemeA(benchmark::State& s) {
    boardRead(s, Theme::A, 0);
}
void BM_BoardRead_ThemeB(benchmark::State& s) {
    boardRead(s, Theme::B, 2);
}
void BM_BoardRead_ThemeA_PackFolder(benchmark::State& s) {
    const BuiltInPackFolder pack;
    boardRead(s, Theme::A, 0, pack.path());
}

void firstPass(benchmark::State& state, Screen screen, Theme theme, int variant, model::ScreenKind expected) {
    Scene s(screen, theme, variant);
    {
        discovery::GameLocator locator(s.platform, s.run, s.board, s.capture);
        const bool located = locator.locateInCurrentCapture();
        if (locator.searchPhase() != 1 || located != (expected != model::ScreenKind::None) ||
            (located && s.board.screenKind != expected) || (located && locator.anchor() != s.truth().anchor))
            state.SkipWithError("the first pass must find the scene's screen and anchor");
    }
    for (auto _ : state) {
        discovery::GameLocator locator(s.platform, s.run, s.board, s.capture);
        benchmark::DoNotOptimize(locator.locateInCurrentCapture());
    }
}

void BM_FirstPass_BoardThemeB(benchmark::State& s) {
    firstPass(s, Screen::Board, Theme::B, 0, model::ScreenKind::Board);
}
void BM_FirstPass_BreakPage(benchmark::State& s) {
    // No anchor and no page sized yet: every search runs and the pass fails.
    firstPass(s, Screen::Break, Theme::A, 0, model::ScreenKind::None);
}
void BM_FirstPass_Menu(benchmark::State& s) {
    firstPass(s, Screen::MainMenu, Theme::A, 0, model::ScreenKind::Menu);
}

}  // namespace

BENCHMARK(BM_BoardRead_ThemeA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRead_ThemeB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRead_ThemeA_PackFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPass_BoardThemeB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPass_BreakPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPass_Menu)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
