/*
 * Runs the main window as a modeless dialog that hosts the portable main-dialog logic and also
 * serves as the controller's view. create passes the object through CreateDialogParamW. dialogProc
 * stores it in DWLP_USER, attaches the skin and runs initDialog, which places the hint panel, the
 * tooltip and the buttons and then applies the high-resolution size. Button clicks go to the
 * MainCommands given by setCommands, other commands go to logic_.onCommand, and the hint panel is
 * owner-drawn from the display's image. The tray icon, tooltip and window are removed by the
 * destructor or on WM_DESTROY, and WM_NCDESTROY reports the close through options_.closed.
 */
#include "winapp/base_template_dlg.h"

#include <commctrl.h>
#include <shellapi.h>

#include <sstream>

#include "version/version.h"
#include "winapp/about_dlg.h"
#include "winapp/program_options.h"
#include "winapp/win_util.h"

namespace corvane::winapp {

using namespace program;  // the dialogs' control ids

CBaseTemplateDlg::CBaseTemplateDlg(MainDialogServices services, MainDialogOptions options)
    : services_(std::move(services)),
      options_(std::move(options)),
      logic_({*this, services_.run, services_.settings, services_.shell, services_.gameLayout}) {}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    // The display's invalidate callback holds the panel handle, so it is dropped before the window
    // goes away.
    services_.display.setInvalidate({});
    if (hwnd_ != nullptr && IsWindow(hwnd_)) {
        removeTrayIcon();
        if (tooltip_ != nullptr)
            DestroyWindow(tooltip_);
        // Clearing DWLP_USER first means that WM_DESTROY and WM_NCDESTROY no longer reach
        // onMessage, so options_.closed is not called from the destructor. That is also why the
        // tray icon is removed explicitly above.
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        DestroyWindow(hwnd_);
    }
}

bool CBaseTemplateDlg::create() {
    HWND dialog = CreateDialogParamW(resourceModule(), MAKEINTRESOURCEW(IDD_MAIN), nullptr,
                                     &CBaseTemplateDlg::dialogProc, reinterpret_cast<LPARAM>(this));
    // The window starts hidden; show makes it visible.
    return dialog != nullptr;
}

void CBaseTemplateDlg::show() {
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

INT_PTR CALLBACK CBaseTemplateDlg::dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CBaseTemplateDlg*>(lp);
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        self->attachSkin(hwnd);
        self->initDialog();
        return FALSE;  // the focus stays where initDialog put it
    }
    auto* self = reinterpret_cast<CBaseTemplateDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return self != nullptr ? self->onMessage(msg, wp, lp) : FALSE;
}

void CBaseTemplateDlg::initDialog() {
    SetWindowTextW(hwnd_, widen(program::kMainCaption).c_str());
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loadIcon(program::kIconId)));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(loadIcon(program::kIconId, GetSystemMetrics(SM_CXSMICON))));
    // The client area takes the portable template size, converted from dialog units with the
    // program's own conversion.
    setClientSize({program::dluToPixelsX(program::kMainTemplateDlu.width),
                   program::dluToPixelsY(program::kMainTemplateDlu.height)});

    // The template's controls keep their places in the template's own units; the hint
    // panel's area is the portable table's.
    panel_ = GetDlgItem(hwnd_, IDC_DISPLAY);
    const program::DialogRect p = program::dluToPixels(program::kHintPanelDlu);
    MoveWindow(panel_, p.x, p.y, p.width, p.height, FALSE);
    // The lambda captures the panel handle by value, not this. FALSE skips erasing, because the
    // owner-drawn image covers the whole panel.
    services_.display.setInvalidate([panel = panel_] { InvalidateRect(panel, nullptr, FALSE); });
    addHintTooltip();

    logic_.initDialog();

    // The buttons, in client pixels; Show Hint is the default button and starts lit.
    for (const program::MainButton& b : program::kMainButtons) {
        const platform::Rect r = *program::buttonRect(b.id, true);
        MoveWindow(GetDlgItem(hwnd_, b.id), r.left, r.top, r.width(), r.height(), FALSE);
    }
    SendMessageW(hwnd_, DM_SETDEFID, program::kDefaultButton, 0);
    // Enabling is handled by the button itself: if the button is later disabled, its WM_ENABLE
    // handling turns the light off.
    showHintButton().setHover(true);

    // This runs after all the template-based placement, so a high-resolution size replaces it.
    applyHighResolutionRule();
}

