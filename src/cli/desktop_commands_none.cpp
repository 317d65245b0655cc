// Built without the desktop program (Qt 6 was not installed when the build was configured, as
// after `scripts/setup` alone): `corvane`, `corvane gui` and `corvane practice` say so and how
// to get it, instead of printing the help as if the command did not exist.

#include <iostream>

#include "cli/commands.h"

namespace corvane::cli {

namespace {

int notBuilt() {
    std::cerr << "corvane: this build has no desktop program (Qt 6 was not installed when it was built).\n"
                 "Install what it needs with scripts/setup --all, then build again (scripts/build).\n"
                 "The commands simulate, read, pack and serve-practice work without it.\n";
    return 1;
}

}  // namespace

std::vector<Command> addDesktopCommands(CLI::App& app, CommandLine) {
    std::vector<Command> commands;
    for (const char* name : {"gui", "practice"}) {
        CLI::App* sub = app.add_subcommand(name, "The desktop program (not in this build)");
        sub->allow_extras();
        commands.push_back({sub, notBuilt});
    }
    return commands;
}

}  // namespace corvane::cli
