// corvane: the command line of the program.

#include <iostream>

#include "cli/commands.h"
#include "version/version.h"

int main(int argc, char** argv) {
    using namespace corvane::cli;
    CLI::App app{std::string(corvane::version::kProgramName) +
                 " - hints and auto-play for the browser card game"};
    app.set_version_flag("--version", corvane::version::kProgramName);
    // Zero or one subcommand; zero lets the main command run on its own.
    app.require_subcommand(0, 1);

    std::vector<Command> commands{addSimulateCommand(app), addReadCommand(app), addPackCommand(app),
                                  addServePracticeCommand(app)};
    for (Command& c : addDesktopCommands(app, {argc, argv})) commands.push_back(std::move(c));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help, the version or the parse error and returns its code. A zero
        // code, as for --help, stays 0; any other parse failure becomes 2.
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    // A parsed subcommand runs first. Otherwise the entry with no subcommand runs, if one was
    // added. If there is neither, the help is printed.
    for (const Command& c : commands)
        if (c.subcommand && c.subcommand->parsed())
            return c.run();
    for (const Command& c : commands)
        if (!c.subcommand)
            return c.run();
    std::cout << app.help();
    return 0;
}
