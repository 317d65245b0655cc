#pragma once
// CProgramOptions: the Program options dialog (template 130) on Windows: its controls as
// the portable logic (program::OptionsDialogLogic) reads and sets them, the speed trackbar,
// the icon buttons and the system's file-open dialog for the sound.

#include <functional>
#include <optional>
#include <string>

// The portable header names the OK and Cancel ids as windows.h's macros do.
#pragma push_macro("IDOK")
#pragma push_macro("IDCANCEL")
#undef IDOK
#undef IDCANCEL
#include "program/options_dialog.h"
#pragma pop_macro("IDCANCEL")
#pragma pop_macro("IDOK")

#include <windows.h>

namespace corvane::winapp {

class CProgramOptions final : private program::OptionsControls {
  public:
    // Everything given must outlive the dialog.
    CProgramOptions(model::RunState& run, program::SettingsAccess& settings, platform::Shell& shell);

    // Runs the dialog modally over `owner`; IDOK or IDCANCEL.
    INT_PTR runModal(HWND owner);
    // The file Browse offers; by default the system's file-open dialog.
    void setBrowse(std::function<std::optional<std::string>(HWND)> browse) { browse_ = std::move(browse); }
    const program::OptionsDialogLogic& logic() const { return logic_; }

  private:
    static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR onMessage(UINT msg, WPARAM wp, LPARAM lp);
    void initDialog();

    program::OptionsValues read() const override;
    void write(const program::OptionsValues& values) override;
    void setSpeedCaption(const std::string& caption) override;
    void setSoundControlsEnabled(bool enabled) override;
    void setPlayTimeEnabled(bool enabled) override;
    void selectPlayTime(int index) override;
    void setSoundFile(const std::string& file) override;

    HWND item(int id) const { return GetDlgItem(hwnd_, id); }
    bool checked(int id) const;
    void setChecked(int id, bool on);

    program::OptionsDialogLogic logic_;
    std::function<std::optional<std::string>(HWND)> browse_;
    HWND hwnd_ = nullptr;
};

// The system's file-open dialog for a WAV file; nothing when cancelled.
std::optional<std::string> browseForSound(HWND owner);

}  // namespace corvane::winapp
