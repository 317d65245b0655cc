#pragma once
// Core: the program's reading and choosing on one backend's services: the run and board
// state, the capture context, the game reader (GameScreen) and the engine, put together the
// same way for every front end (the desktop program on the user's desktop or the practice
// desktop, `corvane simulate`, `corvane read`) and the tools.

#include <chrono>

#include "engine/engine.h"
#include "imaging/capture.h"
#include "imaging/resources.h"
#include "model/board_state.h"
#include "model/run_state.h"
#include "platform/platform.h"
#include "program/core_parts.h"
#include "reading/game_screen.h"

namespace corvane::program {

class Core {
  public:
    // Every service of `platform` and `resources` must outlive this object.
    Core(const platform::Platform& platform, imaging::ResourceStore& resources);
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // The core on the platform's loop, input and windows.
    CoreParts parts();

    // Waits, at most `limit`, until no move search runs. A search on another thread uses the
    // engine and the states; a backend whose launcher starts threads calls this before they
    // go. True when none runs.
    bool waitForSearch(std::chrono::milliseconds limit);

    const platform::Platform& platform() const { return platform_; }
    model::RunState& run() { return run_; }
    model::BoardState& board() { return board_; }
    imaging::CaptureContext& capture() { return capture_; }
    reading::GameScreen& screen() { return screen_; }
    engine::Engine& engine() { return engine_; }

  private:
    platform::Platform platform_;
    model::RunState run_;
    model::BoardState board_;
    imaging::CaptureContext capture_;
    reading::GameScreen screen_;
    engine::Engine engine_;
};

}  // namespace corvane::program
