#pragma once
// Shell: the desktop services around the program.

#include <string>

namespace corvane::platform {

class Shell {
  public:
    virtual ~Shell() = default;

    // Opens a web address or a local file in the user's default application. False when
    // nothing could be started.
    virtual bool openUrl(const std::string& url) = 0;
    // Starts playing a WAV file and returns at once. A missing or unreadable file is ignored.
    virtual void playWavAsync(const std::string& path) = 0;
    // Shows a modal message box with one OK button and no owner window.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
};

}  // namespace corvane::platform
