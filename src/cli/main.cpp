// corvane: the command line of the program.

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Corvane 3.7 - hints and auto-play for the browser card game"};
    app.set_version_flag("--version", "Corvane 3.7");
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
    }
    return 0;
}
