// The Windows front end against real windows: the resources against the portable tables, the
// main dialog (menu commands, buttons, the controller's view, tray, high-resolution rule), the
// options dialog's rules and About.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <memory>

#include "display/zindle_display.h"
#include "imaging/resources.h"
#include "model/board_state.h"
#include "program/about_dialog.h"
#include "support/support.h"
#include "winapp/about_dlg.h"
#include "winapp/base_template_dlg.h"
#include "winapp/program_options.h"
#include "winapp/win_util.h"
#include "winapp_doubles.h"

namespace corvane::winapp {
namespace {

using testing::click;
using testing::MemorySettings;
using testing::RecordingShell;
using testing::whileModal;

// The system class of windows made from dialog templates; whileModal looks for the About and
// Options windows by this class and their caption.
const wchar_t* const kDialogClass = L"#32770";

// Handles every message already queued on this thread and returns once the queue is empty, without
// waiting. Tests call it after showing, minimising or redrawing, so the handlers have run before
// anything is checked.
void pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Counts each controller call, so a test can check that a button or window event reached exactly
// one entry point. All counters start at zero in each fixture.
struct Commands final : MainCommands {
    int autoPlays = 0, showHints = 0, playHints = 0, collapses = 0, minimizes = 0;
    void toggleAutoPlay() override { ++autoPlays; }
    void showHint() override { ++showHints; }
    void playHint() override { ++playHints; }
    void collapseExpand() override { ++collapses; }
    void minimizeRequested() override { ++minimizes; }
};

// ---- the resources against the portable tables ----

struct FlatItem {
    std::string popup;
    // The popup's caption, repeated on each of its items so that every item can be compared on its
    // own.
    std::string text;  // empty for a separator
    int command;
};

// Walks only two levels, the bar and its popups, and returns one entry per popup item in menu
// order. Names longer than 63 characters are cut off by the 64-character buffers.
std::vector<FlatItem> flatten(HMENU bar) {
    std::vector<FlatItem> out;
    for (int p = 0; p < GetMenuItemCount(bar); ++p) {
        wchar_t name[64] = {};
        GetMenuStringW(bar, static_cast<UINT>(p), name, 64, MF_BYPOSITION);
        HMENU popup = GetSubMenu(bar, p);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(popup, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            const UINT id = GetMenuItemID(popup, i);
            // GetMenuItemID gives 0xFFFFFFFF for an item that opens a nested popup, and that is
            // stored as command 0. A nested popup's own items are not listed.
            out.push_back({narrow(name), narrow(text), id == 0xFFFFFFFFu ? 0 : static_cast<int>(id)});
        }
    }
    return out;
}

// Loads the menu resource, checks its item count, then compares popup, text and command item by
// item. A null text in the table stands for a separator, whose menu string is empty.
template <std::size_t N>
void expectMenu(int menuId, const std::array<program::MenuItem, N>& table) {
    HMENU menu = LoadMenuW(resourceModule(), MAKEINTRESOURCEW(menuId));
    ASSERT_NE(menu, nullptr) << "menu " << menuId;
    const std::vector<FlatItem> items = flatten(menu);
    // Destroyed before the assertions, so a failing ASSERT that returns early does not leak the
    // menu.
    DestroyMenu(menu);
    ASSERT_EQ(items.size(), N) << "menu " << menuId;
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE("menu " + std::to_string(menuId) + " item " + std::to_string(i));
        EXPECT_EQ(items[i].popup, table[i].popup);
        EXPECT_EQ(items[i].text, table[i].text == nullptr ? "" : table[i].text);
        EXPECT_EQ(items[i].command, table[i].command);
    }
}

TEST(WinResources, MenusAreThePortableMenus) {
    expectMenu(program::IDR_MAIN_MENU, program::kMainMenu);
    expectMenu(program::IDR_TRAY_MENU, program::kTrayMenu);
}

// Every picture of every button state must load at exactly the button size, and the skin at the
// skin size. The marker and the icons need only load.
TEST(WinResources, PicturesOfEveryButtonStateAndTheIconsLoad) {
    for (const auto& set :
         {program::kAutoPlayOffBitmaps, program::kAutoPlayOnBitmaps, program::kPlayHintBitmaps,
          program::kShowHintBitmaps, program::kCollapseBitmaps, program::kExpandBitmaps})
        for (int id : set) {
            HBITMAP b = loadBitmap(id);
            ASSERT_NE(b, nullptr) << id;
            BITMAP info{};
            GetObjectW(b, sizeof info, &info);
            EXPECT_EQ(info.bmWidth, program::kButtonSize.width) << id;
            EXPECT_EQ(info.bmHeight, program::kButtonSize.height) << id;
        }
    BITMAP skin{};
    ASSERT_NE(loadBitmap(program::kSkinId), nullptr);
    GetObjectW(loadBitmap(program::kSkinId), sizeof skin, &skin);
    EXPECT_EQ(skin.bmWidth, program::kSkinSize.width);
    EXPECT_EQ(skin.bmHeight, program::kSkinSize.height);
    EXPECT_NE(loadBitmap(display::ZindleDisplay::kMarkerId), nullptr);
    for (int id : {program::kIconId, program::kPlayIconId, program::kBrowseIconId})
        EXPECT_NE(loadIcon(id), nullptr) << id;
}

// TRUE for WM_INITDIALOG and FALSE otherwise leaves all handling to the system, so the template is
// shown with no program code moving or changing its controls.
INT_PTR CALLBACK plainDialog(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Opens the options template with no logic and checks the client size and the place of each
// control against the table, in pixels computed for this dialog by dialogRect. Entries with
// IDC_NONE have no id to look up and are skipped.
TEST(WinResources, OptionsTemplateHasEveryControlOfThePortableTableInItsPlace) {
    HWND dialog = CreateDialogParamW(resourceModule(), MAKEINTRESOURCEW(program::IDD_PROGRAM_OPTIONS),
                                     nullptr, &plainDialog, 0);
    ASSERT_NE(dialog, nullptr);
    RECT client{};
    GetClientRect(dialog, &client);
    const platform::Rect size =
        dialogRect(dialog, {0, 0, program::kOptionsTemplateDlu.width, program::kOptionsTemplateDlu.height});
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    int checked = 0;
    for (const program::TemplateControl& c : program::kOptionsControls) {
        if (c.id == program::IDC_NONE)
            continue;
        SCOPED_TRACE(c.text);
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr);
        const platform::Rect want = dialogRect(dialog, c.dlu);
        const platform::Rect got = childRect(control);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.width(), want.width());
        if (c.kind != program::ControlKind::DropDownList) {  // the template's height includes the open list
            EXPECT_EQ(got.height(), want.height());
        }
        ++checked;
    }
    // The count pins the number of table entries with an id, so an entry that stopped being
    // checked would fail here rather than pass quietly.
    EXPECT_EQ(checked, 14);
    wchar_t cls[64] = {};
    GetClassNameW(GetDlgItem(dialog, program::IDC_SPEED), cls, 64);
    // The speed control must be a real trackbar, since the options tests drive it with TBM_ and
    // WM_HSCROLL messages.
    EXPECT_STREQ(cls, TRACKBAR_CLASSW);
    DestroyWindow(dialog);
}

