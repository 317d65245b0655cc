/*
 * Implements PracticeWindow: a top-level frame painted with a grey strip holding tab and
 * address-field shapes, and a child page view that shows the render::PracticePage. Impl owns the
 * page and both window handles; its pointer travels to the window procedures as the creation
 * parameter and lives in GWLP_USERDATA, which the destructor clears before destroying the windows.
 * A 30 ms timer on the frame drives update(), which advances the page to its clock, reports
 * finished games, sets the title and invalidates the view when the page's frame version or the
 * zoom changed; WM_PAINT then renders a fresh image and copies it to the screen. Clicks and
 * Ctrl-key zoom changes run through Impl and are each reported as one JSON line.
 */
#include "sim/win32/practice_window.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "sim/game/game.h"

namespace corvane::sim::win32 {

namespace {

constexpr wchar_t kFrameClass[] = L"Chrome_WidgetWin_1";
constexpr wchar_t kViewClass[] = L"Chrome_RenderWidgetHostHWND";
// Timer id checked in WM_TIMER, and its period: 30 ms gives about 33 updates a second.
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kClockMs = 30;

// Chromium's zoom levels, in percent.
constexpr std::array<int, 17> kZoomLevels{25,  33,  50,  67,  75,  80,  90,  100, 110,
                                          125, 150, 175, 200, 250, 300, 400, 500};

// Lower-case names used in the click report's screen field; a value outside the switch gives "?".
const char* screenName(game::Screen s) {
    switch (s) {
        case game::Screen::Loading:
            return "loading";
        case game::Screen::Start:
            return "start";
        case game::Screen::Board:
            return "board";
        case game::Screen::Tally:
            return "tally";
        case game::Screen::Prize:
            return "prize";
        case game::Screen::Results:
            return "results";
        case game::Screen::Break:
            return "break";
        case game::Screen::MainMenu:
            return "menu";
    }
    return "?";
}

// Converts UTF-8 to UTF-16 in two passes: the first call measures the length in wide characters,
// the second fills a string of exactly that size; a failed measurement gives 0 and so an empty
// result.
std::wstring widen(const std::string& s) {
    if (s.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

// Exposes the HWND's pointer value as an integer id; main casts it back to an HWND.
platform::WindowId idOf(HWND w) {
    return static_cast<platform::WindowId>(reinterpret_cast<std::uintptr_t>(w));
}

}  // namespace

// Heap-allocated through unique_ptr, so its address stays fixed while both windows hold it in
// GWLP_USERDATA.
struct PracticeWindow::Impl {
    // Members initialise in declaration order, so options is set before zoom, start and page read
    // it, and start is set before now() runs for the page's first time.
    Impl(imaging::ResourceStore& store, PracticeWindowOptions o)
        : options(std::move(o)),
          zoom(options.zoomPercent),
          start(GetTickCount64()),
          page(store, configOf(options), options.seed, now()) {}

    // Only the theme comes from the options; every other GameConfig field keeps its default.
    static game::GameConfig configOf(const PracticeWindowOptions& o) {
        game::GameConfig config;
        config.theme = o.theme;
        return config;
    }

    PracticeWindowOptions options;
    int zoom;
    ULONGLONG start;
    render::PracticePage page;
    HWND frame = nullptr;
    HWND view = nullptr;
    platform::Image frameImage;
    // Version and zoom of the image painted last; update() asks for a repaint only when either
    // differs from the page's current values.
    std::uint64_t paintedVersion = ~std::uint64_t{0};
    int paintedZoom = 0;
    std::wstring shownTitle;
    // Set by a left press in the view; a release counts as a click only if this was set, so a
    // release with no press on the view does nothing.
    bool pressed = false;
    int clicks = 0;
    int gamesSeen = 0;
    SIZE reportedView{0, 0};  // the page view's size told last, in pixels

    // Milliseconds since the window opened, or the injected clock's value when one is given.
    std::uint64_t now() const { return options.clock ? options.clock() : GetTickCount64() - start; }

    void report(const std::string& line) const {
        if (options.report)
            options.report(line);
    }

    // Sizes the view to the client area below the top strip, never smaller than 1x1, and reports a
    // view event only when the size changed; e.g. a 984x721 client area gives a 984x641 view.
    void layout() {
        RECT c{};
        GetClientRect(frame, &c);
        const LONG width = std::max<LONG>(c.right, 1), height = std::max<LONG>(c.bottom - kTopStripHeight, 1);
        MoveWindow(view, 0, kTopStripHeight, width, height, TRUE);
        if (width != reportedView.cx || height != reportedView.cy) {
            reportedView = {width, height};
            report("{\"event\":\"view\",\"width\":" + std::to_string(width) +
                   ",\"height\":" + std::to_string(height) + "}");
        }
        // The page follows the view's width: a narrower view is drawn anew, not clipped.
        InvalidateRect(view, nullptr, FALSE);
    }

    // Renders at the view's current client size, so a resize shows on the next paint; the recorded
    // version and zoom let update() skip repaints until something changes.
    void render() {
        RECT c{};
        GetClientRect(view, &c);
        platform::Image image(std::max<LONG>(c.right, 1), std::max<LONG>(c.bottom, 1));
        page.render(image, zoom);
        frameImage = std::move(image);
        paintedVersion = page.frameVersion();
        paintedZoom = zoom;
    }

    void update() {
        // The page is advanced first, so the game count and title read below match the current
        // time.
        page.advanceTo(now());
        const int played = page.site().gamesPlayed();
        // A change in the games-played count is reported once with the running won total, even if
        // several games ended since the last tick.
        if (played != gamesSeen) {
            gamesSeen = played;
            std::ostringstream s;
            s << "{\"event\":\"game\",\"played\":" << played << ",\"won\":" << page.site().gamesWon() << "}";
            report(s.str());
        }
        // The title is set only when it changes, not on every 30 ms tick.
        const std::wstring title = widen(page.title()) + L" - Chromium";
        if (title != shownTitle) {
            shownTitle = title;
            SetWindowTextW(frame, title.c_str());
        }
        // Only invalidates; rendering happens in paintView when WM_PAINT arrives.
        if (page.frameVersion() != paintedVersion || zoom != paintedZoom)
            InvalidateRect(view, nullptr, FALSE);
    }

    // Renders anew on every paint instead of reusing frameImage, so a paint caused by uncovering
    // the window still matches the current page.
    void paintView() {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(view, &ps);
        render();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = frameImage.width();
        // A negative height marks the bitmap as top-down, so the image's first row lands at the
        // top of the view; 32 bits per pixel with BI_RGB expects four bytes per pixel.
        info.bmiHeader.biHeight = -frameImage.height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(
            dc, 0, 0, static_cast<DWORD>(frameImage.width()), static_cast<DWORD>(frameImage.height()), 0, 0,
            0, static_cast<UINT>(frameImage.height()), frameImage.pixels().data(), &info, DIB_RGB_COLORS);
        EndPaint(view, &ps);
    }

    void paintFrame() {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(frame, &ps);
        RECT c{};
        GetClientRect(frame, &c);
        // Tab bar and toolbar: a strip of Chromium's greys with one tab and an address field.
        RECT strip{0, 0, c.right, kTopStripHeight};
        // Each GDI brush is deleted right after use, so repeated paints do not pile up GDI
        // objects.
        HBRUSH bar = CreateSolidBrush(RGB(0xDE, 0xE1, 0xE6));
        FillRect(dc, &strip, bar);
        DeleteObject(bar);
        RECT tab{8, 6, 248, 40};
        // The address field's right edge stays at least 91, past its left edge, so a narrow window
        // never gives it a negative width; a 1000-pixel-wide client area ends it at 940.
        RECT field{90, 46, std::max<LONG>(c.right - 60, 91), 74};
        HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
        FillRect(dc, &tab, white);
        FillRect(dc, &field, white);
        DeleteObject(white);
        EndPaint(frame, &ps);
    }

    // Clamps to 25 through 500 percent, the ends of kZoomLevels; a value between levels, e.g. 120,
    // is kept as given. An unchanged zoom neither reports nor repaints.
    void setZoom(int percent) {
        percent = std::clamp(percent, kZoomLevels.front(), kZoomLevels.back());
        if (percent == zoom)
            return;
        zoom = percent;
        report("{\"event\":\"zoom\",\"percent\":" + std::to_string(zoom) + "}");
        InvalidateRect(view, nullptr, FALSE);
    }

    // Moves to the nearest level above or below the current zoom; from 120, +1 gives 125 and -1
    // gives 110, and at 500 or 25 nothing happens since no level lies beyond.
    void stepZoom(int direction) {
        if (direction > 0) {
            for (int z : kZoomLevels)
                if (z > zoom)
                    return setZoom(z);
        } else {
            for (auto it = kZoomLevels.rbegin(); it != kZoomLevels.rend(); ++it)
                if (*it < zoom)
                    return setZoom(*it);
        }
    }

    bool key(WPARAM vk) {
        // Only keys pressed with Ctrl held count; the high bit of GetKeyState means the key is
        // down. Returning false lets the window procedures pass the key to DefWindowProcW.
        if ((GetKeyState(VK_CONTROL) & 0x8000) == 0)
            return false;
        if (vk == '0' || vk == VK_NUMPAD0)
            setZoom(100);
        else if (vk == VK_OEM_PLUS || vk == VK_ADD)
            stepZoom(+1);
        else if (vk == VK_OEM_MINUS || vk == VK_SUBTRACT)
            stepZoom(-1);
        else
            return false;
        return true;
    }

    // The page is advanced before the screen and version are read, so the report describes the
    // state the click met.
    void click(int x, int y) {
        ++clicks;
        page.advanceTo(now());
        const game::Screen before = page.site().screen();
        const std::uint64_t version = page.frameVersion();
        // Undoes the zoom to get page coordinates, truncating; at 150 percent, view point (300,
        // 90) becomes page point (200, 60).
        const platform::Point pagePoint{x * 100 / zoom, y * 100 / zoom};
        RECT c{};
        GetClientRect(view, &c);
        // Checked before the click, which may change the screen; the view width is passed in page
        // units as well.
        const bool onControl = page.onControl(pagePoint, c.right * 100 / zoom);
        // page.click takes the view coordinates and the zoom, not pagePoint.
        page.click({x, y}, zoom);
        std::ostringstream s;
        s << "{\"event\":\"click\",\"x\":" << x << ",\"y\":" << y << ",\"page_x\":" << pagePoint.x
          << ",\"page_y\":" << pagePoint.y << ",\"screen\":\"" << screenName(before)
          << "\",\"acted\":" << (page.frameVersion() != version ? "true" : "false")
          << ",\"on_control\":" << (onControl ? "true" : "false") << ",\"ms\":" << now() << "}";
        report(s.str());
        // Updating at once lets the new frame show without waiting for the next timer tick.
        update();
    }

    // Null before WM_NCCREATE stores the pointer and after the destructor clears it; both
    // procedures then fall through to DefWindowProcW.
    static Impl* of(HWND w) { return reinterpret_cast<Impl*>(GetWindowLongPtrW(w, GWLP_USERDATA)); }

    static LRESULT CALLBACK frameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        // WM_NCCREATE carries the Impl pointer passed to CreateWindowExW; storing it here lets the
        // later messages reach the Impl.
        if (m == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        Impl* self = of(w);
        if (self != nullptr) {
            switch (m) {
                case WM_SIZE:
                    // WM_SIZE also arrives while the frame is being created, before the view
                    // exists.
                    if (self->view)
                        self->layout();
                    return 0;
                case WM_PAINT:
                    self->paintFrame();
                    return 0;
                case WM_TIMER:
                    if (wp == kClockTimer)
                        self->update();
                    return 0;
                case WM_KEYDOWN:
                    if (self->key(wp))
                        return 0;
                    break;
                case WM_SETFOCUS:
                    // Focus given to the frame is handed on to the view, which receives the keys
                    // and mouse input.
                    if (self->view)
                        SetFocus(self->view);
                    return 0;
                case WM_ERASEBKGND:
                    // Returning 1 claims the background as erased; the strip and the view cover
                    // the client area, so nothing is filled twice.
                    return 1;
                case WM_DESTROY:
                    self->report("{\"event\":\"closed\"}");
                    // Only when quitOnClose is set does closing end the thread's message loop.
                    if (self->options.quitOnClose)
                        PostQuitMessage(0);
                    return 0;
                default:
                    break;
            }
        }
        return DefWindowProcW(w, m, wp, lp);
    }

    static LRESULT CALLBACK viewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        Impl* self = of(w);
        if (self != nullptr) {
            switch (m) {
                case WM_PAINT:
                    self->paintView();
                    return 0;
                case WM_ERASEBKGND:
                    return 1;
                case WM_MOUSEACTIVATE:
                    // MA_ACTIVATE activates the top-level window on a click in the view and still
                    // delivers the click.
                    return MA_ACTIVATE;
                case WM_LBUTTONDOWN:
                    self->pressed = true;
                    // Capture makes the button-up arrive here even when the button is released
                    // outside the view.
                    SetCapture(w);
                    SetFocus(w);
                    return 0;
                case WM_LBUTTONUP: {
                    const bool wasPressed = self->pressed;
                    self->pressed = false;
                    ReleaseCapture();
                    RECT c{};
                    GetClientRect(w, &c);
                    // Coordinates are signed 16-bit values; a captured release left of or above
                    // the view gives negatives, which the bounds check rejects along with points
                    // past the client edge.
                    const int x = static_cast<short>(LOWORD(lp));
                    const int y = static_cast<short>(HIWORD(lp));
                    if (wasPressed && x >= 0 && y >= 0 && x < c.right && y < c.bottom)
                        self->click(x, y);
                    return 0;
                }
                case WM_KEYDOWN:
                    if (self->key(wp))
                        return 0;
                    break;
                default:
                    break;
            }
        }
        return DefWindowProcW(w, m, wp, lp);
    }
};

// RegisterClassExW results are not checked, so a second PracticeWindow in the process uses the
// registration already made; both windows get impl_.get() as their creation parameter.
PracticeWindow::PracticeWindow(imaging::ResourceStore& store, PracticeWindowOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.lpfnWndProc = Impl::frameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.lpszClassName = kFrameClass;
    RegisterClassExW(&frameClass);
    // The view class copies the frame class and changes only the procedure and name.
    WNDCLASSEXW viewClass = frameClass;
    viewClass.lpfnWndProc = Impl::viewProc;
    viewClass.lpszClassName = kViewClass;
    RegisterClassExW(&viewClass);

    const auto& o = impl_->options;
    impl_->frame = CreateWindowExW(
        0, kFrameClass, L"Playfield - Chromium", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, o.position.x,
        o.position.y, o.windowSize.width, o.windowSize.height, nullptr, nullptr, instance, impl_.get());
    // Without a frame, ok() reports false and no timer is set.
    if (!impl_->frame)
        return;
    // Created at 1x1; layout() right after gives it its real size below the strip.
    impl_->view = CreateWindowExW(0, kViewClass, L"Playfield", WS_CHILD | WS_VISIBLE, 0, kTopStripHeight, 1,
                                  1, impl_->frame, nullptr, instance, impl_.get());
    impl_->layout();
    // An initial update sets the title and page time before the window is first shown.
    impl_->update();
    ShowWindow(impl_->frame, SW_SHOWNORMAL);
    UpdateWindow(impl_->frame);
    // WM_TIMER for this id reaches frameProc, which calls update().
    SetTimer(impl_->frame, kClockTimer, kClockMs, nullptr);
}

// GWLP_USERDATA is cleared on both windows before DestroyWindow, so messages sent during
// destruction find no Impl and no closed report is sent from here.
PracticeWindow::~PracticeWindow() {
    if (impl_->frame) {
        KillTimer(impl_->frame, kClockTimer);
        SetWindowLongPtrW(impl_->frame, GWLP_USERDATA, 0);
        if (impl_->view)
            SetWindowLongPtrW(impl_->view, GWLP_USERDATA, 0);
        DestroyWindow(impl_->frame);
    }
}

bool PracticeWindow::ok() const {
    return impl_->frame != nullptr && impl_->view != nullptr;
}
platform::WindowId PracticeWindow::frame() const {
    return idOf(impl_->frame);
}
platform::WindowId PracticeWindow::pageView() const {
    return idOf(impl_->view);
}
void PracticeWindow::update() {
    impl_->update();
}
int PracticeWindow::zoom() const {
    return impl_->zoom;
}
void PracticeWindow::setZoom(int percent) {
    impl_->setZoom(percent);
}
const platform::Image& PracticeWindow::lastFrame() const {
    return impl_->frameImage;
}
render::PracticePage& PracticeWindow::page() {
    return impl_->page;
}
int PracticeWindow::clicks() const {
    return impl_->clicks;
}
// Reads the page's own count, which can run ahead of the last reported game until update() runs.
int PracticeWindow::gamesFinished() const {
    return impl_->page.site().gamesPlayed();
}

}  // namespace corvane::sim::win32
