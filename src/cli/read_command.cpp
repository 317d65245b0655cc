// `corvane read FILE.png...`: locate and read saved screenshots of a browser window.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/pack_explain.h"
#include "cli/reading_report.h"
#include "imaging/png.h"
#include "sim/screenshot/screenshot_read.h"

namespace corvane::cli {

namespace {

// Options of `corvane read`; repeat stays 1 and resources empty (the built-in pack) unless given.
struct ReadArgs {
    std::vector<std::string> files;
    bool json = false;
    bool appMode = false;
    bool explain = false;
    int repeat = 1;
    std::string resources;
};

// Every file is decoded before any is read, so one unreadable PNG ends the command with exit code
// 2 and nothing on standard output.
int runRead(const ReadArgs& a) {
    std::vector<platform::Image> pictures;
    for (const auto& f : a.files) {
        auto picture = imaging::readPngFile(f);
        if (!picture) {
            std::cerr << "corvane read: " << f << ": not a readable PNG image\n";
            return 2;
        }
        pictures.push_back(std::move(*picture));
    }
    // One reader is built once and used for every picture in the order given.
    sim::ScreenshotReader reader(a.appMode, a.resources);
    for (const auto& e : reader.packErrors()) std::cerr << "corvane read: --resources: " << e << "\n";
    // Pack faults are warnings only; the exit code stays 0.
    if (!reader.packErrors().empty())
        std::cerr << "corvane read: the pack is not used; reading with the built-in pack\n";
    std::vector<sim::ScreenshotReading> readings;
    // With --explain, explainScreenshot loads the pack itself; --json and --repeat have no effect
    // and the reader built above is not used.
    if (a.explain) {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            std::cout << explainScreenshot(a.files[i], pictures[i], a.resources);
        return 0;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        readings.push_back(reader.read(pictures[i], a.repeat));
        if (!a.json)
            std::cout << readingText(a.files[i], readings.back());
    }
    // The JSON is printed once, after every picture is read: one object for one file, an array for
    // several.
    if (a.json)
        std::cout << readingJson(a.files, readings) << "\n";
    return 0;
}

}  // namespace

Command addReadCommand(CLI::App& app) {
    // Shared so the options outlive this function and stay filled for the callback that runs after
    // parsing.
    auto args = std::make_shared<ReadArgs>();
    auto* sub = app.add_subcommand(
        "read", "Locate and read saved screenshots of a browser window (several files: consecutive passes)");
    sub->add_option("files", args->files,
                    "PNG screenshots of the whole browser window, as the program captures it")
        ->required();
    sub->add_flag("--json", args->json, "print each reading as one JSON object");
    sub->add_flag("--explain", args->explain,
                  "show the anchors' best scores, the detector templates and each glyph's score");
    // The count is checked to lie between 1 and 100000.
    sub->add_option("--repeat", args->repeat,
                    "read each picture N times and report the median time of one read")
        ->check(CLI::Range(1, 100000));
    sub->add_flag("--app", args->appMode,
                  "the pictures show a Chromium window in app mode (no tabs or toolbar)");
    sub->add_option("--resources", args->resources,
                    "a resource pack folder: PNG templates by id, fonts/2010.txt ... (see README)");
    return {sub, [args] { return runRead(*args); }};
}

}  // namespace corvane::cli