// The hint's reason as the panel's tooltip, asked for each time it shows. The tooltip window
// has no owner: a topmost window owned by the main window keeps Wine from taking the main
// window out of the topmost band. It is destroyed with the main window.
void CBaseTemplateDlg::addHintTooltip() {
    // Without hintReason no tooltip is made, and tooltip_ stays null; WM_NOTIFY then ignores
    // tooltip requests.
    if (!services_.hintReason)
        return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, resourceModule(), nullptr);
    if (tooltip_ == nullptr)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes the tool the panel's whole window, identified by its handle in uId.
    // TTF_SUBCLASS lets the tooltip watch the panel's mouse messages without relaying them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;  // gets TTN_GETDISPINFO
    tool.uId = reinterpret_cast<UINT_PTR>(panel_);
    // With the callback text, the tooltip asks for TTN_GETDISPINFOW each time it shows, so the
    // reason is always current.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a maximum width of 400 pixels makes long reasons wrap onto several lines.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
}

void CBaseTemplateDlg::applyHighResolutionRule() {
    platform::Size dpi{96, 96};
    if (options_.dpi) {
        dpi = *options_.dpi;
    } else {
        HDC screen = GetDC(nullptr);
        dpi = {GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
        ReleaseDC(nullptr, screen);
    }
    // The two axes are added together; at 96 by 96 the sum is 192, the same as the member's
    // default.
    dpiSum_ = dpi.width + dpi.height;
    // The portable rule decides, from the dpi sum and the skin size, whether the window gets a
    // larger size.
    const std::optional<platform::Size> window = program::highResolutionWindowSize(dpiSum_, skinSize());
    if (!window)
        return;  // the template's size
    const program::DialogRect& r = program::kHintPanelHighResolution;
    // The high-resolution panel rect is used as pixels directly, with no dialog-unit conversion.
    // SetWindowPos then sets the outer window size, not the client size.
    MoveWindow(panel_, r.x, r.y, r.width, r.height, FALSE);
    SetWindowPos(hwnd_, nullptr, 0, 0, window->width, window->height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CBaseTemplateDlg::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return TRUE;
        case WM_ERASEBKGND:
            // A result of 1 reports the background as already erased, so nothing clears the skin
            // between paints.
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 1);
            return TRUE;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (item.hwndItem == panel_)
                paintHintPanel(item);
            else
                drawItem(item);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            const int code = HIWORD(wp);
            // lp is nonzero only for commands from controls, not from menus or accelerators. Until
            // setCommands runs, commands_ is null and button ids fall through to onCommand.
            if (lp != 0 && code == BN_CLICKED && commands_ != nullptr) {
                switch (id) {
                    case IDC_AUTOPLAY:
                        commands_->toggleAutoPlay();
                        return TRUE;
                    case IDC_SHOWHINT:
                        commands_->showHint();
                        return TRUE;
                    case IDC_PLAYHINT:
                        commands_->playHint();
                        return TRUE;
                    case IDC_COLLAPSE:
                        commands_->collapseExpand();
                        return TRUE;
                    default:
                        break;
                }
            }
            if (id == IDOK || id == IDCANCEL)
                return TRUE;  // Enter and Escape do not close the main window
            // Commands that the logic does not handle return FALSE, so the default dialog handling
            // sees them.
            return onCommand(id) ? TRUE : FALSE;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lp);
            if (tooltip_ == nullptr || header->hwndFrom != tooltip_ || header->code != TTN_GETDISPINFOW)
                return FALSE;
            // The tooltip reads the text after this handler returns, so the string is kept in a
            // member to outlive the call.
            tooltipText_ = widen(services_.hintReason());
            reinterpret_cast<NMTTDISPINFOW*>(lp)->lpszText = tooltipText_.data();
            return TRUE;
        }
        case WM_SIZE:
            if (wp == SIZE_MINIMIZED && commands_ != nullptr)
                commands_->minimizeRequested();
            // FALSE lets the default minimise handling go on after the controller is told.
            return FALSE;
        case WM_TRAY_NOTIFY:
            // With the default notify icon version, lp carries the mouse message itself.
            switch (LOWORD(lp)) {
                case WM_LBUTTONDBLCLK:
                    restoreFromTray();
                    break;
                case WM_RBUTTONUP:
                case WM_CONTEXTMENU:
                    showTrayMenu();
                    break;
                default:
                    break;
            }
            return TRUE;
        case WM_CLOSE:
            // The default WM_CLOSE of a dialog would send IDCANCEL, which is ignored above; so the
            // window is destroyed here instead.
            closeWindow();
            return TRUE;
        case WM_ENDSESSION:
            // Windows is ending the session: close as Exit does (the process may end as soon
            // as this returns), shown or in the tray.
            if (wp != FALSE)
                closeWindow();
            return TRUE;
        case WM_DESTROY:
            // The tray icon is removed here so that it does not stay in the notification area
            // after the window is gone.
            removeTrayIcon();
            return FALSE;
        case WM_NCDESTROY:
            // Clearing hwnd_ makes later closeWindow calls and the destructor's cleanup do
            // nothing.
            hwnd_ = nullptr;
            if (options_.closed)
                options_.closed();
            return FALSE;
        default:
            return FALSE;
    }
}

