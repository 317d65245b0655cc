// Built without the desktop program: no `gui` or `practice` commands.

#include "cli/commands.h"

namespace corvane::cli {

std::vector<Command> addDesktopCommands(CLI::App&, CommandLine) {
    return {};
}

}  // namespace corvane::cli
