/*
 * Binds the Program options dialog template to program::OptionsDialogLogic. The dialog procedure
 * finds its CProgramOptions through the DWLP_USER slot, and initDialog fills the controls before
 * handing over to logic_.open(). Each control notification is then forwarded to a logic_ handler.
 * The logic reads and sets the controls back through the OptionsControls overrides, which only
 * translate between portable values and Win32 controls. Browse runs browseForSound unless
 * setBrowse replaced it.
 */
#include "winapp/program_options.h"

#include <commctrl.h>
#include <commdlg.h>

#include "winapp/win_util.h"

namespace corvane::winapp {

using namespace program;  // the dialogs' control ids

CProgramOptions::CProgramOptions(model::RunState& run, program::SettingsAccess& settings,
                                 platform::Shell& shell)
    : logic_(*this, run, settings, shell), browse_(&browseForSound) {}

INT_PTR CProgramOptions::runModal(HWND owner) {
    return DialogBoxParamW(resourceModule(), MAKEINTRESOURCEW(IDD_PROGRAM_OPTIONS), owner,
                           &CProgramOptions::dialogProc, reinterpret_cast<LPARAM>(this));
}

// Messages sent before WM_INITDIALOG find no pointer in DWLP_USER and get FALSE, which leaves them
// to the default handling.
INT_PTR CALLBACK CProgramOptions::dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CProgramOptions*>(lp);
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        self->hwnd_ = hwnd;
        // hwnd_ must be set before initDialog, because item() and every override find their
        // controls through it.
        self->initDialog();
        return TRUE;
    }
    auto* self = reinterpret_cast<CProgramOptions*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return self != nullptr ? self->onMessage(msg, wp, lp) : FALSE;
}

void CProgramOptions::initDialog() {
    SetWindowTextW(hwnd_, widen(program::kOptionsCaption).c_str());
    for (int id : {IDC_PLAY_SOUND, IDC_BROWSE}) {
        const int icon = program::optionsControl(id)->icon;
        SendMessageW(item(id), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(loadIcon(icon, 16)));
    }
    HWND list = item(IDC_PLAY_TIME);
    for (const char* text : program::kPlayTimeItems)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(text).c_str()));
    HWND slider = item(IDC_SPEED);
    // The list and trackbar are set up before logic_.open() writes the stored values into them; a
    // page size of 1 makes a click beside the thumb move the speed by one step.
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(program::kSpeedMin, program::kSpeedMax));
    SendMessageW(slider, TBM_SETTICFREQ, program::kSpeedTickStep, 0);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 1);
    logic_.open();
}

INT_PTR CProgramOptions::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_HSCROLL:
            // Horizontal scrolls from other controls are ignored but still reported as handled.
            if (reinterpret_cast<HWND>(lp) == item(IDC_SPEED))
                logic_.onSpeedScrolled(static_cast<int>(SendMessageW(item(IDC_SPEED), TBM_GETPOS, 0, 0)));
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            const int code = HIWORD(wp);
            switch (id) {
                case IDC_SOUND_ON_START:
                    if (code == BN_CLICKED)
                        logic_.onSoundOnStartClicked();
                    return TRUE;
                case IDC_ALWAYS_PLAY_AGAIN:
                    if (code == BN_CLICKED)
                        logic_.onAlwaysPlayAgainClicked();
                    return TRUE;
                case IDC_PLAY_TIME:
                    if (code == CBN_SELCHANGE)
                        logic_.onPlayTimeChosen();
                    return TRUE;
                // browse_ gives nothing when cancelled, and that empty value is passed on to the
                // logic as it is.
                case IDC_BROWSE:
                    logic_.onBrowsed(browse_(hwnd_));
                    return TRUE;
                case IDC_PLAY_SOUND:
                    logic_.onPlay();
                    return TRUE;
                case IDC_DEFAULT:
                    logic_.onDefault();
                    return TRUE;
                // onOk runs before EndDialog, while the controls can still be read; Cancel ends
                // the dialog without telling the logic.
                case IDOK:
                    logic_.onOk();
                    EndDialog(hwnd_, IDOK);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(hwnd_, IDCANCEL);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

bool CProgramOptions::checked(int id) const {
    return SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CProgramOptions::setChecked(int id, bool on) {
    SendMessageW(item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

program::OptionsValues CProgramOptions::read() const {
    program::OptionsValues v;
    v.alwaysOnTop = checked(IDC_ALWAYS_ON_TOP);
    v.alwaysHint = checked(IDC_ALWAYS_HINT);
    v.minimizeToTray = checked(IDC_MINIMIZE_TO_TRAY);
    v.alwaysPlayAgain = checked(IDC_ALWAYS_PLAY_AGAIN);
    v.playSoundOnStart = checked(IDC_SOUND_ON_START);
    // With nothing selected, CB_GETCURSEL gives -1, and that becomes playTime.
    v.playTime = static_cast<int>(SendMessageW(item(IDC_PLAY_TIME), CB_GETCURSEL, 0, 0));
    v.soundFile = narrow(windowText(item(IDC_SOUND_FILE)));
    v.speed = static_cast<int>(SendMessageW(item(IDC_SPEED), TBM_GETPOS, 0, 0));
    return v;
}

void CProgramOptions::write(const program::OptionsValues& v) {
    setChecked(IDC_ALWAYS_ON_TOP, v.alwaysOnTop);
    setChecked(IDC_ALWAYS_HINT, v.alwaysHint);
    setChecked(IDC_MINIMIZE_TO_TRAY, v.minimizeToTray);
    setChecked(IDC_ALWAYS_PLAY_AGAIN, v.alwaysPlayAgain);
    setChecked(IDC_SOUND_ON_START, v.playSoundOnStart);
    selectPlayTime(v.playTime);
    SetWindowTextW(item(IDC_SOUND_FILE), widen(v.soundFile).c_str());
    // TRUE redraws the thumb, and the trackbar clamps a value outside its range.
    SendMessageW(item(IDC_SPEED), TBM_SETPOS, TRUE, v.speed);
}

void CProgramOptions::setSpeedCaption(const std::string& caption) {
    SetWindowTextW(item(IDC_SPEED_GROUP), widen(caption).c_str());
}

void CProgramOptions::setSoundControlsEnabled(bool enabled) {
    for (int id : {IDC_SOUND_FILE, IDC_PLAY_SOUND, IDC_BROWSE}) EnableWindow(item(id), enabled);
}

void CProgramOptions::setPlayTimeEnabled(bool enabled) {
    EnableWindow(item(IDC_PLAY_TIME), enabled);
}

void CProgramOptions::selectPlayTime(int index) {
    // Outside the list's range nothing is selected.
    SendMessageW(item(IDC_PLAY_TIME), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CProgramOptions::setSoundFile(const std::string& file) {
    SetWindowTextW(item(IDC_SOUND_FILE), widen(file).c_str());
}

std::optional<std::string> browseForSound(HWND owner) {
    wchar_t file[MAX_PATH] = {};
    // The buffer starts as the suggested name and receives the chosen path; copying at most
    // MAX_PATH - 1 characters leaves the zeroed last character as the terminator.
    wcsncpy(file, widen(program::kSoundInitialName).c_str(), MAX_PATH - 1);
    const std::wstring extension = widen(program::kSoundDefaultExtension);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    // The default extension is added to a name typed without one; `extension` outlives the
    // GetOpenFileNameW call that reads it.
    ofn.lpstrDefExt = extension.c_str();
    // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // A cancel and a dialog error both give no file.
    if (!GetOpenFileNameW(&ofn))
        return std::nullopt;
    return narrow(file);
}

}  // namespace corvane::winapp
