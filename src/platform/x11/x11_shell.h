#pragma once
// Shell services of a Linux desktop: xdg-open for addresses and files, a sound player for
// WAV files, and message boxes written to standard error.
//
// Helper programs are started with an argument vector (never through a shell), detached
// from this process (double fork: nothing is left to reap) and never waited for.
// messageBox does not block: this backend has no toolkit of its own, so the text goes to
// standard error; a front end with a toolkit shows its own dialogs.

#include <string>
#include <vector>

#include "platform/shell.h"

namespace corvane::platform::x11 {

// The value of PATH, or the usual system folders when it is not set.
std::string processSearchPath();
// The full path of an executable file `name` in the colon-separated `searchPath`, or "".
std::string findExecutable(const std::string& name, const std::string& searchPath);
// Starts argv[0] (a full path) with the arguments argv[1..] and this process's environment,
// detached. True once the program is running (its exec succeeded).
bool startDetached(const std::vector<std::string>& argv);

class X11Shell final : public Shell {
  public:
    explicit X11Shell(std::string searchPath = processSearchPath()) : searchPath_(std::move(searchPath)) {}

    // Refuses empty addresses and ones starting with '-', which the opener would take for an
    // option.
    bool openUrl(const std::string& url) override;
    // Plays through paplay or aplay, whichever is found first; silent when neither is.
    void playWavAsync(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& caption) override;

  private:
    std::string searchPath_;
};

}  // namespace corvane::platform::x11
