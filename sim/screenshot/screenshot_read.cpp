/*
 * Runs the program's core on a ScreenshotDesktop, so saved pictures pass through the real locator,
 * reader and engine. Program owns the desktop, the resource store and the core, and keeps
 * references to the core's parts. read installs each picture and times the screen read. It then
 * copies what the locator and board state found and asks the engine for its actions, so state
 * carries over from one picture to the next.
 */
#include "sim/screenshot/screenshot_read.h"

#include <algorithm>
#include <chrono>

#include "engine/decision.h"
#include "imaging/resources.h"
#include "program/core.h"
#include "reading/resource_pack.h"
#include "sim/screenshot/screenshot_desktop.h"

namespace corvane::sim {

// Members are built in declaration order, so the desktop and the resource store exist before the
// core that is built from them. The references are taken from the core after it has been built.
struct ScreenshotReader::Program {
    // The desktop starts with a 1x1 picture, and each read replaces it. The pack is loaded into
    // the store only after the core has been built with that store.
    Program(bool appMode, const std::filesystem::path& resourcesFolder)
        : desktop(platform::Image(1, 1), appMode),
          core(desktop.platform(), resources),
          run(core.run()),
          board(core.board()),
          screen(core.screen()),
          engine(core.engine()) {
        if (!resourcesFolder.empty())
            packErrors = reading::loadPack(resources, resourcesFolder);
    }

    ScreenshotDesktop desktop;
    imaging::ResourceStore resources;
    std::vector<std::string> packErrors;
    program::Core core;
    model::RunState& run;
    model::BoardState& board;
    reading::GameScreen& screen;
    engine::Engine& engine;
};

ScreenshotReader::ScreenshotReader(bool appMode, const std::filesystem::path& resources)
    : program_(std::make_unique<Program>(appMode, resources)) {}

ScreenshotReader::~ScreenshotReader() = default;

const std::vector<std::string>& ScreenshotReader::packErrors() const {
    return program_->packErrors;
}

ScreenshotReading ScreenshotReader::read(const platform::Image& picture, int repeat) {
    Program& p = *program_;
    p.desktop.setPicture(picture);
    ScreenshotReading r;
    std::vector<double> times;
    // A repeat of 0 or less still reads once, and the code kept is the one from the last read.
    for (int i = 0; i < std::max(1, repeat); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        r.code = p.screen.readScreen();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // The median is taken from the sorted times: with 4 reads it is index 2, the upper of the two
    // middle values.
    r.medianReadUs = times[times.size() / 2];

    const auto& locator = p.screen.locator();
    r.located = p.screen.isGameAreaKnown();
    r.kind = p.board.screenKind;
    r.anchor = locator.anchor();
    r.pageMarkerSeen = locator.pageMarkerSeen();
    r.pageMarker = locator.pageMarkerPoint();
    r.searchPhase = locator.searchPhase();
    r.lowerCards = p.board.lowerCards;
    r.upperCards = p.board.upperCards;
    r.lanes = p.board.lanes;
    r.candidatePoints = p.board.candidatePoints;

    // Ask the engine as the program's ticks would: let a search finish, and give the late
    // signals their 250 ms when no move turns up.
    auto& loop = p.desktop.loop();
    r.actions = p.engine.chooseAction(r.code);
    // While a search is still running, the virtual loop runs until the engine is idle, with a
    // limit of 1000, and the engine is asked again.
    if (p.run.isEngineBusy()) {
        loop.runUntil([&] { return !p.run.isEngineBusy(); }, 1000);
        r.actions = p.engine.chooseAction(r.code);
    }
    if (r.actions.empty()) {
        loop.advance(250);
        r.actions = p.engine.chooseAction(r.code);
    }
    const auto held = p.engine.heldMove();
    // The held move's point is always reported. Its decision is described only when the first
    // action is the best-move click; otherwise the engine's last decision is described.
    r.move = held.point;
    r.decision = engine::describe(!r.actions.empty() && r.actions.front() == model::kActionClickBestMove
                                      ? held.decision
                                      : p.engine.lastDecision());
    return r;
}

}  // namespace corvane::sim
