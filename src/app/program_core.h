#pragma once
// ProgramCore: the program's reading and playing on one backend's services: the run and
// board state, the capture context, the game reader and the engine, put together the same
// way for every backend of the desktop program (the user's X11 desktop, the practice desktop).

#include <chrono>

#include "app/gui_main.h"
#include "engine/engine.h"
#include "imaging/capture.h"
#include "model/board_state.h"
#include "model/run_state.h"
#include "platform/platform.h"
#include "reading/game_screen.h"

namespace corvane::app {

class ProgramCore {
  public:
    // Every service of `platform` and `resources` must outlive this object.
    ProgramCore(const platform::Platform& platform, imaging::ResourceStore& resources);
    ProgramCore(const ProgramCore&) = delete;
    ProgramCore& operator=(const ProgramCore&) = delete;

    // The core as the main window uses it, on the platform's loop, input and windows.
    GuiCore core();

    // Waits, at most `limit`, until no move search runs. A search on another thread uses the
    // engine and the states; a backend whose launcher starts threads calls this before they
    // go. True when none runs.
    bool waitForSearch(std::chrono::milliseconds limit);

    model::RunState& run() { return run_; }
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

}  // namespace corvane::app
