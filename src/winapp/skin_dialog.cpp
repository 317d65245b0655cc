/*
 * Draws the main dialog's skin, status text and owner-drawn buttons. attachSkin must run first
 * with the dialog's handle. It loads the skin bitmap, samples one pixel as the fill colour for
 * client area the skin does not reach, and attaches each CBitmapBtn to its control, in
 * kMainButtons order, with its first pictures. paint composes the skin, started lower while
 * collapsed, and the status lines in an off-screen bitmap. SetStatusText, SetAutoPlayLook and
 * SetExpandedLook change state and invalidate what paint must redraw.
 */
#include "winapp/skin_dialog.h"

#include "winapp/win_util.h"

namespace corvane::winapp {

CSkinDialog::CSkinDialog() {
    // Arial 10 points at a fixed 96 dots per inch: 13 pixels, whatever the screen.
    statusFont_ = CreateFontW(-program::kStatusFontPixels, 0, 0, 0, program::kStatusFontWeight, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                              DEFAULT_PITCH | FF_SWISS, widen(program::kStatusFontFace).c_str());
}

CSkinDialog::~CSkinDialog() {
    if (statusFont_ != nullptr)
        DeleteObject(statusFont_);
}

void CSkinDialog::attachSkin(HWND dialog) {
    hwnd_ = dialog;
    skin_ = loadBitmap(program::kSkinId);
    if (skin_ != nullptr) {
        BITMAP info{};
        GetObjectW(skin_, sizeof info, &info);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, skin_);
        // The last row's first pixel is the colour that continues the skin where the client
        // outgrows it; the bitmap sits in a memory DC only to read that pixel and is selected out
        // before the DC is deleted.
        skinEdge_ = GetPixel(memory, 0, info.bmHeight - 1);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const program::MainButton& b = program::kMainButtons[i];
        buttons_[i].attach(GetDlgItem(dialog, b.id));
        // initialBitmaps is dereferenced without a check, so every id in kMainButtons needs an
        // entry there.
        buttons_[i].LoadBitmaps(*program::initialBitmaps(b.id));
    }
}

CBitmapBtn* CSkinDialog::button(int controlId) {
    for (CBitmapBtn& b : buttons_)
        if (b.controlId() == controlId)
            return &b;
    return nullptr;
}

platform::Size CSkinDialog::clientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void CSkinDialog::setClientSize(platform::Size client) {
    RECT r{0, 0, client.width, client.height};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    // AdjustWindowRectEx turns the wanted client size into an outer size for the window's styles
    // and menu, but it reckons with a menu bar of one row.
    AdjustWindowRectEx(&r, style, GetMenu(hwnd_) != nullptr, exStyle);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps into two rows takes client height: measure and correct once.
    const platform::Size got = clientSize();
    // Example: asked for a client 300 high, the window measures 281 when the menu wraps, so it
    // grows by 19; a zero height, as when minimised, is left alone.
    if (got.height != client.height && got.height > 0) {
        RECT w{};
        GetWindowRect(hwnd_, &w);
        SetWindowPos(hwnd_, nullptr, 0, 0, w.right - w.left, w.bottom - w.top + client.height - got.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

platform::Size CSkinDialog::skinSize() const {
    if (skin_ == nullptr)
        return program::kSkinSize;
    BITMAP info{};
    GetObjectW(skin_, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

bool CSkinDialog::SetStatusText(int line, const std::string& text, bool redraw) {
    if (line < 0 || line >= kStatusLineCount)
        return false;
    statusText_[static_cast<std::size_t>(line)] = widen(text);
    // Only the line's rectangle is invalidated, without erasing, because paint covers the whole
    // client; before attachSkin there is no window, so the text is only stored.
    if (redraw && hwnd_ != nullptr) {
        const platform::Rect r = statusRect(line);
        RECT rect{r.left, r.top, r.right, r.bottom};
        InvalidateRect(hwnd_, &rect, FALSE);
    }
    return true;
}

std::string CSkinDialog::statusText(int line) const {
    return line >= 0 && line < kStatusLineCount ? narrow(statusText_[static_cast<std::size_t>(line)])
                                                : std::string();
}

platform::Rect CSkinDialog::statusRect(int line) const {
    return program::statusLineRect(line, clientSize());
}

void CSkinDialog::SetAutoPlayLook(bool on) {
    autoPlayButton().LoadBitmaps(program::autoPlayBitmaps(on));
    const program::HintButtonStates states = program::hintButtonStates(on, expanded_ != 0);
    EnableWindow(showHintButton().hwnd(), states.showHint);
    EnableWindow(playHintButton().hwnd(), states.playHint);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CSkinDialog::SetExpandedLook(bool expanded) {
    collapseButton().LoadBitmaps(program::collapseBitmaps(expanded));
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CSkinDialog::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const platform::Size client = clientSize();
    // Drawn off screen first: the skin covers everything, so nothing flickers.
    HDC buffer = CreateCompatibleDC(dc);
    // Kept at least one pixel each way, because a zero size would make CreateCompatibleBitmap
    // return a monochrome bitmap.
    HBITMAP canvas = CreateCompatibleBitmap(dc, std::max(1, client.width), std::max(1, client.height));
    HGDIOBJ oldCanvas = SelectObject(buffer, canvas);
    const int skinTop = program::skinSourceTop(expanded_, collapseDelta_);
    const platform::Size skin = skinSize();
    if (skin_ != nullptr) {
        // A client larger than the skin (high-resolution screens) continues the skin's bottom
        // colour instead of showing whatever was there.
        if (client.width > skin.width || client.height + skinTop > skin.height) {
            HBRUSH edge = CreateSolidBrush(skinEdge_);
            RECT all{0, 0, client.width, client.height};
            FillRect(buffer, &all, edge);
            DeleteObject(edge);
        }
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, skin_);
        // Copies only the part of the skin below skinTop that fits. Example: a skin 400 high,
        // skinTop 60 and a client 380 high copy min(380, 340) = 340 rows, and the edge fill shows
        // below them. A negative height is clamped to 0.
        BitBlt(buffer, 0, 0, std::min(client.width, skin.width),
               std::max(0, std::min(client.height, skin.height - skinTop)), memory, 0, skinTop, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        RECT all{0, 0, client.width, client.height};
        FillRect(buffer, &all, GetSysColorBrush(COLOR_BTNFACE));
    }
    HGDIOBJ oldFont = SelectObject(buffer, statusFont_);
    SetBkMode(buffer, TRANSPARENT);
    for (int line = 0; line < kStatusLineCount; ++line) {
        const std::wstring& text = statusText_[static_cast<std::size_t>(line)];
        if (text.empty())
            continue;
        const platform::Rect r = statusRect(line);
        RECT rect{r.left, r.top, r.right, r.bottom};
        const platform::Colour c = program::statusLineColour(line);
        SetTextColor(buffer, RGB(platform::redOf(c), platform::greenOf(c), platform::blueOf(c)));
        DrawTextW(buffer, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(buffer, oldFont);
    BitBlt(dc, 0, 0, client.width, client.height, buffer, 0, 0, SRCCOPY);
    // The original bitmap and font are selected back first, because GDI objects still selected
    // into a DC are not freed.
    SelectObject(buffer, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(buffer);
    EndPaint(hwnd_, &ps);
}

// False for any window other than the four buttons, so the caller can pass the message on.
bool CSkinDialog::drawItem(const DRAWITEMSTRUCT& item) {
    for (CBitmapBtn& b : buttons_)
        if (item.hwndItem == b.hwnd()) {
            b.draw(item);
            return true;
        }
    return false;
}

}  // namespace corvane::winapp
