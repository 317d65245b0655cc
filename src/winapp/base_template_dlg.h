#pragma once
// CBaseTemplateDlg: the main window on Windows. Dialog template 102 with its skin, status
// lines and bitmap buttons (CSkinDialog), the hint panel (control 1009, the hint display's
// picture), menu 129, the tray icon with menu 137, and the view of the controller. The menu
// commands and start-up go to the dialog's portable logic (program::MainDialogLogic), whose
// host this window is.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "controller/view.h"
#include "display/zindle_display.h"
#include "model/run_state.h"
#include "platform/shell.h"
#include "program/main_dialog.h"
#include "program/settings_access.h"
#include "support/support.h"
#include "winapp/skin_dialog.h"

namespace corvane::winapp {

// The tray icon's callback message.
inline constexpr UINT WM_TRAY_NOTIFY = 0x419;
inline constexpr UINT kTrayIconId = 1;

using program::MainCommands;

struct MainDialogServices {
    model::RunState& run;
    display::ZindleDisplay& display;
    platform::Shell& shell;
    program::SettingsAccess& settings;
    // The game's layout as the locator knows it; none when not given.
    std::function<program::GameLayout()> gameLayout;
    // Why the engine chose the hint on the panel, for the panel's tooltip; none when not given.
    std::function<std::string()> hintReason = {};
};

struct MainDialogOptions {
    // Dots per inch of the screen on each axis; by default the screen's (GetDeviceCaps).
    std::optional<platform::Size> dpi;
    // Where bug reports are written; empty: the support library's default folder.
    std::string bugReportFolder;
    // Replaces the modal dialogs, for tests: options (true for OK), About, the bug report.
    std::function<bool()> runOptions;
    std::function<void()> runAbout;
    std::function<void(const std::string&, platform::WindowId, const support::BugReportInfo&)> bugReport;
    // Called when the window is gone (the program ends).
    std::function<void()> closed;
};

class CBaseTemplateDlg final : public CSkinDialog,
                               public controller::ControllerView,
                               private program::MainDialogHost {
  public:
    CBaseTemplateDlg(MainDialogServices services, MainDialogOptions options = {});
    ~CBaseTemplateDlg() override;

    // Creates the (hidden) window from template 102 and runs the dialog's initialisation.
    bool create();
    void show();
    void setCommands(MainCommands* commands) { commands_ = commands; }

    // ---- the controller's view ----
    bool setStatusText(int line, const std::string& text, bool redraw) override {
        return SetStatusText(line, text, redraw);
    }
    void setAutoPlayLook(bool on, bool expanded) override;
    void setExpandedLook(bool expanded) override;
    void setHintPanelVisible(bool visible) override;
    void moveButtons(int dy) override;
    void changeWindowHeight(int dh) override;
    void setShowHintEnabled(bool enabled) override;
    void setCollapseButtonText(const std::string& text) override;
    void hideToTray() override;
    bool isAutoPlayButtonAt(platform::Point screen) const override;

    // ---- commands ----
    bool onCommand(int id) { return logic_.onCommand(id); }
    void restoreFromTray() override;
    bool inTray() const { return inTray_; }
    void applyTopmost(bool on) override;
    bool topmost() const;

    HWND hintPanel() const { return panel_; }
    HWND hintTooltip() const { return tooltip_; }
    int dpiSum() const { return dpiSum_; }
    std::string describeScreen() const;

  private:
    static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR onMessage(UINT msg, WPARAM wp, LPARAM lp);
    void initDialog();
    void applyHighResolutionRule();
    void paintHintPanel(const DRAWITEMSTRUCT& item);
    void showTrayMenu();
    void removeTrayIcon();
    void addHintTooltip();

    // ---- the dialog logic's host ----
    bool runProgramOptions() override;
    void runAbout() override;
    void runBugReport(const std::string& topic, platform::WindowId gameWindow) override;
    void callSupport(program::SupportEntry entry) override;
    void closeWindow() override;

    MainDialogServices services_;
    MainDialogOptions options_;
    program::MainDialogLogic logic_;
    MainCommands* commands_ = nullptr;  // not owned
    HWND panel_ = nullptr;
    HWND tooltip_ = nullptr;
    std::wstring tooltipText_;
    platform::Image frame_;
    int dpiSum_ = 192;
    bool inTray_ = false;
    bool trayIconAdded_ = false;
};

}  // namespace corvane::winapp
