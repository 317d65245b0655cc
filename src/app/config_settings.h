#pragma once
// ConfigSettings: the settings file "Tavrin.ini" (beside the executable unless a path is
// given) as the desktop program's SettingsAccess.

#include <filesystem>
#include <string>

#include "app/settings_access.h"
#include "settings/config.h"

namespace corvane::app {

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

}  // namespace corvane::app