void CBaseTemplateDlg::paintHintPanel(const DRAWITEMSTRUCT& item) {
    const int w = item.rcItem.right - item.rcItem.left;
    const int h = item.rcItem.bottom - item.rcItem.top;
    if (w <= 0 || h <= 0)
        return;
    // The frame is reallocated only when the panel's size changes; otherwise it is reused between
    // paints.
    if (frame_.width() != w || frame_.height() != h)
        frame_ = platform::Image(w, h);
    services_.display.paint(frame_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down, the Image's order
    info.bmiHeader.biPlanes = 1;
    // The Image's pixels are passed as uncompressed 32-bit rows of w pixels each. For example, a
    // 200 by 50 panel means 40000 bytes are read.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(item.hDC, item.rcItem.left, item.rcItem.top, static_cast<DWORD>(w),
                      static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h), frame_.pixels().data(), &info,
                      DIB_RGB_COLORS);
}

// ---- the controller's view ----

void CBaseTemplateDlg::setAutoPlayLook(bool on, bool expanded) {
    // expanded_ is stored as 0 or 1 before the skin updates the Auto Play button.
    expanded_ = expanded ? 1 : 0;
    SetAutoPlayLook(on);
}

void CBaseTemplateDlg::setExpandedLook(bool expanded) {
    expanded_ = expanded ? 1 : 0;
    SetExpandedLook(expanded);
}

void CBaseTemplateDlg::setHintPanelVisible(bool visible) {
    ShowWindow(panel_, visible ? SW_SHOW : SW_HIDE);
}

void CBaseTemplateDlg::moveButtons(int dy) {
    // Each of the four buttons moves by dy in client coordinates. TRUE repaints it at its new
    // place.
    for (CBitmapBtn* b : {&autoPlayButton(), &showHintButton(), &playHintButton(), &collapseButton()}) {
        const platform::Rect r = childRect(b->hwnd());
        MoveWindow(b->hwnd(), r.left, r.top + dy, r.width(), r.height(), TRUE);
    }
}

void CBaseTemplateDlg::changeWindowHeight(int dh) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    // dh is added to the outer height while the position and z-order stay the same. The whole
    // window is then invalidated so the skin is repainted at the new size.
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CBaseTemplateDlg::setShowHintEnabled(bool enabled) {
    EnableWindow(showHintButton().hwnd(), enabled);
}

void CBaseTemplateDlg::setCollapseButtonText(const std::string& text) {
    SetWindowTextW(collapseButton().hwnd(), widen(text).c_str());
}

void CBaseTemplateDlg::hideToTray() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = loadIcon(program::kIconId, GetSystemMetrics(SM_CXSMICON));
    // At most size minus 1 characters are copied, and the zero-initialised struct keeps the last
    // character as the terminator.
    wcsncpy(data.szTip, widen(program::kTrayTip).c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
    // Without a notification area a hidden window could never come back: it stays minimised.
    if (!trayIconAdded_ && !Shell_NotifyIconW(NIM_ADD, &data))
        return;
    // The flag stops a second hideToTray from adding the icon again, and tells removeTrayIcon that
    // there is an icon to delete.
    trayIconAdded_ = true;
    ShowWindow(hwnd_, SW_HIDE);
    inTray_ = true;
}

