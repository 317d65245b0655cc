/*
 * Keeps the program's settings in a CConfig file, read from file_.read and written to file_.write.
 * A successful write makes the written file the one read from then on. A failed save keeps its
 * values in memory, and load() returns them in place of the file; the reason goes into failure_
 * for saveFailure(). File steps use the injected FileOps, or one shared static instance when none
 * was given.
 */
#include "program/config_settings.h"

#include <cerrno>
#include <system_error>

#include "settings/settings_store.h"
#include "settings/sound_path.h"

namespace corvane::program {

namespace fs = std::filesystem;

namespace {

std::string reasonOf(int err) {
    // An errno of 0 means the failing step set no code, so a generic reason is given instead of
    // "Success".
    return err == 0 ? std::string("unknown error") : std::generic_category().message(err);
}

settings::FileOps& systemOps() {
    static settings::FileOps ops;  // stateless
    return ops;
}

}  // namespace

ConfigSettings::ConfigSettings()
    : file_(settings::chooseSettingsFile(fs::path(settings::programFolder()), settings::userSettingsFolder(),
                                         settings::installedProgram(settings::programFolder()), systemOps())),
      programFolder_(settings::programFolder()),
      makeFolder_(true) {}

ConfigSettings::ConfigSettings(fs::path file, std::string programFolder)
    : file_{file, file}, programFolder_(std::move(programFolder)) {}

ConfigSettings::ConfigSettings(settings::SettingsFile file, std::string programFolder, settings::FileOps* ops)
    : file_(std::move(file)), programFolder_(std::move(programFolder)), ops_(ops), makeFolder_(true) {}

settings::CConfig ConfigSettings::config(const fs::path& path) const {
    return ops_ != nullptr ? settings::CConfig(path, *ops_) : settings::CConfig(path);
}

model::SettingValues ConfigSettings::load() {
    // The values of a failed save win over the file, so a reload does not drop the user's unsaved
    // changes.
    if (unsaved_)
        return *unsaved_;
    return settings::loadSettings(config(file_.read));
}

bool ConfigSettings::save(const model::SettingValues& values) {
    if (write(values)) {
        // Later loads read the file just written.
        file_.read = file_.write;
        unsaved_.reset();
        failure_.clear();
        return true;
    }
    // The values are kept so that load() keeps returning them until a save succeeds.
    unsaved_ = values;
    return false;
}

bool ConfigSettings::write(const model::SettingValues& values) {
    return writeWith([&values](const settings::CConfig& c) { return settings::saveSettings(c, values); });
}

std::string ConfigSettings::packFolder() {
    return settings::loadPackFolder(config(file_.read));
}

bool ConfigSettings::savePackFolder(const std::string& folder) {
    if (!writeWith([&folder](const settings::CConfig& c) { return settings::savePackFolder(c, folder); }))
        return false;
    file_.read = file_.write;
    failure_.clear();
    return true;
}

bool ConfigSettings::writeWith(const std::function<bool(const settings::CConfig&)>& save) {
    settings::FileOps& ops = ops_ != nullptr ? *ops_ : systemOps();
    std::error_code ec;
    // A folder is created only when writing to a different file or when the file was chosen
    // automatically, since the user's folder may not exist yet.
    if (file_.write != file_.read || makeFolder_) {
        // The user's folder may be new.
        fs::create_directories(file_.write.parent_path(), ec);
        if (ec) {
            failure_ = file_.write.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    if (file_.write != file_.read) {
        // The user's first file starts as a copy of the file read so far, so that nothing of
        // it is lost.
        std::string content;
        // The copy runs only when the destination is missing and the old file reads Ok. An
        // existing destination or an unreadable source skips the copy without failing.
        if (!fs::exists(file_.write, ec) && ops.readFile(file_.read, content) == settings::ReadStatus::Ok &&
            !settings::replaceFileAtomically(file_.write, content, ops)) {
            failure_ = file_.write.string() + ": " + reasonOf(errno);
            return false;
        }
    }
    // errno is cleared so that a failure reason comes only from this save; otherwise reasonOf
    // reports an unknown error.
    errno = 0;
    if (save(config(file_.write)))
        return true;
    failure_ = file_.write.string() + ": " + reasonOf(errno);
    return false;
}

std::string ConfigSettings::soundPath(const std::string& soundFile) const {
    const std::string beside = settings::localSoundPath(programFolder_, soundFile);
    // Installed on Linux, the program is in bin/ and its sound in share/corvane/ (bin/ holds
    // programs only); a file beside the program, or a full path, wins.
    std::error_code ec;
    // The path beside the program is used when that file exists, when no file is named, or when
    // the name is absolute.
    if (fs::exists(fs::path(beside), ec) || soundFile.empty() || fs::path(soundFile).is_absolute())
        return beside;
    const std::string shared = settings::localSoundPath(programFolder_ + "/../share/corvane", soundFile);
    // weakly_canonical resolves the "/../" step. When the shared file is missing too, the path
    // beside the program is returned, even though it does not exist.
    return fs::exists(fs::path(shared), ec) ? fs::weakly_canonical(fs::path(shared), ec).string() : beside;
}

std::unique_ptr<SettingsAccess> openSettingsFile(const fs::path& file) {
    // An empty path lets chooseSettingsFile pick between the program's folder and the user's
    // folder.
    if (file.empty())
        return std::make_unique<ConfigSettings>();
    return std::make_unique<ConfigSettings>(file, settings::programFolder());
}

}  // namespace corvane::program
