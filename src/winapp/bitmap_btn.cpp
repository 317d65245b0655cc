/*
 * Draws an owner-drawn button with one of several bitmaps, chosen by its state. attach subclasses
 * the button window with this object as its reference data, so the button's mouse, focus and
 * enable messages reach onMessage, which keeps hover_ and tracking_ up to date. draw is called
 * with the parent's WM_DRAWITEM and copies the chosen bitmap. The subclass is removed on
 * WM_NCDESTROY, or by the destructor if the window outlives the object.
 */
#include "winapp/bitmap_btn.h"

#include <commctrl.h>

#include "winapp/win_util.h"

namespace corvane::winapp {

CBitmapBtn::~CBitmapBtn() {
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        RemoveWindowSubclass(hwnd_, &CBitmapBtn::subclassProc, 1);
}

void CBitmapBtn::attach(HWND button) {
    hwnd_ = button;
    // The subclass id 1 must match the id in both RemoveWindowSubclass calls.
    SetWindowSubclass(button, &CBitmapBtn::subclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

int CBitmapBtn::controlId() const {
    return hwnd_ != nullptr ? GetDlgCtrlID(hwnd_) : 0;
}

void CBitmapBtn::LoadBitmaps(const program::ButtonBitmaps& ids) {
    ids_ = ids;
    // Loading new pictures also clears the hover state.
    hover_ = false;
    if (hwnd_ != nullptr)
        InvalidateRect(hwnd_, nullptr, FALSE);
}

CBitmapBtn::Picture CBitmapBtn::currentPicture(bool pressed) const {
    // Pressed takes priority over hover, and hover over disabled. WM_ENABLE clears hover, so a
    // disabled button shows its disabled picture.
    if (pressed)
        return Picture::Pressed;
    if (hover_)
        return Picture::Hover;
    if (hwnd_ != nullptr && !IsWindowEnabled(hwnd_))
        return Picture::Disabled;
    return Picture::Normal;
}

void CBitmapBtn::draw(const DRAWITEMSTRUCT& item) {
    const Picture picture = currentPicture((item.itemState & ODS_SELECTED) != 0);
    // The Picture value indexes ids_, so the enum's order must match the order of the
    // ButtonBitmaps entries. If a bitmap fails to load, nothing is drawn.
    HBITMAP bitmap = loadBitmap(ids_[static_cast<std::size_t>(picture)]);
    if (bitmap == nullptr)
        return;
    HDC memory = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // 1:1 from the picture's top-left corner over the button.
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
           item.rcItem.bottom - item.rcItem.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CBitmapBtn::setHover(bool on) {
    // Repaints only when the hover state actually changes.
    if (hover_ == on)
        return;
    hover_ = on;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK CBitmapBtn::subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                          DWORD_PTR self) {
    auto* button = reinterpret_cast<CBitmapBtn*>(self);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &CBitmapBtn::subclassProc, 1);
        // Clearing hwnd_ keeps the destructor from touching a handle that is gone.
        button->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    return button->onMessage(msg, wp, lp);
}

LRESULT CBitmapBtn::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEMOVE:
            if (!tracking_) {
                // TME_LEAVE asks for a single WM_MOUSELEAVE. tracking_ is reset when that message
                // arrives, so the next move asks again.
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd_, 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            // A press that started elsewhere and is dragged over the button does not light it up.
            if ((wp & MK_LBUTTON) == 0 || hover_)
                setHover(true);
            break;
        case WM_MOUSELEAVE:
            tracking_ = false;
            setHover(false);
            break;
        case WM_KILLFOCUS:
            setHover(false);
            break;
        case WM_ENABLE:
            // A disabled button never looks clickable (the default button starts hovered).
            if (wp == FALSE)
                setHover(false);
            break;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
            // Returning TRUE without DefSubclassProc keeps the hand cursor from being replaced.
            return TRUE;
        default:
            break;
    }
    // Every message, including the ones handled above except WM_SETCURSOR, reaches the standard
    // button procedure.
    return DefSubclassProc(hwnd_, msg, wp, lp);
}

}  // namespace corvane::winapp
