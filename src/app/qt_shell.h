#pragma once
// QtShell: the desktop services of the desktop program (web pages and files in the user's
// default application, the start-up sound through Qt Multimedia, message boxes).

#include <memory>

#include "platform/shell.h"

class QSoundEffect;

namespace corvane::app {

class QtShell final : public platform::Shell {
  public:
    QtShell();
    ~QtShell() override;

    // An address with a scheme ("https:", "mailto:", "file:") as it stands; anything else is
    // taken as a local file path.
    bool openUrl(const std::string& url) override;
    // Plays on the default audio output; a missing file, an unreadable file or a machine
    // without sound plays nothing. A new sound replaces the one still playing.
    void playWavAsync(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& caption) override;

  private:
    std::unique_ptr<QSoundEffect> sound_;
};

}  // namespace corvane::app
