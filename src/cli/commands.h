#pragma once
// The subcommands of `corvane`, one file each. Each adder registers its subcommand (or, for
// the desktop program, its options on the main command) and returns what runs it once the
// command line has been parsed.

#include <CLI/CLI.hpp>

#include <functional>

namespace corvane::cli {

struct CommandLine {
    int& argc;
    char** argv;
};

// Runs a parsed command; returns the process exit status.
using CommandRunner = std::function<int()>;

struct Command {
    CLI::App* subcommand = nullptr;  // null: runs when no subcommand was given
    CommandRunner run;
};

Command addSimulateCommand(CLI::App& app);
Command addReadCommand(CLI::App& app);
Command addPackCommand(CLI::App& app);
Command addServePracticeCommand(CLI::App& app);
// `corvane` (no subcommand) and `corvane gui` start the desktop program on the real desktop;
// `corvane practice` beside a simulated desktop with the practice game. Empty when the
// program was built without its desktop program.
std::vector<Command> addDesktopCommands(CLI::App& app, CommandLine commandLine);

}  // namespace corvane::cli
