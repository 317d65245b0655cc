/*
 * Implements the main dialog's portable logic: lookups in the button table, the high-resolution
 * size rule, status-line geometry and text, and the menu commands. MainDialogLogic keeps the parts
 * the front end hands it and works only through MainDialogHost, SettingsAccess and Shell.
 * initDialog loads run.settings, and programOptions replaces them after an options dialog ends
 * with OK. The bug report reads the game layout through the optional gameLayout callback and
 * writes the screen-info status line before and after the modal report.
 */
#include "program/main_dialog.h"

#include <cstdio>
#include <sstream>

namespace corvane::program {

namespace {

// Linear search of the four-entry kMainButtons table; a null result is what buttonRect turns into
// nullopt for an unknown id.
const MainButton* findButton(int buttonId) {
    for (const MainButton& b : kMainButtons)
        if (b.id == buttonId)
            return &b;
    return nullptr;
}

}  // namespace

// Auto-play starts off and the window starts expanded, so AutoPlay gets the off pictures and
// Collapse the collapse pictures rather than the expand ones; each hint button has a single set.
std::optional<ButtonBitmaps> initialBitmaps(int buttonId) {
    switch (buttonId) {
        case IDC_AUTOPLAY:
            return autoPlayBitmaps(false);
        case IDC_PLAYHINT:
            return kPlayHintBitmaps;
        case IDC_SHOWHINT:
            return kShowHintBitmaps;
        case IDC_COLLAPSE:
            return collapseBitmaps(true);
        default:
            return std::nullopt;
    }
}

std::optional<platform::Rect> buttonRect(int buttonId, bool expanded) {
    const MainButton* b = findButton(buttonId);
    if (b == nullptr)
        return std::nullopt;
    // Collapsed, the window loses kCollapseDelta rows at its top, so every button moves up by that
    // amount; Show Hint at y 237 sits at 237 - kCollapseDelta.
    const int top = b->position.y - (expanded ? 0 : kCollapseDelta);
    // Right and bottom are exclusive: AutoPlay expanded gives {114, 236, 216, 266}.
    return platform::Rect{b->position.x, top, b->position.x + kButtonSize.width, top + kButtonSize.height};
}

// Checked from the top band down, so the highest threshold reached wins: 194 to 241 gives 1.18,
// 242 to 289 gives 1.21, 290 and above 1.39.
std::optional<double> highResolutionHeightFactor(int dpiSum) {
    if (dpiSum < kHighResolutionDpiSum)
        return std::nullopt;
    if (dpiSum >= kHighestResolutionDpiSum)
        return kHighestResolutionHeightFactor;
    if (dpiSum >= kHigherResolutionDpiSum)
        return kHigherResolutionHeightFactor;
    return kHighResolutionHeightFactor;
}

std::optional<platform::Size> highResolutionWindowSize(int dpiSum, platform::Size skin) {
    const std::optional<double> f = highResolutionHeightFactor(dpiSum);
    if (!f)
        return std::nullopt;
    // Width always scales by 1.03 and both sides truncate toward zero: the 227x328 skin gives
    // nothing at a sum of 192 and 233x387 at 200.
    return platform::Size{static_cast<int>(skin.width * kHighResolutionWidthFactor),
                          static_cast<int>(skin.height * *f)};
}

platform::Rect statusLineRect(int line, platform::Size client) {
    const int w = client.width;
    const int h = client.height;
    // Every coordinate is an offset from the client's right or bottom edge; a 227x328 client puts
    // the main line at {9, 307, 152, 324}. An unknown line gets an empty rectangle.
    switch (line) {
        case kStatusMain:
            return {9, h - 21, w - 75, h - 4};
        case kStatusElapsed:
            return {w - 59, h - 19, w, h - 4};
        case kStatusGames:
            return {w - 218, h - 138, w - 116, h - 125};
        case kStatusScreenInfo:
            return {w - 115, h - 138, w - 5, h - 125};
        case kStatusWins:
            return {w - 218, h - 123, w - 5, h - 108};
        case kStatusUnused:
            return {w - 115, h - 125, w - 5, h - 110};
        default:
            return {};
    }
}

std::string screenInfoText(int screenKind, platform::Point anchor) {
    char text[64];
    // Kind 2 at (10, 20) gives "Screen: 2:10,20"; snprintf cuts anything longer than 63
    // characters.
    std::snprintf(text, sizeof text, "Screen: %d:%d,%d", screenKind, anchor.x, anchor.y);
    return text;
}

std::string describeSettings(const model::SettingValues& s) {
    std::ostringstream out;
    // Each value follows its label on its own line, with the stream's default formatting, so bool
    // fields print as 1 or 0.
    out << "PlaySpeed: " << s.PlaySpeed << "\nAlwaysHint: " << s.AlwaysHint
        << "\nMinimizeToTray: " << s.MinimizeToTray << "\nAlwaysOnTop: " << s.AlwaysOnTop
        << "\nAlwaysPlayAgain: " << s.AlwaysPlayAgain << "\nPlayTime: " << s.PlayTime
        << "\nPlaySoundOnStart: " << s.PlaySoundOnStart << "\nSoundFile: " << s.SoundFile;
    return out.str();
}

MainDialogLogic::MainDialogLogic(MainDialogParts parts) : parts_(std::move(parts)) {}

GameLayout currentGameLayout(const model::BoardState& board, const model::GameReader& reader,
                             platform::WindowId window) {
    GameLayout layout;
    layout.screenKind = static_cast<int>(board.screenKind);
    layout.anchor = reader.gameAnchor();
    layout.window = window;
    return layout;
}

GameLayout MainDialogLogic::gameLayout() const {
    // An empty callback yields the default layout with screenKind 0 and kNoWindow, so bugReport
    // shows no screen info.
    return parts_.gameLayout ? parts_.gameLayout() : GameLayout{};
}

void MainDialogLogic::initDialog() {
    model::RunState& run = parts_.run;
    // Each run clicks other points of the regions than the run before.
    if (parts_.random != nullptr && parts_.clock != nullptr)
        parts_.random->seed(static_cast<std::uint32_t>(parts_.clock->localSeconds()));
    // Loaded before AlwaysOnTop and the start-up sound are applied, because both read these
    // values.
    run.settings = parts_.settings.load();
    parts_.host.applyTopmost(run.settings.AlwaysOnTop);
    // A missing sound file is not reported.
    if (run.settings.PlaySoundOnStart && !run.settings.SoundFile.empty())
        parts_.shell.playWavAsync(parts_.settings.soundPath(run.settings.SoundFile));
    // Both counters start at zero and are redrawn at once.
    parts_.host.setStatusText(kStatusGames, "Games: 0", true);
    parts_.host.setStatusText(kStatusWins, "Wins: 0", true);
}

bool MainDialogLogic::onCommand(int id) {
    MainDialogHost& host = parts_.host;
    // Both the main and the tray menu's options items share one path; every handled id returns
    // true so the front end knows the command was taken.
    switch (id) {
        case ID_PROGRAM_OPTIONS:
        case ID_TRAY_OPTIONS:
            programOptions();
            return true;
        case ID_REQUEST_FEATURE:
            host.callSupport(SupportEntry::RequestAFeature);
            return true;
        case ID_ABOUT:
            host.runAbout();
            return true;
        case ID_WEBSITE:
            host.callSupport(SupportEntry::Forum);
            return true;
        case ID_BUG_REPORT:
            bugReport();
            return true;
        case ID_POGO:
            parts_.shell.openUrl(kGamePageUrl);
            return true;
        case ID_INSTRUCTIONS:
            host.callSupport(SupportEntry::HelpFile);
            return true;
        case ID_TRAY_RESTORE:
            host.restoreFromTray();
            return true;
        case ID_APP_EXIT:
            host.closeWindow();
            return true;
        default:
            return false;
    }
}

void MainDialogLogic::programOptions() {
    // Cancel changes nothing; OK wrote the file, which is read back at once.
    if (!parts_.host.runProgramOptions())
        return;
    // Reloaded from storage instead of taken from the dialog, then AlwaysOnTop is applied again.
    parts_.run.settings = parts_.settings.load();
    parts_.host.applyTopmost(parts_.run.settings.AlwaysOnTop);
}

void MainDialogLogic::bugReport() {
    const GameLayout layout = gameLayout();
    // A screenKind of 0 means no layout was found, so the line is left alone; it is overwritten
    // with kScreenInfoAfterReport only after the modal report returns.
    if (layout.screenKind != 0)
        parts_.host.setStatusText(kStatusScreenInfo, screenInfoText(layout.screenKind, layout.anchor), true);
    parts_.host.runBugReport(kBugReportTopic, layout.window);
    parts_.host.setStatusText(kStatusScreenInfo, kScreenInfoAfterReport, true);
}

}  // namespace corvane::program
