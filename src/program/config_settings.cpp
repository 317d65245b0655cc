#include "program/config_settings.h"

#include "settings/settings_store.h"
#include "settings/sound_path.h"

namespace corvane::program {

ConfigSettings::ConfigSettings() : programFolder_(settings::programFolder()) {}

ConfigSettings::ConfigSettings(std::filesystem::path file, std::string programFolder)
    : config_(std::move(file)), programFolder_(std::move(programFolder)) {}

model::SettingValues ConfigSettings::load() {
    return settings::loadSettings(config_);
}

bool ConfigSettings::save(const model::SettingValues& values) {
    return settings::saveSettings(config_, values);
}

std::string ConfigSettings::soundPath(const std::string& soundFile) const {
    return settings::localSoundPath(programFolder_, soundFile);
}

std::unique_ptr<SettingsAccess> openSettingsFile(const std::filesystem::path& file) {
    if (file.empty())
        return std::make_unique<ConfigSettings>();
    return std::make_unique<ConfigSettings>(file, settings::programFolder());
}

}  // namespace corvane::program
