#pragma once
// Doubles of the program's settings file and desktop shell, shared by the tests of the
// program's logic and of its front ends.

#include <string>
#include <vector>

#include "platform/shell.h"
#include "program/settings_access.h"

namespace corvane::testing {

// A settings file in memory: load gives what was stored or saved last.
class MemorySettings final : public program::SettingsAccess {
  public:
    model::SettingValues stored;
    std::vector<model::SettingValues> saves;
    int loads = 0;
    std::string failure;  // a save fails with this failure (values kept, as the contract says)

    model::SettingValues load() override {
        ++loads;
        return stored;
    }
    bool save(const model::SettingValues& values) override {
        saves.push_back(values);
        stored = values;
        return failure.empty();
    }
    std::string saveFailure() const override { return failure; }
    std::string soundPath(const std::string& soundFile) const override { return "/opt/corvane/" + soundFile; }
};

// A shell that records the pages opened and the sounds played.
class RecordingShell final : public platform::Shell {
  public:
    std::vector<std::string> opened;
    std::vector<std::string> played;
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void playWavAsync(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> messages;  // each box's caption and text: "caption|text"
    void messageBox(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + "|" + text);
    }
};

}  // namespace corvane::testing
