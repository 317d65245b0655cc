#pragma once
// The desktop program's entry: the main window on a backend the command line chooses, with
// the command line's automation (--autoplay, --quit-after-games). The command line builds the
// backend and the program's core through a factory, once Qt's event loop and the desktop
// shell exist; this file keeps Qt out of the command line.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "imaging/resources.h"
#include "platform/event_loop.h"
#include "platform/shell.h"
#include "program/core_parts.h"

class QWidget;

namespace corvane::app {

struct GuiOptions {
    bool autoPlay = false;   // press AutoPlay once, as soon as the game is located
    int quitAfterGames = 0;  // close the program once the statistics have counted this many; 0: never
    std::filesystem::path settingsFile;  // empty: "Tavrin.ini" beside the executable
    std::optional<platform::Size> dpi;   // the screen's resolution; by default Qt's
    // A folder of PNG files named by resource id ("157.png") or by their path inside the
    // resources ("templates/157.png") that replace the built-in pictures; empty: none.
    std::filesystem::path resourcesFolder;
};

// How a run of the program ended.
struct GuiResult {
    // 0; 1 when a number of games to quit after was given and the program was closed before
    // the statistics had counted them.
    int exitCode = 0;
    int gamesPlayed = 0;  // as the statistics counted them
    int gamesWon = 0;
};

// The program's core on one backend, as the main window uses it (program::CoreParts). The
// references stay valid as long as the GuiBackend that handed them out.
using GuiCore = program::CoreParts;

// A backend with the program's core on it, owned by the command line's factory.
class GuiBackend {
  public:
    virtual ~GuiBackend() = default;
    virtual GuiCore core() = 0;
    // A window shown beside the main window (the practice desktop), or none.
    virtual QWidget* companionWindow() { return nullptr; }
    // Whether the game's windows are on the same screen as the program's own, in the same
    // coordinates (the user's desktop), so that the main window can keep clear of the game.
    virtual bool sharesScreenWithGame() const { return false; }
};

// What the program gives a backend's factory: Qt's event loop, the desktop shell and the
// program's pictures (templates included), all living until the program ends.
struct GuiServices {
    platform::EventLoop& loop;
    platform::Shell& shell;
    imaging::ResourceStore& resources;
};

using GuiBackendFactory = std::function<std::unique_ptr<GuiBackend>(GuiServices& services)>;

// Runs the main window until it closes. Needs a QApplication.
GuiResult runGui(const GuiOptions& options, const GuiBackendFactory& makeBackend);

// As runGui, creating the QApplication from the command line's arguments first.
GuiResult runGuiApplication(int& argc, char** argv, const GuiOptions& options,
                            const GuiBackendFactory& makeBackend);

}  // namespace corvane::app
