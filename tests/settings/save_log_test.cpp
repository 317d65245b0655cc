#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/log.h"
#include "settings/config.h"
#include "settings/settings_store.h"

using namespace corvane;

// A save that cannot write its file says so in the log, naming the file.
TEST(SettingsSaveLog, AFailedSaveIsLoggedWithTheFile) {
    std::vector<std::string> lines;
    log::openSink([&](log::Category c, std::string_view t) {
        if (c == log::Category::Settings)
            lines.emplace_back(t);
    });
    const std::filesystem::path file = "/nonexistent-corvane-folder/Tavrin.ini";
    const bool saved = settings::saveSettings(settings::CConfig(file), model::SettingValues{});
    log::close();
    EXPECT_FALSE(saved);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
}