void CBaseTemplateDlg::removeTrayIcon() {
    if (!trayIconAdded_)
        return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd_;
    data.uID = kTrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    trayIconAdded_ = false;
}

void CBaseTemplateDlg::showTrayMenu() {
    HMENU menu = LoadMenuW(resourceModule(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    if (menu == nullptr)
        return;
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only if the window is in front.
    SetForegroundWindow(hwnd_);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; the result is 0 when the
    // menu is dismissed.
    const int id = static_cast<int>(
        TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, hwnd_, nullptr));
    // Posting a harmless message after TrackPopupMenu, with SetForegroundWindow before it, is the
    // known way to make a tray menu close properly the next time.
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    DestroyMenu(menu);
    // Tray menu commands take the same path as the main window's menu commands.
    if (id != 0)
        onCommand(id);
}

bool CBaseTemplateDlg::isAutoPlayButtonAt(platform::Point screen) const {
    // WindowFromPoint returns the topmost window at that point, so the result is true only where
    // the button is visible and not covered.
    return WindowFromPoint(POINT{screen.x, screen.y}) == buttonWindow(program::IDC_AUTOPLAY);
}

void CBaseTemplateDlg::restoreFromTray() {
    // The window may be both minimised and hidden, so it is first restored and then shown.
    ShowWindow(hwnd_, SW_RESTORE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    removeTrayIcon();
    inTray_ = false;
}

void CBaseTemplateDlg::applyTopmost(bool on) {
    // Only the z-order band changes; the position, the size and the activation stay as they are.
    SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CBaseTemplateDlg::topmost() const {
    return (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void CBaseTemplateDlg::closeWindow() {
    if (hwnd_ != nullptr)
        DestroyWindow(hwnd_);
}

// ---- the dialog logic's host ----

void CBaseTemplateDlg::callSupport(program::SupportEntry entry) {
    platform::Shell& shell = services_.shell;
    switch (entry) {
        case program::SupportEntry::HelpFile:
            support::HelpFile(shell);
            break;
        case program::SupportEntry::Forum:
            support::Forum(shell);
            break;
        case program::SupportEntry::RequestAFeature:
            support::RequestAFeature(shell);
            break;
    }
}

bool CBaseTemplateDlg::runProgramOptions() {
    // The test hooks replace the modal dialogs. With no hook, closing the real dialog with IDOK
    // counts as true.
    if (options_.runOptions)
        return options_.runOptions();
    CProgramOptions dialog(services_.run, services_.settings, services_.shell);
    return dialog.runModal(hwnd_) == IDOK;
}

void CBaseTemplateDlg::runAbout() {
    if (options_.runAbout) {
        options_.runAbout();
        return;
    }
    CAboutDlg dialog(services_.shell);
    dialog.runModal(hwnd_);
}

void CBaseTemplateDlg::runBugReport(const std::string& topic, platform::WindowId gameWindow) {
    support::BugReportInfo info;
    // For example, the version line becomes the main caption followed by the version number in
    // parentheses.
    info.version = std::string(program::kMainCaption) + " (" + version::kNumber + ")";
    info.screen = describeScreen();
    info.settings = program::describeSettings(services_.run.settings);
    info.folder = options_.bugReportFolder;
    if (options_.bugReport)
        options_.bugReport(topic, gameWindow, info);
    else
        support::BugReport(topic, gameWindow, info);
}

std::string CBaseTemplateDlg::describeScreen() const {
    // The text starts with lines such as "Screen: 1920 x 1080, monitors: 2". It then lists the dpi
    // sum and the game layout that logic_ reports.
    std::ostringstream out;
    out << "Screen: " << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN)
        << ", monitors: " << GetSystemMetrics(SM_CMONITORS) << "\n";
    out << "Resolution rule: dpi sum " << dpiSum_ << "\n";
    const program::GameLayout layout = logic_.gameLayout();
    out << "Game window: " << layout.window << "\nScreen kind: " << layout.screenKind
        << "\nAnchor: " << layout.anchor.x << "," << layout.anchor.y;
    return out.str();
}

}  // namespace corvane::winapp
