/*
 * Stands in for the shell by adding each request to one of three lists in call order. Tests read
 * the lists back through the accessors, and nothing here clears them.
 */
#pragma once
// ShellRecords: the simulated desktop's platform::Shell. Nothing opens, plays or shows; every
// request is recorded for tests to look at.

#include <string>
#include <vector>

#include "platform/shell.h"

namespace corvane::sim {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
};

class ShellRecords final : public platform::Shell {
  public:
    bool openUrl(const std::string& url) override {
        // An empty URL is refused and not recorded; any other is recorded and reported as opened.
        if (url.empty())
            return false;
        openedUrls_.push_back(url);
        return true;
    }
    void playWavAsync(const std::string& path) override { playedSounds_.push_back(path); }
    void messageBox(const std::string& text, const std::string& caption) override {
        messageBoxes_.push_back({text, caption});
    }

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& playedSounds() const { return playedSounds_; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }

  private:
    std::vector<std::string> openedUrls_;
    std::vector<std::string> playedSounds_;
    std::vector<MessageBoxRecord> messageBoxes_;
};

}  // namespace corvane::sim
