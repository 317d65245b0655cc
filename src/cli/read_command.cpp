// `corvane read FILE.png`: locate and read one screenshot of a browser window.

#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"

namespace corvane::cli {

Command addReadCommand(CLI::App& app) {
    auto file = std::make_shared<std::string>();
    auto* sub = app.add_subcommand("read", "Locate and read one screenshot of a browser window");
    sub->add_option("file", *file, "PNG screenshot of the whole browser window")->required();
    return {sub, [file] {
                std::cerr << "corvane read: not available yet\n";
                return 2;
            }};
}

}  // namespace corvane::cli
