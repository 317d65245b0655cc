#pragma once
// Where "Tavrin.ini" lives. The program's folder comes first, as it always has (a copy of the
// program in a folder of its own keeps its settings with it); a program installed where the
// user cannot write (under /usr, under Program Files) keeps them in the user's configuration
// folder instead:
//   1. "Tavrin.ini" beside the program, when it exists and can be written, or when there is
//      none yet, the program's folder takes new files and the program is not installed (an
//      installed program has its data in ../share/corvane: its folder is the system's bin/);
//   2. otherwise the user's file: $XDG_CONFIG_HOME/corvane/Tavrin.ini (XDG_CONFIG_HOME
//      defaults to ~/.config) on Linux, %APPDATA%\Corvane\Tavrin.ini on Windows. While the
//      user has none yet and a read-only "Tavrin.ini" is beside the program, that one is read
//      (it gives the starting values) and the first save creates the user's file from it.
// The file's name, sections, keys and format are the same in both places.

#include <filesystem>

#include "settings/file_ops.h"

namespace corvane::settings {

// The user's configuration folder for the program (".../corvane" or "...\Corvane"); empty
// when the environment names no home for it.
std::filesystem::path userSettingsFolder();

// The file the settings are read from and the one they are written to. They differ only
// until the first save of case 2 above.
struct SettingsFile {
    std::filesystem::path read;
    std::filesystem::path write;
};

// Whether the program in `programFolder` is installed: its data is in ../share/corvane.
bool installedProgram(const std::filesystem::path& programFolder);

// The choice above for "Tavrin.ini" in `programFolder` and in `userFolder` (empty: none, so
// the program's folder holds the file whatever its permissions).
SettingsFile chooseSettingsFile(const std::filesystem::path& programFolder,
                                const std::filesystem::path& userFolder, bool installed, FileOps& ops);

}  // namespace corvane::settings
