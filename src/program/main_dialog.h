#pragma once
// The main dialog's portable part: template 102 and its controls, the four bitmap buttons
// (client rectangles, pictures, enabled states), the high-resolution rule, the status lines,
// the skin under a collapsed window, the menus, and what the menu commands and start-up do.
// A front end (Qt, Win32) creates the windows, draws, and forwards its events here.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "controller/timers.h"
#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "platform/event_loop.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "program/dialog_units.h"
#include "program/settings_access.h"
#include "version/version.h"

namespace corvane::program {

// ---- template 102 ----

inline constexpr int IDD_MAIN = 102;
inline constexpr int kSkinId = 156;        // the skin bitmap
inline constexpr int kIconId = 128;        // the window and tray icon
inline constexpr int kPlayIconId = 133;    // the options dialog's play button
inline constexpr int kBrowseIconId = 134;  // the options dialog's browse button
// The skin's size, and the window's where the skin did not load.
inline constexpr platform::Size kSkinSize{227, 328};
inline constexpr platform::Size kMainTemplateDlu{151, 202};

inline constexpr const char* kMainCaption = version::kMainCaption;
inline constexpr const char* kTrayTip = "Corvane";
inline constexpr const char* kGamePageUrl = "https://www.pogo.com/";

// Control ids.
inline constexpr int IDC_AUTOPLAY = 1003;
inline constexpr int IDC_SHOWHINT = 1004;
inline constexpr int IDC_PLAYHINT = 1005;
inline constexpr int IDC_COLLAPSE = 1006;
inline constexpr int IDC_DISPLAY = 1009;        // host of the hint panel
inline constexpr int IDC_HIDDEN_STATIC = 1010;  // never shown
inline constexpr int IDC_TEST = 1011;           // never shown, no action

// The template's controls that keep their template place (dialog units).
inline constexpr DialogRect kHintPanelDlu{5, 7, 141, 109};
inline constexpr DialogRect kHiddenStaticDlu{82, 145, 37, 8};
inline constexpr DialogRect kTestButtonDlu{50, 188, 50, 14};
inline constexpr const char* kTestButtonText = "TEST";

// ---- the bitmap buttons ----

// Pictures of a bitmap button, by resource id: normal, hover, pressed, disabled.
using ButtonBitmaps = std::array<int, 4>;

inline constexpr platform::Size kButtonSize{102, 30};

struct MainButton {
    int id;
    const char* text;
    platform::Point position;  // client pixels of the expanded window
};
// In the order the skinned dialog binds them.
inline constexpr std::array<MainButton, 4> kMainButtons{{
    {IDC_AUTOPLAY, "AutoPlay", {114, 236}},
    {IDC_PLAYHINT, "Play Hint", {7, 266}},
    {IDC_SHOWHINT, "Show Hint", {7, 237}},
    {IDC_COLLAPSE, "Collapse", {114, 266}},
}};
inline constexpr int kDefaultButton = IDC_SHOWHINT;
inline constexpr const char* kExpandText = "Expand";

inline constexpr ButtonBitmaps kAutoPlayOffBitmaps{150, 151, 152, 164};
inline constexpr ButtonBitmaps kAutoPlayOnBitmaps{153, 154, 155, 159};
inline constexpr ButtonBitmaps kPlayHintBitmaps{144, 145, 146, 162};
inline constexpr ButtonBitmaps kShowHintBitmaps{147, 148, 149, 163};
inline constexpr ButtonBitmaps kCollapseBitmaps{138, 139, 140, 160};
inline constexpr ButtonBitmaps kExpandBitmaps{141, 142, 143, 161};

// The pictures a button starts with (auto-play off, expanded); none for an unknown id.
std::optional<ButtonBitmaps> initialBitmaps(int buttonId);
constexpr ButtonBitmaps autoPlayBitmaps(bool on) {
    return on ? kAutoPlayOnBitmaps : kAutoPlayOffBitmaps;
}
constexpr ButtonBitmaps collapseBitmaps(bool expanded) {
    return expanded ? kCollapseBitmaps : kExpandBitmaps;
}

// Which hint buttons are enabled: auto-play on disables both; off enables Play Hint, and Show
// Hint only while expanded. AutoPlay and Collapse are always enabled.
struct HintButtonStates {
    bool showHint = true;
    bool playHint = true;
    friend constexpr bool operator==(const HintButtonStates&, const HintButtonStates&) = default;
};
constexpr HintButtonStates hintButtonStates(bool autoPlayOn, bool expanded) {
    return {!autoPlayOn && expanded, !autoPlayOn};
}

// ---- collapse ----

// The height Collapse takes from the window and the rows of skin it skips.
inline constexpr int kCollapseDelta = controller::kCollapseDelta;

// A button's client rectangle (right and bottom excluded) in the expanded or collapsed window;
// nothing for an unknown id.
std::optional<platform::Rect> buttonRect(int buttonId, bool expanded);
// The first skin row drawn at the client's top.
constexpr int skinSourceTop(int expanded, int collapseDelta) {
    return expanded != 0 ? 0 : collapseDelta;
}

// ---- high-resolution screens ----

inline constexpr int kHighResolutionDpiSum = 194;  // LOGPIXELSX + LOGPIXELSY from here on
inline constexpr int kHigherResolutionDpiSum = 242;
inline constexpr int kHighestResolutionDpiSum = 290;
inline constexpr double kHighResolutionWidthFactor = 1.03;
inline constexpr double kHighResolutionHeightFactor = 1.18;
inline constexpr double kHigherResolutionHeightFactor = 1.21;
inline constexpr double kHighestResolutionHeightFactor = 1.39;
// Where the hint panel goes on a high-resolution screen (client pixels).
inline constexpr DialogRect kHintPanelHighResolution{8, 11, 220, 180};

// The height factor for a sum of dots per inch; nothing below kHighResolutionDpiSum.
std::optional<double> highResolutionHeightFactor(int dpiSum);
// The window's outer size on a screen with this sum of dots per inch, each side truncated to
// whole pixels; nothing where the template's size stays.
std::optional<platform::Size> highResolutionWindowSize(int dpiSum, platform::Size skin = kSkinSize);

// ---- status lines ----

inline constexpr int kStatusLineCount = 6;
inline constexpr int kStatusMain = 0;        // the controller's main status
inline constexpr int kStatusElapsed = 1;     // elapsed auto-play time
inline constexpr int kStatusGames = 2;       // "Games: %d"
inline constexpr int kStatusScreenInfo = 3;  // the bug report's screen information
inline constexpr int kStatusWins = 4;        // "Wins: %d"
inline constexpr int kStatusUnused = 5;      // never written

// The status font: Arial 10 points at a fixed 96 dots per inch, normal weight.
inline constexpr const char* kStatusFontFace = "Arial";
inline constexpr int kStatusFontPixels = mulDiv(10, 96, 72);  // 13
inline constexpr int kStatusFontWeight = 400;

// Where a line is drawn for a client area of this size (right and bottom excluded). The
// rectangles hang from the bottom edge, so they follow Collapse without being moved.
platform::Rect statusLineRect(int line, platform::Size client);
// Line 0 in white, the others in black.
constexpr platform::Colour statusLineColour(int line) {
    return line == kStatusMain ? platform::makeColour(255, 255, 255) : platform::makeColour(0, 0, 0);
}

// "Screen: kind:x,y", shown while a bug report is open for a located game.
std::string screenInfoText(int screenKind, platform::Point anchor);
inline constexpr const char* kScreenInfoAfterReport = " ";

// ---- menus ----

inline constexpr int ID_PROGRAM_OPTIONS = 32771;
inline constexpr int ID_REQUEST_FEATURE = 32772;
inline constexpr int ID_ABOUT = 32774;
inline constexpr int ID_WEBSITE = 32775;
inline constexpr int ID_BUG_REPORT = 32777;
inline constexpr int ID_POGO = 32778;
inline constexpr int ID_INSTRUCTIONS = 32781;
inline constexpr int ID_TRAY_RESTORE = 32789;
inline constexpr int ID_TRAY_OPTIONS = 32791;
inline constexpr int ID_APP_EXIT = 57665;

inline constexpr int IDR_MAIN_MENU = 129;
inline constexpr int IDR_TRAY_MENU = 137;

// One item of a menu, in order; a separator has no text and command 0.
struct MenuItem {
    const char* popup;  // the popup it belongs to
    const char* text;
    int command;
};
inline constexpr std::array<MenuItem, 10> kMainMenu{{
    {"Options", "Program options", ID_PROGRAM_OPTIONS},
    {"Options", nullptr, 0},
    {"Options", "Request a feature", ID_REQUEST_FEATURE},
    {"Rooms", "Pogo", ID_POGO},
    {"Help", "About Corvane", ID_ABOUT},
    {"Help", nullptr, 0},
    {"Help", "Website", ID_WEBSITE},
    {"Help", "Instructions", ID_INSTRUCTIONS},
    {"Help", nullptr, 0},
    {"Help", "&Submit a bug report", ID_BUG_REPORT},
}};
inline constexpr std::array<MenuItem, 5> kTrayMenu{{
    {"POPUP", "Restore", ID_TRAY_RESTORE},
    {"POPUP", nullptr, 0},
    {"POPUP", "Options", ID_TRAY_OPTIONS},
    {"POPUP", nullptr, 0},
    {"POPUP", "Exit", ID_APP_EXIT},
}};

// ---- the dialog's behaviour ----

// Where the game was found, for the bug report.
struct GameLayout {
    int screenKind = 0;  // 0 when no layout was found
    platform::Point anchor{0, 0};
    platform::WindowId window = platform::kNoWindow;
};

// The layout as the reader knows it now: the screen it read last, its anchor, and the window.
GameLayout currentGameLayout(const model::BoardState& board, const model::GameReader& reader,
                             platform::WindowId window);

inline constexpr const char* kBugReportTopic = "hlpmenu";

// The entry points of the maker's support library that the menus reach.
enum class SupportEntry { HelpFile, Forum, RequestAFeature };

// What the main window's buttons and the window itself ask of the controller.
class MainCommands {
  public:
    virtual ~MainCommands() = default;
    virtual void toggleAutoPlay() = 0;
    virtual void showHint() = 0;
    virtual void playHint() = 0;
    virtual void collapseExpand() = 0;
    // The user minimised the window (the controller sends it to the tray when asked to).
    virtual void minimizeRequested() = 0;
};

// What the main dialog's logic asks of its window.
class MainDialogHost {
  public:
    virtual ~MainDialogHost() = default;
    virtual bool setStatusText(int line, const std::string& text, bool redraw) = 0;
    // Topmost or not, without moving or sizing the window.
    virtual void applyTopmost(bool on) = 0;
    // Runs the options dialog modally; true when it ended with OK.
    virtual bool runProgramOptions() = 0;
    virtual void runAbout() = 0;
    // The support library's bug report for the game window (none when unknown), modal.
    virtual void runBugReport(const std::string& topic, platform::WindowId gameWindow) = 0;
    virtual void callSupport(SupportEntry entry) = 0;
    virtual void restoreFromTray() = 0;
    // Closes the main window (the program ends).
    virtual void closeWindow() = 0;
};

struct MainDialogParts {
    MainDialogHost& host;
    model::RunState& run;
    SettingsAccess& settings;
    platform::Shell& shell;
    std::function<GameLayout()> gameLayout;  // may be empty: no layout known
    // Seeded with the clock's local time in seconds at initialisation; either may be null.
    platform::Random* random = nullptr;
    const platform::EventLoop* clock = nullptr;
};

class MainDialogLogic {
  public:
    explicit MainDialogLogic(MainDialogParts parts);

    // The settings part of initialisation: loads the settings, applies AlwaysOnTop, plays the
    // start-up sound, writes the initial status lines.
    void initDialog();
    // Runs a menu command; false for an id no menu has.
    bool onCommand(int id);

    GameLayout gameLayout() const;

  private:
    void programOptions();
    void bugReport();

    MainDialogParts parts_;
};

// The settings as a bug report lists them.
std::string describeSettings(const model::SettingValues& settings);

}  // namespace corvane::program
