#pragma once
// The desktop program on Windows: the main window on the Win32 backend (or beside the
// practice window), the controller on the thread's message queue, and the command line's
// automation (--autoplay, --quit-after-games).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "imaging/resources.h"
#include "platform/types.h"
#include "winapp/practice_companion.h"

namespace corvane::winapp {

struct WinGuiOptions {
    bool autoPlay = false;                  // press AutoPlay once the game's browser is prepared
    int quitAfterGames = 0;                 // close once the statistics have counted this many; 0: never
    std::filesystem::path settingsFile;     // empty: "Tavrin.ini" beside the program
    std::filesystem::path resourcesFolder;  // PNG files that replace the built-in templates
    std::optional<platform::Size> dpi;      // the screen's resolution; by default the system's
    // Opens the practice window beside the main window (`corvane practice`); empty: the
    // program watches the user's browser.
    std::function<std::unique_ptr<PracticeCompanion>(imaging::ResourceStore&)> practice;
};

struct WinGuiResult {
    // 0; 1 when a number of games to quit after was given and the program was closed first.
    int exitCode = 0;
    int gamesPlayed = 0;
    int gamesWon = 0;
};

// Runs the program until its main window closes. Call on the thread that owns the windows.
WinGuiResult runWinGui(const WinGuiOptions& options);

}  // namespace corvane::winapp
