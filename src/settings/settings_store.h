#pragma once
// Loading and saving the user's setting values through CConfig.

#include <string_view>

#include "model/run_state.h"
#include "settings/config.h"

namespace corvane::settings {

// Sections and keys of the settings file. Every key ends in a colon that is part of its
// name: a key written without it is a different key.
inline constexpr std::string_view kSectionSpeed = "SPEED";
inline constexpr std::string_view kSectionGeneral = "GENERAL";
inline constexpr std::string_view kSectionAutoPlay = "AUTO-PLAY";
inline constexpr std::string_view kSectionSound = "SOUND";
// The resource pack the desktop program reads the game with (`corvane pack use`).
inline constexpr std::string_view kSectionResources = "RESOURCES";

inline constexpr std::string_view kKeyPlaySpeed = "PlaySpeed:";
inline constexpr std::string_view kKeyAlwaysHint = "AlwaysHint:";
inline constexpr std::string_view kKeyMinimizeToTray = "MinimizeToTray:";
inline constexpr std::string_view kKeyAlwaysOnTop = "AlwaysOnTop:";
inline constexpr std::string_view kKeyAlwaysPlayAgain = "AlwaysPlayAgain:";
inline constexpr std::string_view kKeyPlayTime = "PlayTime:";
// The start-up sound check box: loaded and saved under this one key.
inline constexpr std::string_view kKeyPlaySoundOnStart = "PlaySoundOnStart:";
inline constexpr std::string_view kKeySoundFile = "SoundFile:";
// The pack's folder; empty or missing: the built-in pack.
inline constexpr std::string_view kKeyPack = "Pack:";

// Reads every setting from the file (one read of the file), a missing file or key giving
// the default of model::SettingValues, and repairs what the program cannot run with:
//   - PlaySpeed below 1 or above 10 becomes 2;
//   - PlayTime below 6 with AlwaysPlayAgain off turns AlwaysPlayAgain on (a play-time
//     limit always comes with playing again; the file keeps its value).
// A boolean is on when its integer is non-zero. Other values are taken as they are.
model::SettingValues loadSettings(const CConfig& config);

// Writes all settings as the options dialog's OK does, in one replacement of the file:
// PlaySpeed, AlwaysHint, MinimizeToTray, AlwaysOnTop, AlwaysPlayAgain, PlayTime, the
// start-up sound and SoundFile; integers as decimal text, booleans as 0 or 1. A failed save
// leaves the old file as it was; the result is for tests and logs, never for the user.
bool saveSettings(const CConfig& config, const model::SettingValues& values);

// The pack kept in the file: its folder as written, empty for the built-in pack. The options
// dialog neither shows nor saves it; only `corvane pack use` writes it.
std::string loadPackFolder(const CConfig& config);
// Writes the pack's folder (empty: the built-in pack), every other line left as it was.
bool savePackFolder(const CConfig& config, std::string_view folder);

}  // namespace corvane::settings
