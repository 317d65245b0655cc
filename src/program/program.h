#pragma once
// Program: the whole program without a window: the core (run and board state, capture,
// reader, engine), the hint display, the controller with its statistics, and the settings
// file, wired once for every front end. The front end supplies the controller's view (the
// main window, or a headless one) and hosts the timers through the platform's event loop.
//
// A Program owns its core when built on a platform; on CoreParts it uses a core that belongs
// to the caller (a backend that keeps its core alive longer, or tests' doubles).
//
// The hint display exists from the start, since the view usually draws it; the controller
// is made by connect(), once the view exists.

#include <filesystem>
#include <memory>
#include <optional>

#include "controller/controller.h"
#include "controller/statistics.h"
#include "controller/view.h"
#include "display/zindle_display.h"
#include "imaging/resources.h"
#include "program/core.h"
#include "program/main_dialog.h"
#include "program/settings_access.h"

namespace corvane::program {

// What the front end puts in front of the core's services for the controller; null: the
// core's own.
struct ControllerWiring {
    model::GameReader* reader = nullptr;        // e.g. one that checks every read
    platform::WindowSystem* windows = nullptr;  // e.g. one that also sees the program's own windows
};

class Program {
  public:
    // The program with a core of its own on `platform`. Every service of `platform` and
    // `resources` must outlive this object.
    Program(const platform::Platform& platform, imaging::ResourceStore& resources);
    // The program on a core that belongs to the caller and outlives this object.
    Program(CoreParts parts, imaging::ResourceStore& resources);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The core; null when the program was built on CoreParts.
    Core* core() { return core_.get(); }
    const CoreParts& parts() const { return parts_; }
    model::RunState& run() { return parts_.run; }
    model::BoardState& board() { return parts_.board; }
    display::ZindleDisplay& display() { return display_; }

    // The settings file at `file` (empty: "Tavrin.ini" beside the executable); the program
    // keeps it and the options and the main window load and save through it.
    SettingsAccess& openSettings(const std::filesystem::path& file);
    // Settings that belong to the caller (tests keep them in memory).
    void useSettings(SettingsAccess& settings) { settings_ = &settings; }
    // The settings opened or given; null before either.
    SettingsAccess* settings() { return settings_; }

    // Makes the controller with the front end's view, once; `view` must outlive this object.
    controller::Controller& connect(controller::ControllerView& view, ControllerWiring wiring = {});
    // The controller; connect() first.
    controller::Controller& controller() { return *controller_; }
    // Drops the controller (before its view goes); its timers then fire into nothing.
    void disconnect() { controller_.reset(); }
    bool connected() const { return controller_.has_value(); }
    const controller::GameStatistics& statistics() const { return controller_->statistics(); }
    // The main window's commands, sent to the controller; connect() first.
    MainCommands& commands() { return commands_; }

  private:
    class ControllerCommands final : public MainCommands {
      public:
        explicit ControllerCommands(Program& program) : program_(program) {}
        void toggleAutoPlay() override { program_.controller().toggleAutoPlay(); }
        void showHint() override { program_.controller().showHint(); }
        void playHint() override { program_.controller().playHint(); }
        void collapseExpand() override { program_.controller().collapseExpand(); }
        void minimizeRequested() override { program_.controller().minimizeRequested(); }

      private:
        Program& program_;
    };

    std::unique_ptr<Core> core_;  // before parts_, which refer to it
    CoreParts parts_;
    display::ZindleDisplay display_;
    std::unique_ptr<SettingsAccess> ownSettings_;
    SettingsAccess* settings_ = nullptr;
    std::optional<controller::Controller> controller_;
    ControllerCommands commands_{*this};
};

}  // namespace corvane::program
