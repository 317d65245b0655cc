/*
 * Runs the About box as a modal dialog and draws its two links by hand. runModal passes the object
 * through DialogBoxParamW, and dialogProc stores it in DWLP_USER at WM_INITDIALOG so later
 * messages reach onMessage. initDialog fills the texts from the program's strings and creates
 * three fonts derived from the dialog font; the object owns these fonts and deletes them in its
 * destructor. Painting, the hand cursor and clicks all use the portable link areas. paintLinks
 * turns them into pixels with dialogRect, and linkAt turns a pixel point back into template units
 * before asking program::aboutLinkAt.
 */
#include "winapp/about_dlg.h"

#include "program/main_dialog.h"
#include "support/support.h"
#include "winapp/win_util.h"

namespace corvane::winapp {

using namespace program;  // the dialogs' control ids

// The name and legal texts of the template, set from the program's own texts.
constexpr int IDC_ABOUT_NAME = 1064;
constexpr int IDC_ABOUT_LEGAL = 1065;

namespace {

// The dialog font with changes: height in pixels (0: the same), weight, underline.
HFONT derivedFont(HWND dialog, int height, int weight, bool underline) {
    LOGFONTW font{};
    // Starts from the font the dialog currently uses, so the derived fonts keep its face and
    // character set.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    // A negative lfHeight asks for the character height rather than the cell height.
    if (height != 0)
        font.lfHeight = -height;
    // A width of 0 lets the font mapper choose a width that matches the new height, instead of
    // keeping the old width.
    font.lfWidth = 0;
    font.lfWeight = weight;
    font.lfUnderline = underline ? TRUE : FALSE;
    return CreateFontIndirectW(&font);
}

}  // namespace

CAboutDlg::CAboutDlg(platform::Shell& shell) : shell_(shell) {}

// A handle is null if initDialog never ran or CreateFontIndirectW failed, so only real handles are
// deleted.
CAboutDlg::~CAboutDlg() {
    for (HFONT f : {bold_, small_, link_})
        if (f != nullptr)
            DeleteObject(f);
}

INT_PTR CAboutDlg::runModal(HWND owner) {
    // The value passed in arrives as the lp of WM_INITDIALOG. The result is the id given to
    // EndDialog, which is IDOK or IDCANCEL.
    return DialogBoxParamW(resourceModule(), MAKEINTRESOURCEW(IDD_ABOUT), owner, &CAboutDlg::dialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CAboutDlg::dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // Messages that come before WM_INITDIALOG find DWLP_USER still zero and get the default
        // handling through the FALSE below.
        auto* self = reinterpret_cast<CAboutDlg*>(lp);
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        self->hwnd_ = hwnd;
        self->initDialog();
        // TRUE lets the dialog manager give the focus to the first control.
        return TRUE;
    }
    auto* self = reinterpret_cast<CAboutDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return self != nullptr ? self->onMessage(msg, wp, lp) : FALSE;
}

void CAboutDlg::initDialog() {
    SetWindowTextW(hwnd_, widen(program::kAboutCaption).c_str());
    SetDlgItemTextW(hwnd_, IDC_ABOUT_NAME, widen(program::kMainCaption).c_str());
    SetDlgItemTextW(hwnd_, IDC_ABOUT_LEGAL, widen(program::kAboutLegalText).c_str());
    SetDlgItemTextW(hwnd_, IDC_LEGAL_WARNING, widen(program::kLegalWarningText).c_str());
    SetDlgItemTextW(hwnd_, IDC_TRADEMARK_NOTICE, widen(program::kTrademarkNoticeText).c_str());
    bold_ = derivedFont(hwnd_, 0, FW_BOLD, false);
    // The notices in a small, light font: cell height 11, average width 5, extra-light.
    small_ = derivedFont(hwnd_, 10, FW_EXTRALIGHT, false);
    link_ = derivedFont(hwnd_, 0, FW_NORMAL, true);
    // FALSE skips the repaint, because the controls are not yet shown during WM_INITDIALOG.
    SendDlgItemMessageW(hwnd_, IDC_ABOUT_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(bold_), FALSE);
    for (int id : {IDC_LEGAL_WARNING, IDC_TRADEMARK_NOTICE})
        SendDlgItemMessageW(hwnd_, id, WM_SETFONT, reinterpret_cast<WPARAM>(small_), FALSE);
}

std::optional<program::AboutLink> CAboutDlg::linkAt(POINT client) const {
    // The portable areas are in pixels of the template font's standard units; this dialog's
    // font may measure differently.
    RECT unit{0, 0, 4, 8};
    // MapDialogRect turns 4 horizontal and 8 vertical dialog units into pixels, which gives this
    // dialog's base units. The mulDiv calls rescale the point to the table's base units. For
    // example, if unit.right is 8 and kBaseUnitX is 6, x 80 becomes 60. A zero base unit leaves
    // the coordinate unscaled.
    MapDialogRect(hwnd_, &unit);
    const int x = unit.right > 0 ? program::mulDiv(client.x, program::kBaseUnitX, unit.right) : client.x;
    const int y = unit.bottom > 0 ? program::mulDiv(client.y, program::kBaseUnitY, unit.bottom) : client.y;
    return program::aboutLinkAt({x, y});
}

void CAboutDlg::paintLinks(HDC dc) {
    // The old font is restored after the loop, so the DC goes back as it was received.
    HGDIOBJ old = SelectObject(dc, link_);
    // The link text is drawn straight over the dialog background, with no box filled behind it.
    SetBkMode(dc, TRANSPARENT);
    const platform::Colour c = program::kLinkColour;
    SetTextColor(dc, RGB(platform::redOf(c), platform::greenOf(c), platform::blueOf(c)));
    const struct {
        program::DialogRect area;
        const char* text;
    } links[] = {{program::kWebsiteLinkDlu, program::kWebsiteLinkText},
                 {program::kContactLinkDlu, program::kContactLinkText}};
    for (const auto& link : links) {
        // dialogRect converts each link's area from dialog units into this dialog's client pixels.
        const platform::Rect r = dialogRect(hwnd_, link.area);
        RECT rect{r.left, r.top, r.right, r.bottom};
        const std::wstring text = widen(link.text);
        // DT_VCENTER only works together with DT_SINGLELINE, and DT_NOPREFIX keeps an '&' in the
        // text literal.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, old);
}

INT_PTR CAboutDlg::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            paintLinks(dc);
            EndPaint(hwnd_, &ps);
            return TRUE;
        }
        case WM_SETCURSOR: {
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            // wp is the window under the cursor. The hand appears only over the dialog's own
            // surface, not over a child control, and only inside a link. A dialog procedure
            // reports "cursor set" through DWLP_MSGRESULT; returning FALSE keeps the default
            // arrow.
            if (reinterpret_cast<HWND>(wp) == hwnd_ && linkAt(p)) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_LBUTTONDOWN: {
            // The coordinates are cast to short so that positions left of or above the client area
            // stay negative.
            const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            // Both links open sections of the bundled help page, as in the Qt GUI.
            if (const std::optional<program::AboutLink> link = linkAt(p)) {
                if (*link == program::AboutLink::Website)
                    support::Forum(shell_);
                else
                    support::RequestAFeature(shell_);
            }
            // Every click is reported as handled, whether or not it hit a link.
            return TRUE;
        }
        case WM_COMMAND:
            // Enter sends IDOK, and Escape or the close box send IDCANCEL; the id becomes
            // runModal's result.
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                EndDialog(hwnd_, LOWORD(wp));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace corvane::winapp