TEST(WinResources, AboutTemplateHasTheLinkAreasAndNotices) {
    HWND dialog =
        CreateDialogParamW(resourceModule(), MAKEINTRESOURCEW(program::IDD_ABOUT), nullptr, &plainDialog, 0);
    ASSERT_NE(dialog, nullptr);
    // The two link areas are hidden in the template. The About test clicks the dialog itself at
    // the centre of each area, not the controls. The two notices are visible text.
    const struct {
        int id;
        program::DialogRect dlu;
        bool visible;
    } controls[] = {{program::IDC_WEBSITE_LINK, program::kWebsiteLinkDlu, false},
                    {program::IDC_CONTACT_LINK, program::kContactLinkDlu, false},
                    {program::IDC_LEGAL_WARNING, program::kLegalWarningDlu, true},
                    {program::IDC_TRADEMARK_NOTICE, program::kTrademarkNoticeDlu, true}};
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(childRect(control), dialogRect(dialog, c.dlu)) << c.id;
        EXPECT_EQ((GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0, c.visible) << c.id;
    }
    DestroyWindow(dialog);
}

// ---- the main dialog ----

class MainDialogTest : public ::testing::Test {
  protected:
    // The default setup uses default options. The overload lets HighResolutionTest pass a
    // resolution, and lets StartUpAppliesTheLoadedSettings rebuild the window after changing the
    // stored settings.
    void SetUp() override { SetUp({}); }
    void SetUp(MainDialogOptions options) {
        // Each time the window reports that it has closed, `closed` goes up by one; the Exit and
        // end-of-session tests expect exactly one.
        options.closed = [this] { ++closed; };
        // Unless the options supply bugReport, saved reports go to a folder under the system temp
        // directory.
        if (!options.bugReport)
            options.bugReportFolder =
                (std::filesystem::temp_directory_path() / "corvane-winapp-test").string();
        // The layout and hint-reason callbacks read the fixture's fields each time they are
        // called. A test can therefore change layoutKind or hintReason after the window exists;
        // the layout's other values stay fixed at {10, 20} and 0x1234.
        dialog = std::make_unique<CBaseTemplateDlg>(
            MainDialogServices{run, display, shell, settings,
                               [this] {
                                   return program::GameLayout{layoutKind, {10, 20}, 0x1234};
                               },
                               [this] { return hintReason; }},
            std::move(options));
        // The commands are attached before the window is shown. The pump lets messages queued by
        // showing be handled before the test body runs.
        ASSERT_TRUE(dialog->create());
        dialog->setCommands(&commands);
        dialog->show();
        pump();
    }
    // The window is destroyed here, so each test ends with it gone, and a test that already reset
    // it leaves nothing to do.
    void TearDown() override { dialog.reset(); }
    HWND hwnd() const { return dialog->hwnd(); }
    // Sent, not posted, so the handler has finished when this returns. High word 0 and lParam 0
    // make it look like a menu command, not a control notification.
    void command(int id) { SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // Members are built in declaration order, so display has to stay below run, board and
    // resources, which it is given.
    model::RunState run;
    model::BoardState board;
    imaging::ResourceStore resources;
    display::ZindleDisplay display{run, board, resources};
    RecordingShell shell;
    MemorySettings settings;
    Commands commands;
    int closed = 0;
    int layoutKind = 0;
    std::string hintReason;
    std::unique_ptr<CBaseTemplateDlg> dialog;
};

TEST_F(MainDialogTest, OpensAtTheSkinsSizeWithTheButtonsInPlaceAndTheCountersShown) {
    EXPECT_EQ(dialog->clientSize(), program::kSkinSize);
    for (const program::MainButton& b : program::kMainButtons)
        EXPECT_EQ(childRect(GetDlgItem(hwnd(), b.id)), *program::buttonRect(b.id, true)) << b.text;
    const program::DialogRect panel = program::dluToPixels(program::kHintPanelDlu);
    EXPECT_EQ(childRect(dialog->hintPanel()),
              platform::Rect({panel.x, panel.y, panel.x + panel.width, panel.y + panel.height}));
    EXPECT_EQ(dialog->statusText(program::kStatusGames), "Games: 0");
    EXPECT_EQ(dialog->statusText(program::kStatusWins), "Wins: 0");
    EXPECT_EQ(narrow(windowText(hwnd())), program::kMainCaption);
    EXPECT_NE(GetMenu(hwnd()), nullptr);
    // Always on top by default, and the default button starts lit.
    EXPECT_TRUE(dialog->topmost());
    EXPECT_TRUE(dialog->showHintButton().hover());
}

// The settings are read when the window opens: always on top as stored, and the start-up
// sound played when it is on and names a file.
TEST_F(MainDialogTest, StartUpAppliesTheLoadedSettings) {
    // Case 1: on top off, with sound on and a file, plays that file once. Case 2: a sound with no
    // file plays nothing. Case 3: sound off plays nothing, even with a file.
    const struct {
        bool onTop, sound;
        std::string file;
        std::vector<std::string> played;
    } cases[] = {{false, true, "ding.wav", {"C:\\corvane\\ding.wav"}},
                 {true, true, "", {}},
                 {true, false, "ding.wav", {}}};
    for (const auto& c : cases) {
        // The old window goes first, and the recorded sounds are cleared, so each case sees only
        // its own start-up. SetUp then builds a fresh window from the changed stored settings.
        dialog.reset();
        shell.sounds.clear();
        settings.stored.AlwaysOnTop = c.onTop;
        settings.stored.PlaySoundOnStart = c.sound;
        settings.stored.SoundFile = c.file;
        SetUp({});
        EXPECT_EQ(dialog->topmost(), c.onTop) << c.file;
        // The loaded settings are copied into the run state whole, not only the fields the case
        // changed.
        EXPECT_EQ(run.settings, settings.stored);
        EXPECT_EQ(shell.sounds, c.played) << c.sound << c.file;
    }
}

TEST_F(MainDialogTest, ButtonsGoToTheController) {
    const struct {
        int id;
        // A pointer to member lets one table drive all four buttons. Each click must bring its own
        // counter to exactly 1.
        int Commands::*count;
    } cases[] = {{program::IDC_AUTOPLAY, &Commands::autoPlays},
                 {program::IDC_SHOWHINT, &Commands::showHints},
                 {program::IDC_PLAYHINT, &Commands::playHints},
                 {program::IDC_COLLAPSE, &Commands::collapses}};
    for (const auto& c : cases) {
        click(hwnd(), c.id);
        EXPECT_EQ(commands.*(c.count), 1) << c.id;
    }
    // Minimising through the system, then pumping, must reach minimizeRequested once.
    ShowWindow(hwnd(), SW_MINIMIZE);
    pump();
    EXPECT_EQ(commands.minimizes, 1);
}

TEST_F(MainDialogTest, AutoPlayLookSetsPicturesAndHintButtons) {
    // Auto play on disables both hint buttons whether expanded or not. Off and expanded enables
    // both. Off and collapsed enables only Play Hint.
    const struct {
        bool on, expanded, showHint, playHint;
    } cases[] = {{true, true, false, false},
                 {false, true, true, true},
                 {false, false, false, true},
                 {true, false, false, false}};
    for (const auto& c : cases) {
        dialog->setAutoPlayLook(c.on, c.expanded);
        EXPECT_EQ(dialog->autoPlayButton().bitmaps(), program::autoPlayBitmaps(c.on));
        EXPECT_EQ(IsWindowEnabled(dialog->showHintButton().hwnd()) != FALSE, c.showHint)
            << c.on << c.expanded;
        EXPECT_EQ(IsWindowEnabled(dialog->playHintButton().hwnd()) != FALSE, c.playHint)
            << c.on << c.expanded;
        // A disabled button never shows its hover picture.
        if (!c.showHint) {
            EXPECT_EQ(dialog->showHintButton().currentPicture(false), CBitmapBtn::Picture::Disabled);
        }
    }
}

// The button is not lit at first, because the window opened with Show Hint lit. A move with no
// mouse button down lights it; a press then shows Pressed; leaving unlights it.
TEST_F(MainDialogTest, HoverFollowsThePointerAndTheCursorIsAHand) {
    CBitmapBtn& b = dialog->autoPlayButton();
    EXPECT_FALSE(b.hover());
    SendMessageW(b.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(b.hover());
    EXPECT_EQ(b.currentPicture(false), CBitmapBtn::Picture::Hover);
    EXPECT_EQ(b.currentPicture(true), CBitmapBtn::Picture::Pressed);
    SendMessageW(b.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(b.hover());
    // Dragged over with the button already down: no hover.
    SendMessageW(b.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(b.hover());
    // WM_SETCURSOR for the client area is answered by setting the system hand cursor, which
    // GetCursor then returns.
    SendMessageW(b.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(b.hwnd()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
}

// The hint panel shows the display: the board picture stretched into it, the marker on the move.
TEST_F(MainDialogTest, HintPanelShowsTheBoardAndTheMarkerOnTheMove) {
    // One flat colour fills the whole board picture, so any pixel inside the drawn board that is
    // not the marker reads back exactly as `felt`.
    const COLORREF felt = 0x00A05020;
    board.boardImage = platform::Image(420, 320, platform::colourToPixel(felt));
    board.boardImageRect = {100, 50, 519, 369};
    run.bestMove.store({310, 210});
    display.setScreenCode(model::ScreenCode::blank());
    display.setActions({13});
    HWND panel = dialog->hintPanel();
    // UPDATENOW paints before returning, so the pixels read below are the new picture.
    RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump();
    RECT r{};
    GetClientRect(panel, &r);
    // The panel size is asserted first because every pixel position below depends on it.
    ASSERT_EQ(r.right, 212);
    ASSERT_EQ(r.bottom, 177);
    HDC dc = GetDC(panel);
    // The board at most 210 x 160 at (1, 6); the marker centred on (210/420*210+1, 160/320*160+6).
    EXPECT_EQ(GetPixel(dc, 10, 20), felt);
    EXPECT_EQ(GetPixel(dc, 205, 160), felt);
    // The best move (310, 210) minus the board rectangle's origin (100, 50) is (210, 160) in the
    // picture. At half scale that is (105, 80), and the board's offset (1, 6) moves it to (106,
    // 86).
    EXPECT_NE(GetPixel(dc, 106, 86), felt);
    ReleaseDC(panel, dc);
}

// The hint panel's tooltip gives the engine's reason for the hint, asked for when it shows;
// the tooltip window does not hold the main window in (or out of) the topmost band.
TEST_F(MainDialogTest, HintPanelTooltipGivesTheReasonAndTopmostStillFollowsTheSetting) {
    HWND tip = dialog->hintTooltip();
    ASSERT_NE(tip, nullptr);
    // The tooltip has no owner window.
    EXPECT_EQ(GetWindow(tip, GW_OWNER), nullptr);
    // Asks the tooltip for the text of the tool keyed by the main window and the panel's handle.
    // The reason is fetched when the text is asked for, so the current hintReason comes back.
    const auto tooltipText = [&] {
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = hwnd();
        tool.uId = reinterpret_cast<UINT_PTR>(dialog->hintPanel());
        tool.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return narrow(text);
    };
    // The empty string checks that an empty reason gives an empty tooltip, not the previous text.
    for (const char* reason : {"Play the 200 on the middle trail: it reaches 1000.", ""}) {
        hintReason = reason;
        EXPECT_EQ(tooltipText(), reason);
    }
    EXPECT_TRUE(dialog->topmost());
    // Turning on top off, on and off again must each take effect.
    for (bool on : {false, true, false}) {
        dialog->applyTopmost(on);
        pump();
        EXPECT_EQ(dialog->topmost(), on) << on;
    }
    // Gone with the main window.
    dialog.reset();
    EXPECT_FALSE(IsWindow(tip));
}

// The collapse steps are driven one by one here. Afterwards the buttons must sit at their
// collapsed rectangles, the height must be the skin height minus the delta, and the collapse
// button must show Expand.
TEST_F(MainDialogTest, CollapseGeometryMovesButtonsAndShrinksTheWindow) {
    const int d = program::kCollapseDelta;
    dialog->setHintPanelVisible(false);
    dialog->moveButtons(-d);
    dialog->changeWindowHeight(-d);
    dialog->setExpandedLook(false);
    dialog->setCollapseButtonText(program::kExpandText);
    EXPECT_FALSE(IsWindowVisible(dialog->hintPanel()));
    for (const program::MainButton& b : program::kMainButtons)
        EXPECT_EQ(childRect(GetDlgItem(hwnd(), b.id)), *program::buttonRect(b.id, false)) << b.text;
    EXPECT_EQ(dialog->clientSize().height, program::kSkinSize.height - d);
    EXPECT_EQ(dialog->collapseButton().bitmaps(), program::kExpandBitmaps);
    EXPECT_EQ(narrow(windowText(dialog->collapseButton().hwnd())), program::kExpandText);
    // The status lines hang from the bottom edge.
    EXPECT_EQ(dialog->statusRect(program::kStatusMain),
              program::statusLineRect(program::kStatusMain,
                                      {program::kSkinSize.width, program::kSkinSize.height - d}));
}

TEST_F(MainDialogTest, StatusLinesOutsideTheSixAreRefused) {
    EXPECT_TRUE(dialog->setStatusText(0, "Monitoring game...", true));
    EXPECT_EQ(dialog->statusText(0), "Monitoring game...");
    EXPECT_FALSE(dialog->setStatusText(6, "x", true));
    EXPECT_FALSE(dialog->setStatusText(-1, "x", true));
}

TEST_F(MainDialogTest, MenuCommandsThatOpenPages) {
    // The game's page, and the bundled help page (written out first) at its sections.
    const struct {
        int id;
        std::string start;
        std::string end;
    } cases[] = {
        {program::ID_POGO, program::kGamePageUrl, program::kGamePageUrl},
        {program::ID_WEBSITE, "file:///", std::string("-help.html#") + support::kHelpAboutSection},
        {program::ID_REQUEST_FEATURE, "file:///", std::string("-help.html#") + support::kHelpFeedbackSection},
        {program::ID_INSTRUCTIONS, "file:///", "-help.html"}};
    for (const auto& c : cases) {
        shell.urls.clear();
        command(c.id);
        ASSERT_EQ(shell.urls.size(), 1u) << c.id;
        const std::string& url = shell.urls[0];
        // rfind from position 0 succeeds only at 0, so this is a starts-with test.
        EXPECT_EQ(url.rfind(c.start, 0), 0u) << url;
        // The URL must be at least as long as the suffix, or the subtraction in the next line
        // would wrap around.
        ASSERT_GE(url.size(), c.end.size());
        EXPECT_EQ(url.substr(url.size() - c.end.size()), c.end) << url;
    }
}

TEST_F(MainDialogTest, TrayHidesAndDoubleClickOrRestoreBringsBack) {
    // Round 0 restores by a double click on the tray icon, round 1 by the tray menu's Restore.
    // Both rounds start by hiding again, so hiding also works after a restore.
    for (int restore : {0, 1}) {
        dialog->hideToTray();
        ASSERT_TRUE(dialog->inTray());
        EXPECT_FALSE(IsWindowVisible(hwnd()));
        if (restore == 0)
            SendMessageW(hwnd(), WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
        else
            command(program::ID_TRAY_RESTORE);
        EXPECT_FALSE(dialog->inTray());
        EXPECT_TRUE(IsWindowVisible(hwnd()));
    }
}

TEST_F(MainDialogTest, ExitClosesTheWindowAndUnknownCommandsDoNothing) {
    // An id that no menu uses is ignored.
    command(40000);
    EXPECT_TRUE(IsWindow(hwnd()));
    // Enter and Escape do not close the main window either.
    command(IDCANCEL);
    EXPECT_TRUE(IsWindow(hwnd()));
    // The handle is kept beforehand so that the same window can be checked after Exit destroys it.
    HWND window = hwnd();
    command(program::ID_APP_EXIT);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(closed, 1);
}

// Windows ending the session closes the program as Exit does, also from the tray; a session
// that goes on (the end was cancelled) leaves it alone.
TEST_F(MainDialogTest, TheEndOfTheSessionClosesTheWindowAlsoFromTheTray) {
    dialog->hideToTray();
    ASSERT_TRUE(dialog->inTray());
    HWND window = hwnd();
    // wParam FALSE means the session goes on, so the window must stay, even though it is in the
    // tray.
    SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(closed, 0);
    // wParam TRUE means the session is ending; the window must close just as Exit closes it, and
    // report the close once.
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(closed, 1);
}

TEST_F(MainDialogTest, AboutIsModalAndItsLinksOpenThePages) {
    std::vector<std::string> seen;
    // whileModal gets the class and caption to look for, the actions to take on the found window,
    // and the call that opens it. `shown` tells whether the window was found.
    const bool shown = whileModal(
        kDialogClass, widen(program::kAboutCaption).c_str(),
        [&](HWND about) {
            EXPECT_EQ(GetWindow(about, GW_OWNER), hwnd());
            // While About is open its owner is disabled. The last check confirms the owner is
            // enabled again afterwards.
            EXPECT_FALSE(IsWindowEnabled(hwnd()));
            EXPECT_EQ(narrow(windowText(GetDlgItem(about, program::IDC_LEGAL_WARNING))),
                      program::kLegalWarningText);
            // Clicking the dialog itself at the centre of each link area must open the About
            // section, then the Feedback section, in that order.
            for (program::DialogRect area : {program::kWebsiteLinkDlu, program::kContactLinkDlu}) {
                const platform::Rect r = dialogRect(about, area);
                SendMessageW(about, WM_LBUTTONDOWN, MK_LBUTTON,
                             MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
            }
            // Outside both links: nothing.
            SendMessageW(about, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            click(about, IDOK);
        },
        [&] { command(program::ID_ABOUT); });
    EXPECT_TRUE(shown);
    ASSERT_EQ(shell.urls.size(), 2u);
    EXPECT_NE(shell.urls[0].find(std::string("#") + support::kHelpAboutSection), std::string::npos)
        << shell.urls[0];
    EXPECT_NE(shell.urls[1].find(std::string("#") + support::kHelpFeedbackSection), std::string::npos)
        << shell.urls[1];
    EXPECT_TRUE(IsWindowEnabled(hwnd()));
}

TEST_F(MainDialogTest, OptionsOkReloadsTheSettingsAndAppliesAlwaysOnTopBothMenus) {
    // Both the main menu's and the tray menu's Options must toggle on top and apply it on OK.
    // wasOnTop is read each round, so the second round toggles it back.
    for (int id : {program::ID_PROGRAM_OPTIONS, program::ID_TRAY_OPTIONS}) {
        const bool wasOnTop = dialog->topmost();
        const bool shown = whileModal(
            kDialogClass, widen(program::kOptionsCaption).c_str(),
            [&](HWND options) {
                click(options, program::IDC_ALWAYS_ON_TOP);
                click(options, IDOK);
            },
            [&] { command(id); });
        ASSERT_TRUE(shown) << id;
        EXPECT_EQ(settings.stored.AlwaysOnTop, !wasOnTop) << id;
        EXPECT_EQ(run.settings.AlwaysOnTop, !wasOnTop) << id;
        EXPECT_EQ(dialog->topmost(), !wasOnTop) << id;
        // OK also sets forceSearch in the run state.
        EXPECT_TRUE(run.forceSearch);
    }
}

TEST_F(MainDialogTest, BugReportOpensTheSupportWindowAndShowsTheScreenMeanwhile) {
    // Layout kind 3 together with the fixture's {10, 20} determines the screen info shown while
    // the report is open.
    layoutKind = 3;
    std::string during;
    std::string saved;
    const bool shown = whileModal(
        widen(support::kBugReportClass).c_str(), widen(support::kBugReportTitle).c_str(),
        [&](HWND report) {
            during = dialog->statusText(program::kStatusScreenInfo);
            // Control 100 takes the description. After OK (Save report), the text of control 102
            // must name the saved file.
            SetDlgItemTextW(report, 100, L"The hint was wrong");
            click(report, IDOK);  // Save report
            saved = narrow(windowText(GetDlgItem(report, 102)));
            // Posted, not sent, so the report closes from its own message loop after this callback
            // returns.
            PostMessageW(report, WM_CLOSE, 0, 0);
        },
        [&] { command(program::ID_BUG_REPORT); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(during, program::screenInfoText(3, {10, 20}));
    // Once the report window is gone, the screen-info line is replaced by the after-report text.
    EXPECT_EQ(dialog->statusText(program::kStatusScreenInfo), program::kScreenInfoAfterReport);
    EXPECT_NE(saved.find("corvane-bug-report-"), std::string::npos) << saved;
}

class HighResolutionTest : public MainDialogTest {
  protected:
    void SetUp() override {
        MainDialogOptions options;
        // 120 dots per inch on each axis sums to 240, the value that picks the window size and
        // that dpiSum returns.
        options.dpi = platform::Size{120, 120};
        MainDialogTest::SetUp(std::move(options));
    }
};

TEST_F(HighResolutionTest, WindowAndHintPanelTakeTheHighResolutionSizes) {
    RECT r{};
    GetWindowRect(hwnd(), &r);
    const platform::Size want = *program::highResolutionWindowSize(240);
    EXPECT_EQ(r.right - r.left, want.width);
    EXPECT_EQ(r.bottom - r.top, want.height);
    const program::DialogRect p = program::kHintPanelHighResolution;
    EXPECT_EQ(childRect(dialog->hintPanel()), platform::Rect({p.x, p.y, p.x + p.width, p.y + p.height}));
    EXPECT_EQ(dialog->dpiSum(), 240);
}

// ---- the options dialog's rules ----

class OptionsTest : public ::testing::Test {
  protected:
    // Opens the dialog on `initial`, lets `drive` act on it (it must end it), and returns the
    // dialog's result.
    INT_PTR run(const std::function<void(HWND)>& drive) {
        // Each run starts the dialog from `initial`, so a test sets fields of `initial` before
        // calling run.
        state.settings = initial;
        CProgramOptions dialog(state, settings, shell);
        // The file picker is replaced by whatever `browsed` holds, so no system dialog opens.
        dialog.setBrowse([this](HWND) { return browsed; });
        INT_PTR result = 0;
        EXPECT_TRUE(whileModal(kDialogClass, widen(program::kOptionsCaption).c_str(), drive,
                               [&] { result = dialog.runModal(nullptr); }));
        return result;
    }
    static bool checked(HWND d, int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED; }
    static bool enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }
    static int playTime(HWND d) {
        return static_cast<int>(SendDlgItemMessageW(d, program::IDC_PLAY_TIME, CB_GETCURSEL, 0, 0));
    }
    static std::string text(HWND d, int id) { return narrow(windowText(GetDlgItem(d, id))); }

    // Default setting values unless a test changes them before run.
    model::SettingValues initial;
    model::RunState state;
    MemorySettings settings;
    RecordingShell shell;
    // Empty unless a test sets a path for Browse to return.
    std::optional<std::string> browsed;
};

// The default settings open with on top and always hint ticked and minimise to tray unticked.
// Sound on start is off, so its three controls are disabled, and the play-time list holds 7
// entries.
TEST_F(OptionsTest, OpensWithTheSettingsInMemoryAndTheRulesApplied) {
    initial.PlaySpeed = 7;
    initial.PlayTime = 2;
    initial.SoundFile = "ding.wav";
    run([&](HWND d) {
        EXPECT_TRUE(checked(d, program::IDC_ALWAYS_ON_TOP));
        EXPECT_TRUE(checked(d, program::IDC_ALWAYS_HINT));
        EXPECT_FALSE(checked(d, program::IDC_MINIMIZE_TO_TRAY));
        EXPECT_EQ(playTime(d), 2);
        EXPECT_EQ(text(d, program::IDC_SOUND_FILE), "ding.wav");
        EXPECT_EQ(SendDlgItemMessageW(d, program::IDC_SPEED, TBM_GETPOS, 0, 0), 7);
        EXPECT_EQ(SendDlgItemMessageW(d, program::IDC_SPEED, TBM_GETRANGEMIN, 0, 0), program::kSpeedMin);
        EXPECT_EQ(SendDlgItemMessageW(d, program::IDC_SPEED, TBM_GETRANGEMAX, 0, 0), program::kSpeedMax);
        EXPECT_EQ(text(d, program::IDC_SPEED_GROUP), program::speedCaption(7));
        EXPECT_EQ(SendDlgItemMessageW(d, program::IDC_PLAY_TIME, CB_GETCOUNT, 0, 0), 7);
        // Sound off: its file box and buttons are disabled.
        for (int id : {program::IDC_SOUND_FILE, program::IDC_PLAY_SOUND, program::IDC_BROWSE})
            EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, program::IDC_PLAY_TIME));
        click(d, IDCANCEL);
    });
    // Cancel writes nothing to the store.
    EXPECT_EQ(settings.saves, 0);
}

// 42 is outside the speed range, so the slider opens at the default speed. The run state is
// corrected to the default even though the dialog is cancelled.
TEST_F(OptionsTest, OutOfRangeSpeedOpensAsTheDefault) {
    initial.PlaySpeed = 42;
    run([&](HWND d) {
        EXPECT_EQ(SendDlgItemMessageW(d, program::IDC_SPEED, TBM_GETPOS, 0, 0), program::kDefaultSpeed);
        click(d, IDCANCEL);
    });
    EXPECT_EQ(state.settings.PlaySpeed, program::kDefaultSpeed);
}

// Ticking sound on start enables its controls and unticking disables them again. Play is pressed
// once, so exactly one sound is recorded.
TEST_F(OptionsTest, SoundRuleEnablesTheSoundControlsAndPlayPlaysTheFile) {
    run([&](HWND d) {
        click(d, program::IDC_SOUND_ON_START);
        for (int id : {program::IDC_SOUND_FILE, program::IDC_PLAY_SOUND, program::IDC_BROWSE})
            EXPECT_TRUE(enabled(d, id)) << id;
        click(d, program::IDC_PLAY_SOUND);
        click(d, program::IDC_SOUND_ON_START);
        EXPECT_FALSE(enabled(d, program::IDC_SOUND_FILE));
        click(d, IDCANCEL);
    });
    EXPECT_EQ(shell.sounds, std::vector<std::string>{"C:\\corvane\\Tavrin.wav"});
}

// Unticking play again disables the play-time list and selects never stop. CB_SETCURSEL sends no
// CBN_SELCHANGE, so the notification is sent by hand.
TEST_F(OptionsTest, NoPlayingAgainMeansNoLimitAndALimitMeansPlayingAgain) {
    initial.PlayTime = 1;
    run([&](HWND d) {
        click(d, program::IDC_ALWAYS_PLAY_AGAIN);
        EXPECT_FALSE(checked(d, program::IDC_ALWAYS_PLAY_AGAIN));
        EXPECT_FALSE(enabled(d, program::IDC_PLAY_TIME));
        EXPECT_EQ(playTime(d), program::kPlayTimeNeverStop);
        // A play time chosen (the list re-enabled by hand, as a user cannot) ticks the box again.
        EnableWindow(GetDlgItem(d, program::IDC_PLAY_TIME), TRUE);
        SendDlgItemMessageW(d, program::IDC_PLAY_TIME, CB_SETCURSEL, 3, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(program::IDC_PLAY_TIME, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, program::IDC_PLAY_TIME)));
        EXPECT_TRUE(checked(d, program::IDC_ALWAYS_PLAY_AGAIN));
        click(d, IDOK);
    });
    // OK saves once, with play again ticked again and the chosen play time 3.
    EXPECT_EQ(settings.saves, 1);
    EXPECT_TRUE(settings.stored.AlwaysPlayAgain);
    EXPECT_EQ(settings.stored.PlayTime, 3);
}

TEST_F(OptionsTest, SliderCaptionBrowseDefaultAndOk) {
    initial.AlwaysHint = false;
    initial.PlaySoundOnStart = true;
    browsed = "C:\\sounds\\bell.wav";
    run([&](HWND d) {
        HWND slider = GetDlgItem(d, program::IDC_SPEED);
        // TBM_SETPOS sends no notification, so the scroll message that updates the caption is sent
        // by hand.
        SendMessageW(slider, TBM_SETPOS, TRUE, 9);
        SendMessageW(d, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 9), reinterpret_cast<LPARAM>(slider));
        EXPECT_EQ(text(d, program::IDC_SPEED_GROUP), program::speedCaption(9));
        click(d, program::IDC_BROWSE);
        EXPECT_EQ(text(d, program::IDC_SOUND_FILE), "C:\\sounds\\bell.wav");
        // Default puts the defaults into the controls, writing nothing.
        click(d, program::IDC_DEFAULT);
        EXPECT_EQ(settings.saves, 0);
        EXPECT_TRUE(checked(d, program::IDC_ALWAYS_HINT));
        EXPECT_EQ(text(d, program::IDC_SOUND_FILE), model::SettingValues{}.SoundFile);
        EXPECT_EQ(text(d, program::IDC_SPEED_GROUP), program::speedCaption(program::kDefaultSpeed));
        EXPECT_FALSE(enabled(d, program::IDC_SOUND_FILE));
        // This position change is made with no scroll message, yet 4 is what gets saved, so OK
        // reads the slider's position itself.
        SendMessageW(slider, TBM_SETPOS, TRUE, 4);
        click(d, program::IDC_SOUND_ON_START);
        click(d, program::IDC_BROWSE);
        click(d, IDOK);
    });
    EXPECT_EQ(settings.saves, 1);
    // Apart from the speed, sound and file set after Default, the saved values must equal the
    // defaults.
    model::SettingValues want;
    want.PlaySpeed = 4;
    want.PlaySoundOnStart = true;
    want.SoundFile = "C:\\sounds\\bell.wav";
    EXPECT_EQ(settings.stored, want);
    EXPECT_TRUE(state.forceSearch);
}

// Cancel returns IDCANCEL. The ticked box is neither saved nor applied, and forceSearch stays
// unset.
TEST_F(OptionsTest, CancelWritesNothing) {
    EXPECT_EQ(run([&](HWND d) {
                  click(d, program::IDC_ALWAYS_ON_TOP);
                  click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(settings.saves, 0);
    EXPECT_FALSE(state.forceSearch);
}

}  // namespace
}  // namespace corvane::winapp
