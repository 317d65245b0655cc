// `corvane serve-practice`: the practice game for a real browser.

#include <iostream>

#include "cli/commands.h"

namespace corvane::cli {

Command addServePracticeCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("serve-practice", "Serve the practice game to a browser on 127.0.0.1");
    return {sub, [] {
                std::cerr << "corvane serve-practice: not available yet\n";
                return 2;
            }};
}

}  // namespace corvane::cli
