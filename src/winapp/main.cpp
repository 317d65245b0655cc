// corvane.exe: the desktop program on Windows, a GUI program without a console window.
//
//   corvane [--autoplay] [--quit-after-games N] [--settings FILE] [--resources FOLDER] [--log FILE]
//   corvane practice [--seed N] [--zoom PERCENT] [same options]
//
// The commands that print (simulate, read, serve-practice) are in corvane-cli.exe, the
// console program beside it: a GUI program is not waited for by cmd, so it could neither
// print to the console it was started from nor hand its exit code back.

#include <windows.h>

#include <shellapi.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "log/log.h"
#include "platform/win32/win32_platform.h"
#include "version/version.h"
#include "winapp/practice_companion.h"
#include "winapp/win_gui.h"
#include "winapp/win_util.h"

namespace {

void say(const std::string& text, UINT icon) {
    MessageBoxW(nullptr, corvane::winapp::widen(text).c_str(),
                corvane::winapp::widen(corvane::version::kProgramName).c_str(), MB_OK | icon);
}

}  // namespace

int main() {
    using namespace corvane;
    int argc = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = argc - 1; i >= 1; --i) args.push_back(winapp::narrow(wide[i]));  // CLI11 takes them reversed
    LocalFree(wide);

    winapp::WinGuiOptions options;
    std::string settingsFile;
    std::string resourcesFolder;
    std::string logFile;
    CLI::App app{std::string(version::kProgramName) + " - hints and auto-play for the browser card game",
                 "corvane"};
    app.set_version_flag("--version", version::kProgramName);
    app.require_subcommand(0, 1);
    const auto addOptions = [&](CLI::App& command) {
        command.add_flag("--autoplay", options.autoPlay, "press AutoPlay as soon as the game is located");
        command
            .add_option("--quit-after-games", options.quitAfterGames,
                        "close the program once this many games were counted (0: never)")
            ->check(CLI::NonNegativeNumber);
        command.add_option("--settings", settingsFile,
                           "the settings file (default: Tavrin.ini beside the program)");
        command.add_option("--resources", resourcesFolder,
                           "a folder of PNG files named by id (157.png) that replace the built-in templates");
        command.add_option("--log", logFile, "write the diagnostic log to this file");
    };
    addOptions(app);
    CLI::App* gui = app.add_subcommand("gui", "Start the desktop program (the default)");
    addOptions(*gui);
    CLI::App* practice = app.add_subcommand(
        "practice", "Start the desktop program beside a practice window with the practice game");
    addOptions(*practice);
    std::uint32_t seed = 1;
    int zoom = 100;
    practice->add_option("--seed", seed, "seed of the practice game")->capture_default_str();
    practice->add_option("--zoom", zoom, "the practice window's zoom in per cent")
        ->check(CLI::Range(25, 500));
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        say(app.help(), MB_ICONINFORMATION);
        return 0;
    } catch (const CLI::CallForVersion&) {
        say(version::kProgramName, MB_ICONINFORMATION);
        return 0;
    } catch (const CLI::ParseError& e) {
        say(std::string(e.what()) +
                "\n\nThe commands simulate, read and serve-practice are in corvane-cli.exe, in the same "
                "folder.",
            MB_ICONERROR);
        return 2;
    }
    if (!logFile.empty()) {
        std::string error;
        if (!log::openFile(logFile, error)) {
            say("--log: " + error, MB_ICONERROR);
            return 2;
        }
    }
    if (practice->parsed()) {
        options.practice = [seed, zoom](imaging::ResourceStore& resources) {
            return winapp::openPracticeCompanion(resources, seed, zoom);
        };
    }
    options.settingsFile = winapp::widen(settingsFile);
    options.resourcesFolder = winapp::widen(resourcesFolder);

    platform::win32::makeDpiAware();
    return winapp::runWinGui(options).exitCode;
}
