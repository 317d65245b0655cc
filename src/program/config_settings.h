#pragma once
// ConfigSettings: the settings file "Tavrin.ini" (beside the executable unless a path is
// given) as the program's SettingsAccess.

#include <filesystem>
#include <memory>
#include <string>

#include "program/settings_access.h"
#include "settings/config.h"

namespace corvane::program {

class ConfigSettings final : public SettingsAccess {
  public:
    // The file beside the executable; sounds resolve against the executable's folder.
    ConfigSettings();
    // An explicit settings file; sounds resolve against `programFolder`.
    ConfigSettings(std::filesystem::path file, std::string programFolder);

    model::SettingValues load() override;
    bool save(const model::SettingValues& values) override;
    std::string soundPath(const std::string& soundFile) const override;

    const std::filesystem::path& path() const { return config_.path(); }

  private:
    settings::CConfig config_;
    std::string programFolder_;
};

// The settings file at `file`, sounds resolved against the executable's folder; empty:
// "Tavrin.ini" beside the executable.
std::unique_ptr<SettingsAccess> openSettingsFile(const std::filesystem::path& file);

}  // namespace corvane::program
