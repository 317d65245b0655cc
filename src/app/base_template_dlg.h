#pragma once
// CBaseTemplateDlg: the main window. The skinned dialog with the hint panel (control 1009),
// the menu bar (menu 129), the tray icon with its menu (137), the commands of the menus, and
// the view of the controller: status lines, button looks, collapse geometry, tray.
//
// The controller is not owned: the program connects it with setCommands() after both exist
// (the controller needs this window as its view), then starts it.

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/hint_panel.h"
#include "app/settings_access.h"
#include "app/skin_dialog.h"
#include "controller/view.h"
#include "display/zindle_display.h"
#include "imaging/resources.h"
#include "model/run_state.h"
#include "platform/event_loop.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "program/main_dialog.h"
#include "support/support.h"

class QMenuBar;

namespace corvane::app {

// Menu commands, texts and the game's layout (program/main_dialog.h).
using program::GameLayout;
using program::ID_ABOUT;
using program::ID_APP_EXIT;
using program::ID_BUG_REPORT;
using program::ID_INSTRUCTIONS;
using program::ID_POGO;
using program::ID_PROGRAM_OPTIONS;
using program::ID_REQUEST_FEATURE;
using program::ID_TRAY_OPTIONS;
using program::ID_TRAY_RESTORE;
using program::ID_WEBSITE;
using program::kGamePageUrl;
using program::kMainCaption;
using program::kTrayTip;

using program::MainCommands;

struct MainDialogServices {
    imaging::ResourceStore& resources;
    model::RunState& run;
    display::ZindleDisplay& display;
    platform::Shell& shell;
    SettingsAccess& settings;
    // The game's layout as the locator knows it; none when not given.
    std::function<GameLayout()> gameLayout;
    // The generator seeded at initialisation and the clock it is seeded from; may be null.
    platform::Random* random = nullptr;
    const platform::EventLoop* clock = nullptr;
};

struct MainDialogOptions {
    // Dots per inch of the screen on each axis; by default the primary screen's logical ones
    // (96 whenever Qt scales the program itself).
    std::optional<platform::Size> dpi;
    // Whether the desktop has a notification area; by default Qt's answer. Without one the
    // window is never hidden to the tray (it could not be brought back).
    std::optional<bool> trayAvailable;
    // Runs a modal dialog (options, About) and returns its result; by default exec().
    std::function<int(QDialog&)> runModal;
    // Where bug reports are written; empty: the support library's default folder.
    std::string bugReportFolder;
    // The bug report; by default the support library's modal window.
    std::function<void(const std::string& topic, platform::WindowId, const support::BugReportInfo&)>
        bugReport;
};

// The window of the main dialog: draws, and forwards its events to the controller and to the
// dialog's portable logic (program::MainDialogLogic), whose host it is.
class CBaseTemplateDlg final : public CSkinDialog,
                               public controller::ControllerView,
                               private program::MainDialogHost {
    Q_OBJECT
  public:
    static constexpr int kSkinId = program::kSkinId;
    static constexpr int kIconId = program::kIconId;

    CBaseTemplateDlg(MainDialogServices services, MainDialogOptions options = {}, QWidget* parent = nullptr);
    ~CBaseTemplateDlg() override;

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
    // Runs a menu command by id; false for an id no menu has.
    bool onCommand(int id) { return logic_.onCommand(id); }
    // Brings the window back from the tray (tray double-click, "Restore").
    void restoreFromTray() override;
    bool inTray() const { return inTray_; }
    // Makes the window topmost or not, without moving or sizing it.
    void applyTopmost(bool on) override;
    bool topmost() const;

    HintPanel& hintPanel() { return *panel_; }
    QMenuBar& menuBar() { return *menuBar_; }
    QMenu& trayMenu() { return trayMenu_; }
    QSystemTrayIcon& trayIcon() { return tray_; }
    // The sum of the screen's dots per inch used by the high-resolution rule.
    int dpiSum() const { return dpiSum_; }
    const QIcon& playIcon() const { return playIcon_; }
    const QIcon& browseIcon() const { return browseIcon_; }

    // The text of the settings and screen parts of a bug report.
    std::string describeSettings() const;
    std::string describeScreen() const;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void initDialog();
    void buildMenus();
    void applyHighResolutionRule();
    int runModal(QDialog& dialog);

    // ---- the dialog logic's host ----
    bool runProgramOptions() override;
    void runAbout() override;
    void runBugReport(const std::string& topic, platform::WindowId gameWindow) override;
    void callSupport(program::SupportEntry entry) override;
    void closeWindow() override { close(); }

    MainDialogServices services_;
    MainDialogOptions options_;
    program::MainDialogLogic logic_;
    MainCommands* commands_ = nullptr;  // not owned
    HintPanel* panel_;                  // owned by the Qt parent
    QMenuBar* menuBar_;                 // owned by the Qt parent
    QMenu trayMenu_;
    QSystemTrayIcon tray_;
    QIcon windowIcon_;
    QIcon playIcon_;
    QIcon browseIcon_;
    int dpiSum_ = 192;
    bool inTray_ = false;
};

}  // namespace corvane::app
