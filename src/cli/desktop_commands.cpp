// `corvane` (no subcommand), `corvane gui` and `corvane practice`: the desktop program.
//
// The main command and `gui` start it on the backend --platform names: x11 (the default, the
// user's X11 desktop) or sim (the practice desktop, exactly as `corvane practice`, with its
// window so that there is something to watch). `practice` always runs on the practice
// desktop. Each says on standard error which backend it runs on, and prints the statistics'
// counts ("Games: N", "Wins: N") on standard output when it ends.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/gui_main.h"
#include "app/practice_backend.h"
#include "cli/commands.h"
#include "log/log.h"
#include "sim/game/game.h"
#include "sim/render/practice_page.h"

#ifdef CORVANE_HAVE_X11
#include "app/x11_backend.h"
#endif

namespace corvane::cli {

namespace {

struct DesktopArgs {
    std::string platform = "x11";
    std::uint32_t seed = 1;
    std::string theme = "mixed";
    std::string settingsFile;
    std::string resourcesFolder;
    bool verbose = false;
    std::string logFile;
    app::GuiOptions gui;
};

// The options of the desktop program, on the main command and on its subcommands. All of them
// write the same values, so they may be given before or after the subcommand's name.
void addGuiOptions(CLI::App& command, DesktopArgs& a, bool withPlatform) {
    if (withPlatform)
        command.add_option("--platform", a.platform, "x11: the X11 desktop; sim: the practice desktop")
            ->check(CLI::IsMember({"x11", "sim"}))
            ->capture_default_str();
    command.add_flag("--autoplay", a.gui.autoPlay, "press AutoPlay as soon as the game is located");
    command
        .add_option("--quit-after-games", a.gui.quitAfterGames,
                    "close the program once this many games were counted (0: never)")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--settings", a.settingsFile,
                       "the settings file (default: Tavrin.ini beside the program)");
    command.add_option("--resources", a.resourcesFolder,
                       "a resource pack for this session, over the one `corvane pack use` kept (a folder of "
                       "templates and fonts)");
    command.add_flag("--verbose", a.verbose, "write the diagnostic log to standard error");
    command.add_option("--log", a.logFile, "write the diagnostic log to this file");
}

// Checks the options every backend shares and puts them into `a.gui`; false (after a message)
// when one is unusable.
bool takeSharedOptions(DesktopArgs& a, const char* command) {
    if (!a.logFile.empty()) {
        std::string error;
        if (!log::openFile(a.logFile, error)) {
            std::cerr << command << ": --log: " << error << "\n";
            return false;
        }
    } else if (a.verbose) {
        log::openStandardError();
    }
    if (!a.resourcesFolder.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(a.resourcesFolder, ec)) {
            std::cerr << command << ": --resources: \"" << a.resourcesFolder << "\" is not a folder\n";
            return false;
        }
        a.gui.resourcesFolder = a.resourcesFolder;
    }
    if (!a.settingsFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(a.settingsFile, ec)) {
            std::cerr << command << ": --settings: \"" << a.settingsFile << "\" is a folder, not a file\n";
            return false;
        }
        a.gui.settingsFile = a.settingsFile;
    }
    return true;
}

void printCounts(const app::GuiResult& r) {
    std::cout << "Games: " << r.gamesPlayed << "\nWins: " << r.gamesWon << std::endl;
}

int runPractice(DesktopArgs& a, CommandLine commandLine, const char* command) {
    if (!takeSharedOptions(a, command))
        return 2;
    std::cerr << command << ": practice desktop with the practice game (seed " << a.seed << ")" << std::endl;
    log::line(log::Category::Backend, "practice desktop with the practice game (seed ", a.seed, ")");
    const std::uint32_t seed = a.seed;
    sim::game::GameConfig config;
    config.theme = sim::game::themeNamed(a.theme);  // "mixed": none, each game's seed picks A or B
    const app::GuiResult result = app::runGuiApplication(
        commandLine.argc, commandLine.argv, a.gui, [seed, config](app::GuiServices& services) {
            auto page = std::make_shared<sim::render::PracticePage>(services.resources, config, seed);
            return std::make_unique<app::PracticeBackend>(std::move(page), services);
        });
    printCounts(result);
    return result.exitCode;
}

int runDesktop(DesktopArgs& a, CommandLine commandLine) {
    const char* command = "corvane";
    if (a.platform == "sim")
        return runPractice(a, commandLine, command);
    if (!takeSharedOptions(a, command))
        return 2;
#ifdef CORVANE_HAVE_X11
    std::string error;
    std::unique_ptr<app::X11Session> session = app::X11Session::open({}, error);
    if (!session) {
        std::cerr << command << ": " << error << "\n";
        return 2;
    }
    std::cerr << command << ": " << session->description() << std::endl;
    log::line(log::Category::Backend, session->description());
    // Qt's windows go to the same X display, so that the program's own windows are among the
    // windows the backend sees (under Wayland, Qt would otherwise pick Wayland).
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const app::GuiResult result = app::runGuiApplication(
        commandLine.argc, commandLine.argv, a.gui, [&session](app::GuiServices& services) {
            return std::make_unique<app::X11Backend>(std::move(session), services);
        });
    printCounts(result);
    return result.exitCode;
#else
    std::cerr << command
              << ": this build has no X11 backend (it needs libx11-dev, libxext-dev and libxtst-dev). "
                 "To run on the practice desktop, start it with --platform sim, or try: corvane practice\n";
    return 2;
#endif
}

}  // namespace

std::vector<Command> addDesktopCommands(CLI::App& app, CommandLine commandLine) {
    auto args = std::make_shared<DesktopArgs>();
    addGuiOptions(app, *args, true);

    auto* gui = app.add_subcommand("gui", "Start the desktop program (the default)");
    addGuiOptions(*gui, *args, true);

    auto* practice = app.add_subcommand(
        "practice", "Start the desktop program beside a simulated desktop with the practice game");
    addGuiOptions(*practice, *args, false);
    practice->add_option("--seed", args->seed, "seed of the practice game")->capture_default_str();
    practice
        ->add_option("--theme", args->theme,
                     "artwork of the practice game: A, B, mixed, or C or D (styles only a pack cut from them "
                     "reads)")
        ->check(CLI::IsMember({"A", "B", "mixed", "C", "D"}))
        ->capture_default_str();

    CLI::Option* mainPlatform = app.get_option("--platform");
    auto desktop = [args, commandLine] { return runDesktop(*args, commandLine); };
    return {{nullptr, desktop},
            {gui, desktop},
            {practice, [args, commandLine, mainPlatform] {
                 if (mainPlatform->count() > 0 && args->platform != "sim") {
                     std::cerr << "corvane practice: runs on the practice desktop only; --platform "
                               << args->platform << " does not apply\n";
                     return 2;
                 }
                 return runPractice(*args, commandLine, "corvane practice");
             }}};
}

}  // namespace corvane::cli
