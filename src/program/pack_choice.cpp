/*
 * Chooses the resource pack folder at start-up, the command line first and otherwise the folder
 * kept in the settings, loads it into the store and logs the outcome. tellPackChoice then turns a
 * failed load into a start notice; the PackChoice returned here is the only link between the two
 * calls.
 */
#include "program/pack_choice.h"

#include "controller/notices.h"
#include "log/log.h"
#include "reading/resource_pack.h"

namespace corvane::program {

namespace fs = std::filesystem;

PackChoice loadStartPack(imaging::ResourceStore& store, const fs::path& commandLine,
                         SettingsAccess& settings) {
    PackChoice choice;
    if (!commandLine.empty()) {
        choice.folder = commandLine;
        choice.from = "--resources";
    } else {
        const std::string kept = settings.packFolder();
        // No folder from either source returns an empty choice, which tellPackChoice ignores.
        if (kept.empty())
            return choice;
        // The kept string's bytes are taken as UTF-8 for the path.
        choice.folder = fs::path(std::u8string(kept.begin(), kept.end()));
        choice.from = "the settings";
    }
    choice.faults = reading::loadPack(store, choice.folder);
    // An empty fault list means the pack loaded.
    if (choice.faults.empty()) {
        log::line(log::Category::Settings, "reading with the pack \"", choice.folder.string(), "\" (",
                  choice.from, ")");
        return choice;
    }
    for (const std::string& fault : choice.faults)
        log::line(log::Category::Settings, "pack (", choice.from, "): ", fault);
    log::line(log::Category::Settings, "the pack \"", choice.folder.string(),
              "\" is not used; reading with the built-in pack");
    return choice;
}

void tellPackChoice(controller::Controller& controller, const PackChoice& choice) {
    if (choice.folder.empty() || choice.faults.empty())
        return;
    // Only the first fault is shown; every fault was already logged.
    controller.showStartNotice(
        controller::packNotLoadedNotice(choice.folder.string(), choice.faults.front()));
}

}  // namespace corvane::program
