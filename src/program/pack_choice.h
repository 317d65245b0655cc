#pragma once
// The resource pack the desktop program reads the game with: the one given on the command
// line (--resources, for this session), else the one kept in the settings file (`corvane pack
// use`), else the built-in pack. A pack that cannot be loaded leaves the built-in pack in use;
// its faults go to the log and the main status line tells of it.

#include <filesystem>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "imaging/resources.h"
#include "program/settings_access.h"

namespace corvane::program {

struct PackChoice {
    std::filesystem::path folder;     // the pack asked for; empty: the built-in pack
    std::string from;                 // "--resources" or "the settings"; empty with no pack asked for
    std::vector<std::string> faults;  // why it was not loaded, each "FILE[:LINE]: what"
    bool loaded() const { return !folder.empty() && faults.empty(); }
};

// Chooses the pack as above and loads it into `store` (before the first read).
PackChoice loadStartPack(imaging::ResourceStore& store, const std::filesystem::path& commandLine,
                         SettingsAccess& settings);

// Tells the user of a pack that was not loaded on the main status line; nothing otherwise.
void tellPackChoice(controller::Controller& controller, const PackChoice& choice);

}  // namespace corvane::program
