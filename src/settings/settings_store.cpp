/*
 * Maps the typed settings to INI entries. loadSettings reads each value through the IniDocument
 * that the config loads, falling back on the defaults of a default-constructed SettingValues, then
 * corrects values outside their ranges. saveSettings hands all eight entries to a single write
 * call, and the pack folder has its own read and write. Failed saves are logged with the file's
 * path and reported to the caller.
 */
#include "settings/settings_store.h"

#include <array>
#include <string>

#include "log/log.h"

namespace corvane::settings {

model::SettingValues loadSettings(const CConfig& config) {
    const IniDocument doc = config.load();
    const model::SettingValues defaults;
    model::SettingValues v;
    v.PlaySpeed = doc.readInt(kSectionSpeed, kKeyPlaySpeed, defaults.PlaySpeed);
    // Flags are stored as integers. Any nonzero value reads as true, so "2" is true, while "abc"
    // parses to 0 and reads as false.
    v.AlwaysHint = doc.readInt(kSectionGeneral, kKeyAlwaysHint, defaults.AlwaysHint ? 1 : 0) != 0;
    v.MinimizeToTray = doc.readInt(kSectionGeneral, kKeyMinimizeToTray, defaults.MinimizeToTray ? 1 : 0) != 0;
    v.AlwaysOnTop = doc.readInt(kSectionGeneral, kKeyAlwaysOnTop, defaults.AlwaysOnTop ? 1 : 0) != 0;
    v.AlwaysPlayAgain =
        doc.readInt(kSectionAutoPlay, kKeyAlwaysPlayAgain, defaults.AlwaysPlayAgain ? 1 : 0) != 0;
    v.PlayTime = doc.readInt(kSectionAutoPlay, kKeyPlayTime, defaults.PlayTime);
    v.PlaySoundOnStart =
        doc.readInt(kSectionSound, kKeyPlaySoundOnStart, defaults.PlaySoundOnStart ? 1 : 0) != 0;
    v.SoundFile = doc.readString(kSectionSound, kKeySoundFile, defaults.SoundFile);

    // A speed out of range becomes 2, not the stored default.
    if (v.PlaySpeed < 1 || v.PlaySpeed > 10) {
        v.PlaySpeed = 2;
    }
    // A play time below 6 forces AlwaysPlayAgain on, whatever the file says.
    if (v.PlayTime < 6 && !v.AlwaysPlayAgain) {
        v.AlwaysPlayAgain = true;
    }
    return v;
}

bool saveSettings(const CConfig& config, const model::SettingValues& values) {
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    // The values are written as decimal text and flags as "1" or "0", the forms the readers above
    // parse back.
    const std::array<IniEntry, 8> entries{{
        {std::string(kSectionSpeed), std::string(kKeyPlaySpeed), std::to_string(values.PlaySpeed)},
        {std::string(kSectionGeneral), std::string(kKeyAlwaysHint), flag(values.AlwaysHint)},
        {std::string(kSectionGeneral), std::string(kKeyMinimizeToTray), flag(values.MinimizeToTray)},
        {std::string(kSectionGeneral), std::string(kKeyAlwaysOnTop), flag(values.AlwaysOnTop)},
        {std::string(kSectionAutoPlay), std::string(kKeyAlwaysPlayAgain), flag(values.AlwaysPlayAgain)},
        {std::string(kSectionAutoPlay), std::string(kKeyPlayTime), std::to_string(values.PlayTime)},
        {std::string(kSectionSound), std::string(kKeyPlaySoundOnStart), flag(values.PlaySoundOnStart)},
        {std::string(kSectionSound), std::string(kKeySoundFile), values.SoundFile},
    }};
    const bool written = config.write(entries);
    // The failure is logged with the path being written, and the result is still returned to the
    // caller.
    if (!written)
        log::line(log::Category::Settings, "could not save the settings to \"", config.path().string(), "\"");
    return written;
}

std::string loadPackFolder(const CConfig& config) {
    // A missing entry gives the empty string.
    return config.readString(kSectionResources, kKeyPack, "");
}

bool savePackFolder(const CConfig& config, std::string_view folder) {
    const bool written = config.writeString(kSectionResources, kKeyPack, folder);
    if (!written)
        log::line(log::Category::Settings, "could not save the pack to \"", config.path().string(), "\"");
    return written;
}

}  // namespace corvane::settings
