#pragma once
// CSkinDialog: the main dialog's look: the skin painted in WM_PAINT (from kCollapseDelta rows
// down while collapsed), the six status lines in Arial 10 points over it, and the four bitmap
// buttons, placed in client pixels. CBaseTemplateDlg adds the behaviour.

#include <windows.h>

#include <array>
#include <string>

#include "program/main_dialog.h"
#include "winapp/bitmap_btn.h"

namespace corvane::winapp {

class CSkinDialog {
  public:
    static constexpr int kStatusLineCount = program::kStatusLineCount;

    CSkinDialog();
    virtual ~CSkinDialog();
    CSkinDialog(const CSkinDialog&) = delete;
    CSkinDialog& operator=(const CSkinDialog&) = delete;

    HWND hwnd() const { return hwnd_; }

    // Stores the text of a line and, with `redraw`, repaints it; false for a line outside 0..5.
    bool SetStatusText(int line, const std::string& text, bool redraw);
    std::string statusText(int line) const;
    // Where a line is drawn in the current client area.
    platform::Rect statusRect(int line) const;

    // AutoPlay's pictures for auto-play on or off, and the hint buttons' enabled states.
    void SetAutoPlayLook(bool on);
    // Collapse's pictures for the expanded or collapsed window.
    void SetExpandedLook(bool expanded);

    CBitmapBtn* button(int controlId);
    HWND buttonWindow(int controlId) const { return GetDlgItem(hwnd_, controlId); }
    CBitmapBtn& autoPlayButton() { return buttons_[0]; }
    CBitmapBtn& playHintButton() { return buttons_[1]; }
    CBitmapBtn& showHintButton() { return buttons_[2]; }
    CBitmapBtn& collapseButton() { return buttons_[3]; }

    platform::Size clientSize() const;
    // Sizes the window so that its client area (below the menu bar) has this size.
    void setClientSize(platform::Size client);
    // The skin's size; the template's when the skin did not load.
    platform::Size skinSize() const;
    bool expanded() const { return expanded_ != 0; }

  protected:
    // From the dialog procedure.
    void attachSkin(HWND dialog);
    void paint();
    bool drawItem(const DRAWITEMSTRUCT& item);

    HWND hwnd_ = nullptr;
    int expanded_ = 1;
    int collapseDelta_ = program::kCollapseDelta;

  private:
    std::array<CBitmapBtn, 4> buttons_;  // in the order of program::kMainButtons
    std::array<std::wstring, kStatusLineCount> statusText_;
    HBITMAP skin_ = nullptr;
    COLORREF skinEdge_ = RGB(0, 0, 0);
    HFONT statusFont_ = nullptr;
};

}  // namespace corvane::winapp
