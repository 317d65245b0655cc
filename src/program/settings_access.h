#pragma once
// SettingsAccess: how the program reaches the settings file. The options dialog saves
// through it, the main window loads through it at start-up and after the options are
// confirmed, and the sound file is resolved through it.

#include <string>

#include "model/run_state.h"

namespace corvane::program {

class SettingsAccess {
  public:
    virtual ~SettingsAccess() = default;
    // The settings as the file holds them, with the repairs of a load (speed, play time).
    virtual model::SettingValues load() = 0;
    // Writes every key of `values`; false when the file could not be written. The values
    // are kept all the same: load() gives them until the program ends or a save succeeds.
    virtual bool save(const model::SettingValues& values) = 0;
    // After a failed save, the file and the reason, for the user ("/path/Tavrin.ini:
    // Permission denied"); empty after a successful one.
    virtual std::string saveFailure() const { return {}; }
    // The file to play for a sound-file setting: resolved against the program's folder.
    virtual std::string soundPath(const std::string& soundFile) const = 0;
    // The resource pack kept for the desktop program (a folder); empty: the built-in pack.
    virtual std::string packFolder() { return {}; }
};

}  // namespace corvane::program
