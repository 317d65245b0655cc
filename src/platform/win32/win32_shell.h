#pragma once
// Shell through ShellExecuteW, PlaySoundW and MessageBoxW.

#include "platform/shell.h"

namespace corvane::platform::win32 {

class Win32Shell final : public Shell {
  public:
    bool openUrl(const std::string& url) override;
    // Asynchronous, from a file; no default sound when the file cannot be played.
    void playWavAsync(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& caption) override;
};

}  // namespace corvane::platform::win32
