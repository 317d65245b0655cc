/*
 * Builds a Program either on a core it owns or on CoreParts lent by the caller, then makes the
 * hint display and, on connect(), the controller from those parts. The constructors rely on
 * members being initialised in declaration order: core_ before parts_, and parts_ before display_.
 */
#include "program/program.h"

#include "program/config_settings.h"

namespace corvane::program {

namespace {

std::unique_ptr<Core> makeCore(const platform::Platform& platform, imaging::ResourceStore& resources) {
    return std::make_unique<Core>(platform, resources);
}

}  // namespace

Program::Program(const platform::Platform& platform, imaging::ResourceStore& resources)
    : core_(makeCore(platform, resources)),
      parts_(core_->parts()),
      display_(parts_.run, parts_.board, resources) {}

Program::Program(CoreParts parts, imaging::ResourceStore& resources)
    : parts_(std::move(parts)), display_(parts_.run, parts_.board, resources) {}

Program::~Program() = default;

SettingsAccess& Program::openSettings(const std::filesystem::path& file) {
    // Assigning the owned pointer destroys any settings object opened earlier; useSettings() can
    // later repoint settings_ away from it.
    ownSettings_ = openSettingsFile(file);
    settings_ = ownSettings_.get();
    return *settings_;
}

controller::Controller& Program::connect(controller::ControllerView& view, ControllerWiring wiring) {
    // A null member of `wiring` falls back to the core's own reader or window system.
    return controller_.emplace(
        parts_.run, parts_.board,
        controller::ControllerServices(parts_.loop, parts_.input,
                                       wiring.windows != nullptr ? *wiring.windows : parts_.windows),
        wiring.reader != nullptr ? *wiring.reader : parts_.reader, parts_.chooser, display_, view);
}

}  // namespace corvane::program
