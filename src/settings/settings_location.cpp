/*
 * Decides which settings file to read and which to write. The user's folder comes from the
 * environment, and only an absolute path is accepted. An installed layout is detected by a sibling
 * share folder. chooseSettingsFile combines these with a write-permission check supplied through
 * FileOps.
 */
#include "settings/settings_location.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "settings/config.h"

namespace corvane::settings {

namespace fs = std::filesystem;

namespace {

fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    const std::string text(value);
    fs::path path(std::u8string(text.begin(), text.end()));
    return path.is_absolute() ? path : fs::path();  // a relative value is ignored, as XDG says
}

}  // namespace

fs::path userSettingsFolder() {
#ifdef _WIN32
    const fs::path appData = fromEnvironment("APPDATA");
    return appData.empty() ? fs::path() : appData / "Corvane";
#else
    fs::path config = fromEnvironment("XDG_CONFIG_HOME");
    if (config.empty()) {
        const fs::path home = fromEnvironment("HOME");
        if (home.empty())
            return {};
        config = home / ".config";
    }
    return config / "corvane";
#endif
}

bool installedProgram(const fs::path& programFolder) {
    std::error_code ec;
    // The error_code overload makes a failed check false rather than an exception.
    return fs::is_directory(programFolder / ".." / "share" / "corvane", ec);
}

SettingsFile chooseSettingsFile(const fs::path& programFolder, const fs::path& userFolder, bool installed,
                                FileOps& ops) {
    const fs::path beside = programFolder / std::string(kSettingsFileName);
    std::error_code ec;
    // With no user folder, the file beside the program is always used. A program that is not
    // installed uses it even when it is missing, provided it can be written; an installed one uses
    // it only when it already exists.
    if (userFolder.empty() || ((!installed || fs::exists(beside, ec)) && ops.canWrite(beside)))
        return {beside, beside};
    const fs::path user = userFolder / std::string(kSettingsFileName);
    // Read the existing file beside the program but write the user's, so the first save copies its
    // values over.
    if (!fs::exists(user, ec) && fs::exists(beside, ec))
        return {beside, user};
    return {user, user};
}

}  // namespace corvane::settings
