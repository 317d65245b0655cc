// Built without the practice server (no HTTP library for this system): `corvane
// serve-practice` says so instead of being an unknown command.

#include <iostream>

#include "cli/commands.h"

namespace corvane::cli {

Command addServePracticeCommand(CLI::App& app) {
    auto* sub =
        app.add_subcommand("serve-practice", "Serve the practice game to a browser (not in this build)");
    sub->allow_extras();
    return {sub, [] {
                std::cerr << "corvane serve-practice: this build has no practice server\n";
                return 1;
            }};
}

}  // namespace corvane::cli
