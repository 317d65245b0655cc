#pragma once
// ConfigSettings: the settings file "Tavrin.ini" as the program's SettingsAccess: beside the
// program or in the user's configuration folder (settings/settings_location.h), or at a path
// given on the command line.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "program/settings_access.h"
#include "settings/config.h"
#include "settings/settings_location.h"

namespace corvane::program {

class ConfigSettings final : public SettingsAccess {
  public:
    // The file chosen beside the executable or in the user's folder; sounds resolve against
    // the executable's folder.
    ConfigSettings();
    // An explicit settings file; sounds resolve against `programFolder`.
    ConfigSettings(std::filesystem::path file, std::string programFolder);
    // The files chosen by chooseSettingsFile, the file steps done by `ops` (null: the system's),
    // which must outlive this object.
    ConfigSettings(settings::SettingsFile file, std::string programFolder, settings::FileOps* ops);

    model::SettingValues load() override;
    bool save(const model::SettingValues& values) override;
    std::string saveFailure() const override { return failure_; }
    std::string soundPath(const std::string& soundFile) const override;
    std::string packFolder() override;
    // Keeps `folder` as the pack (empty: the built-in pack), in the file a save writes; false,
    // with saveFailure() telling why, when it could not be written.
    bool savePackFolder(const std::string& folder);

    // The file read now, and the one a save writes.
    const std::filesystem::path& path() const { return file_.read; }
    const std::filesystem::path& writePath() const { return file_.write; }

  private:
    settings::CConfig config(const std::filesystem::path& path) const;
    bool write(const model::SettingValues& values);
    // Makes the file a save writes ready (the user's first file starts as a copy of the file
    // read so far), then runs `save` on it; false with failure_ set when either fails.
    bool writeWith(const std::function<bool(const settings::CConfig&)>& save);

    settings::SettingsFile file_;
    std::string programFolder_;
    settings::FileOps* ops_ = nullptr;  // not owned; null: the system's
    // Whether a save makes the file's folder when it is missing (a chosen file: the user's
    // folder may be new); a file given by path must be in a folder that exists.
    bool makeFolder_ = false;
    // The values of a save that failed, which hold until the program ends or a save succeeds.
    std::optional<model::SettingValues> unsaved_;
    std::string failure_;
};

// The settings file at `file`, sounds resolved against the executable's folder; empty:
// "Tavrin.ini" beside the executable or in the user's folder.
std::unique_ptr<SettingsAccess> openSettingsFile(const std::filesystem::path& file);

}  // namespace corvane::program
