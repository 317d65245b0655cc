#pragma once
// CBitmapBtn: an owner-drawn push button shown entirely by four pictures (normal, hover,
// pressed, disabled). Hover is tracked with TrackMouseEvent; the pointer over the button is
// the pointing hand.

#include <windows.h>

#include "program/main_dialog.h"

namespace corvane::winapp {

class CBitmapBtn {
  public:
    enum class Picture { Normal, Hover, Pressed, Disabled };

    CBitmapBtn() = default;
    ~CBitmapBtn();
    CBitmapBtn(const CBitmapBtn&) = delete;
    CBitmapBtn& operator=(const CBitmapBtn&) = delete;

    // Takes over a BS_OWNERDRAW button of a dialog.
    void attach(HWND button);
    HWND hwnd() const { return hwnd_; }
    int controlId() const;

    void LoadBitmaps(const program::ButtonBitmaps& ids);
    const program::ButtonBitmaps& bitmaps() const { return ids_; }

    // The dialog's WM_DRAWITEM for this button.
    void draw(const DRAWITEMSTRUCT& item);
    // Which picture a paint shows now (pressed, then hover, then disabled, then normal).
    Picture currentPicture(bool pressed) const;
    bool hover() const { return hover_; }
    void setHover(bool on);

  private:
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                         DWORD_PTR self);
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
    program::ButtonBitmaps ids_{};
    bool hover_ = false;
    bool tracking_ = false;
};

}  // namespace corvane::winapp
