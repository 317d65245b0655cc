// The Win32 backend against real windows: the practice window (a Chromium-shaped window that
// shows the practice page) and a few plain windows, on the desktop the tests run on.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "discovery/game_locator.h"
#include "discovery/window_enumeration.h"
#include "imaging/capture.h"
#include "input/mouse.h"
#include "platform/win32/win32_event_loop.h"
#include "platform/win32/win32_platform.h"
#include "sim/render/layout.h"
#include "sim/screenshot/screenshot_read.h"
#include "sim/win32/practice_window.h"

using namespace corvane;
using platform::Image;
using platform::Point;
using platform::Rect;
using platform::WindowId;

namespace {

// A plain top-level window of its own class, for the filters and the z-order.
class PlainWindow {
  public:
    // The return value of RegisterClassExW is ignored, so a second PlainWindow in the same run
    // reuses the class the first one registered, and CreateWindowExW still finds it by name.
    PlainWindow(const wchar_t* title, Rect r, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"CorvaneTestPlain";
        RegisterClassExW(&wc);
        // The Rect's right and bottom are exclusive: {200, 200, 600, 500} makes a 400 x 300 window
        // at (200, 200).
        hwnd_ = CreateWindowExW(0, L"CorvaneTestPlain", title, style, r.left, r.top, r.width(), r.height(),
                                nullptr, nullptr, wc.hInstance, nullptr);
    }
    // PlainWindows live on a test body's stack, so their windows are destroyed when the body ends,
    // before TearDown runs.
    ~PlainWindow() { DestroyWindow(hwnd_); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    // The HWND's value passed through uintptr_t, so it compares equal to the WindowId the backend
    // reports for the same window.
    WindowId id() const { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(hwnd_)); }
    HWND hwnd() const { return hwnd_; }

  private:
    HWND hwnd_;
};

// Each test gets its own event loop, backend and practice window, and the page clock starts again
// at 0.
class Win32Backend : public ::testing::Test {
  protected:
    // Runs once for the whole suite, before any fixture creates a window.
    static void SetUpTestSuite() { platform::win32::makeDpiAware(); }

    void SetUp() override {
        sim::win32::PracticeWindowOptions o;
        o.seed = 5;
        // The first test checks that the frame lands exactly at this position and size.
        o.position = {60, 40};
        o.windowSize = {1000, 760};
        // The page reads pageMs as its clock, so page time moves only when a test calls
        // advancePage, never in real time.
        o.clock = [this] { return pageMs; };
        // Every line the page reports is collected here; the click test clears the list and then
        // reads it.
        o.report = [this](const std::string& line) { reports.push_back(line); };
        window = std::make_unique<sim::win32::PracticeWindow>(store, o);
        ASSERT_TRUE(window->ok());
        // Each test body starts with the practice frame as the foreground window.
        bringToFront(window->frame());
    }
    void TearDown() override {
        // The window is destroyed before pumping, so its destroy messages are handled; pumpFor
        // skips update() once window is null.
        window.reset();
        pumpFor(50);
    }

    // The do-while runs at least one round even for 0 ms. Each round dispatches pending messages,
    // lets the practice window update, and sleeps 5 ms, so 150 ms gives at most about 30 rounds.
    void pumpFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            loop.pump();
            if (window)
                window->update();
            Sleep(5);
        } while (std::chrono::steady_clock::now() < end);
    }
    void bringToFront(WindowId w) {
        ws.setForegroundWindow(w);
        // Waits up to 100 rounds for the foreground change, which can be refused, and then pumps
        // 150 ms whether or not it took; later checks show any failure.
        for (int i = 0; i < 100 && ws.foregroundWindow() != w; ++i) pumpFor(10);
        pumpFor(150);  // painted
    }
    // Lets the page run to `ms` on its clock and waits until the window has painted it.
    void advancePage(std::uint64_t ms) {
        // A new page time is only shown after the window repaints, hence the pumping.
        pageMs = ms;
        pumpFor(150);
    }
    Rect viewRect() const { return ws.windowRect(window->pageView()); }
    // Where the page view's top-left corner lies in the frame's window coordinates.
    Point pageOrigin() const {
        // For example, with the frame at (60, 40) and the view at (68, 120), the origin is (8,
        // 80).
        const Rect f = ws.windowRect(window->frame());
        const Rect v = viewRect();
        return {v.left - f.left, v.top - f.top};
    }
    Image capture(const Rect& r) {
        Image out;
        // capture takes an inclusive rectangle, so one is taken off right and bottom: a view of
        // {68, 120, 916, 720} becomes {68, 120, 915, 719}, which is 848 x 600 pixels.
        EXPECT_TRUE(backend.screen().capture({r.left, r.top, r.right - 1, r.bottom - 1}, out));
        return out;
    }

    // Declaration order is initialisation order: the loop must exist before backend is built from
    // it, and ws refers into backend.
    platform::win32::Win32EventLoop loop;
    platform::win32::Win32Platform backend{loop};
    platform::WindowSystem& ws = backend.windows();
    // One store is shared by the practice window and by every CaptureContext the tests build.
    imaging::ResourceStore store;
    std::uint64_t pageMs = 0;
    std::vector<std::string> reports;
    std::unique_ptr<sim::win32::PracticeWindow> window;
};

// advancePage(5000) moves the page past its loading page, so the frame's title is the page's title
// with " - Chromium" appended.
TEST_F(Win32Backend, WindowsAreEnumeratedFrontToBackWithClassesTitlesAndFilters) {
    advancePage(5000);  // past the loading page
    const WindowId frame = window->frame();
    EXPECT_EQ(ws.className(frame), "Chrome_WidgetWin_1");
    EXPECT_EQ(ws.title(frame), window->page().title() + " - Chromium");
    const std::vector<WindowId> children = ws.descendants(frame);
    // The frame must have exactly one descendant, the page view.
    ASSERT_EQ(children, std::vector<WindowId>{window->pageView()});
    EXPECT_EQ(ws.className(children[0]), "Chrome_RenderWidgetHostHWND");
    EXPECT_EQ(ws.parent(children[0]), frame);
    EXPECT_EQ(ws.parent(frame), platform::kNoWindow);
    // A lowercase fragment of the class name is enough for the lookup to find the page view.
    EXPECT_EQ(discovery::findChildByClass(ws, frame, "renderwidgethost", false), window->pageView());

    const Rect f = ws.windowRect(frame);
    EXPECT_EQ(f.left, 60);
    EXPECT_EQ(f.top, 40);
    EXPECT_EQ(f.width(), 1000);
    EXPECT_EQ(f.height(), 760);
    const Rect v = viewRect();
    // The view's centre resolves to the child view, not to the frame around it.
    EXPECT_EQ(ws.windowFromPoint({(v.left + v.right) / 2, (v.top + v.bottom) / 2}), window->pageView());

    // A small window in front, a minimised one, and one with a non-ASCII title behind.
    PlainWindow small(L"Small", {200, 200, 600, 500});
    PlainWindow minimised(L"Minimised", {80, 80, 900, 700}, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE);
    PlainWindow named(L"Caf\u00E9 \u03A9", {100, 100, 700, 600});
    pumpFor(300);  // the window manager has taken the new windows in
    bringToFront(small.id());
    // The wide title given at creation comes back from ws.title as its UTF-8 bytes.
    EXPECT_EQ(ws.title(named.id()), "Caf\xC3\xA9 \xCE\xA9");
    EXPECT_EQ(ws.findTopLevel("CorvaneTestPlain", "Caf\xC3\xA9 \xCE\xA9"), named.id());
    EXPECT_EQ(ws.findTopLevel("Chrome_WidgetWin_1", ws.title(frame)), frame);
    EXPECT_TRUE(ws.isMinimised(minimised.id()));
    EXPECT_TRUE(ws.isVisible(small.id()));
    EXPECT_EQ(ws.foregroundWindow(), small.id());

    const std::vector<WindowId> all = ws.topLevelWindows();
    // Returns the index of w, or all.size() when w is absent; the two ASSERT_LTs check presence
    // before order is compared.
    const auto at = [&](WindowId w) { return std::find(all.begin(), all.end(), w) - all.begin(); };
    ASSERT_LT(at(small.id()), static_cast<std::ptrdiff_t>(all.size()));
    ASSERT_LT(at(frame), static_cast<std::ptrdiff_t>(all.size()));
    EXPECT_LT(at(small.id()), at(frame));  // front to back

    std::vector<WindowId> candidates;
    discovery::collectBrowserCandidates(ws, candidates);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), frame), candidates.end());
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), named.id()), candidates.end());
    // {200, 200, 600, 500} is 400 wide and 300 high and is expected to be left out, while named at
    // 600 x 500 is kept.
    EXPECT_EQ(std::find(candidates.begin(), candidates.end(), small.id()), candidates.end());  // 400 x 300
    EXPECT_EQ(std::find(candidates.begin(), candidates.end(), minimised.id()), candidates.end());
    // Candidates keep the front-to-back order of the enumeration.
    EXPECT_LT(std::find(candidates.begin(), candidates.end(), named.id()),
              std::find(candidates.begin(), candidates.end(), frame));  // created later: in front

    // Bringing the browser forward reorders the enumeration too.
    bringToFront(frame);
    const std::vector<WindowId> after = ws.topLevelWindows();
    EXPECT_LT(std::find(after.begin(), after.end(), frame),
              std::find(after.begin(), after.end(), named.id()));
}

TEST_F(Win32Backend, CaptureIsThePaintedPagePixelForPixel) {
    // Both the loading page and the start screen must match the practice window's last rendered
    // frame exactly.
    for (std::uint64_t ms : {500u, 5000u}) {  // the loading page, then the start screen
        advancePage(ms);
        const Image shot = capture(viewRect());
        ASSERT_EQ(shot.size(), window->lastFrame().size());
        EXPECT_TRUE(shot == window->lastFrame()) << "page at " << ms << " ms";
    }
    // Through the program's window capture as well: the page sits at the page view's place.
    imaging::CaptureContext context(ws, backend.screen(), store);
    // Captures the whole frame, so the page has to be found at the page view's offset inside it.
    ASSERT_TRUE(imaging::takeWindowCapture(context, window->frame()));
    const Point o = pageOrigin();
    const Image& page = window->lastFrame();
    std::int64_t differing = 0;
    for (std::int32_t y = 0; y < page.height(); ++y)
        for (std::int32_t x = 0; x < page.width(); ++x)
            differing += context.windowCapture.pixel(o.x + x, o.y + y) != page.pixel(x, y);
    EXPECT_EQ(differing, 0);

    // Orientation only: the time of one capture of the page view.
    const Rect v = viewRect();
    Image out;
    const auto start = std::chrono::steady_clock::now();
    // Only a printed average over 20 captures: nothing is asserted, and capture results are not
    // checked.
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i)
        backend.screen().capture({v.left, v.top, v.right - 1, v.bottom - 1}, out);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("capture of %dx%d: %.2f ms\n", v.width(), v.height(), ms / kRounds);
}

TEST_F(Win32Backend, ASentClickReachesTheIntendedPagePointAndThePointerIsRestored) {
    advancePage(5000);
    ASSERT_EQ(window->page().site().screen(), sim::game::Screen::Start);
    // The cursor is parked at a known spot so that its restoration after the click can be checked.
    backend.input().setCursorPos({5, 5});
    pumpFor(50);
    const Point before = backend.input().cursorPos();
    // The centre of the start screen's New game button, as a one-pixel rectangle.
    const Rect button = sim::render::kNewGameButton;
    // For example, a button from x 100 to 300 and y 200 to 240 gives the page point (200, 220).
    const Point page{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    const Point o = pageOrigin();
    // clickInRect takes the frame's window coordinates, so the page point is shifted by pageOrigin
    // into a rectangle one pixel wide and high.
    const Rect target{o.x + page.x, o.y + page.y, o.x + page.x + 1, o.y + page.y + 1};
    reports.clear();
    ASSERT_TRUE(input::clickInRect(backend.platform(), window->frame(), target, platform::Button::Left, true,
                                   false, input::kClickRestoreDelayMs, input::kClickSettleDelayMs,
                                   input::kClickHoldMs));
    pumpFor(200);
    // The click is expected to put the pointer back where it was before.
    EXPECT_EQ(backend.input().cursorPos(), before);
    ASSERT_EQ(reports.size(), 1u);
    // Both coordinate pairs are the page point, and ms is pageMs because the page clock stays
    // still during the click.
    EXPECT_EQ(reports[0], "{\"event\":\"click\",\"x\":" + std::to_string(page.x) +
                              ",\"y\":" + std::to_string(page.y) + ",\"page_x\":" + std::to_string(page.x) +
                              ",\"page_y\":" + std::to_string(page.y) +
                              ",\"screen\":\"start\",\"acted\":true,\"on_control\":true,\"ms\":" +
                              std::to_string(pageMs) + "}");
    // The click acted, so the site moved from Start to Board.
    EXPECT_EQ(window->page().site().screen(), sim::game::Screen::Board);
}

TEST_F(Win32Backend, HeldAndSwappedButtonsAreSeen) {
    advancePage(5000);
    platform::Input& in = backend.input();
    const Rect v = viewRect();
    // Inside the page view but away from its controls, so the press does not act on the page.
    in.setCursorPos({v.left + 20, v.top + 300});  // a quiet spot of the page
    pumpFor(50);
    EXPECT_FALSE(in.isButtonDown(platform::Button::Left));
    in.buttonDown(platform::Button::Left);
    pumpFor(50);
    EXPECT_TRUE(in.isButtonDown(platform::Button::Left));
    EXPECT_TRUE(input::primaryButtonDown(in));
    in.buttonUp(platform::Button::Left);
    pumpFor(50);
    EXPECT_FALSE(in.isButtonDown(platform::Button::Left));

    // SwapMouseButton returns the previous setting. Only EXPECTs come before the last call, so the
    // desktop's setting is always restored.
    const bool wasSwapped = SwapMouseButton(TRUE) != 0;
    EXPECT_TRUE(in.buttonsSwapped());
    SwapMouseButton(FALSE);
    EXPECT_FALSE(in.buttonsSwapped());
    SwapMouseButton(wasSwapped ? TRUE : FALSE);
}

TEST_F(Win32Backend, ControlZeroResetsTheZoomAndControlPlusMinusStep) {
    advancePage(5000);
    // The zoom is set directly; the frame is then brought to the front so the key chords reach it.
    window->setZoom(150);
    bringToFront(window->frame());
    platform::Input& in = backend.input();
    const auto chord = [&](int vk) {
        in.keyDown(VK_CONTROL);
        in.keyDown(vk);
        in.keyUp(vk);
        in.keyUp(VK_CONTROL);
        pumpFor(100);
    };
    // Each step is 25: 150 becomes 175, two minus steps give 125, and Ctrl+0 gives 100.
    chord(VK_OEM_PLUS);
    EXPECT_EQ(window->zoom(), 175);
    chord(VK_OEM_MINUS);
    chord(VK_OEM_MINUS);
    EXPECT_EQ(window->zoom(), 125);
    chord('0');
    EXPECT_EQ(window->zoom(), 100);
    // After the reset, the screen must show the page repainted at 100 %.
    const Image shot = capture(viewRect());
    EXPECT_TRUE(shot == window->lastFrame());  // repainted at 100 %
}

// On the loading page, where nothing of the game is found but the site's header: the locator
// sizes the window by the page marker alone.
TEST_F(Win32Backend, TheLocatorResetsTheZoomAndSizesThePageViewTo848x600) {
    advancePage(500);
    // A zoom of 110 is set so the locator has a zoom to undo.
    window->setZoom(110);
    bringToFront(window->frame());
    model::RunState run;
    model::BoardState board;
    imaging::CaptureContext context(ws, backend.screen(), store);
    discovery::GameLocator locator(backend.platform(), run, board, context);
    const Rect before = ws.windowRect(window->frame());
    const auto start = std::chrono::steady_clock::now();
    // Calls locateGame every 100 ms until the browser is prepared, for at most 8 seconds.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(8) && !locator.browserPrepared()) {
        locator.locateGame();
        pumpFor(100);
    }
    EXPECT_TRUE(locator.browserPrepared());
    EXPECT_EQ(window->zoom(), 100);
    const Rect v = viewRect();
    EXPECT_EQ(v.width(), discovery::kPageViewWidth);
    EXPECT_EQ(v.height(), discovery::kPageViewHeight);
    const Rect after = ws.windowRect(window->frame());
    EXPECT_EQ(after.left, before.left);  // resized in place
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(locator.gameWindow(), window->frame());
}

TEST_F(Win32Backend, AScreenshotTakenThroughTheBackendReadsAsThePagesTruth) {
    advancePage(5000);
    // Sets the frame back to its starting size before the page origin is measured.
    ASSERT_TRUE(ws.resizeWindow(window->frame(), 1000, 760));
    // Start a game, so the board is read.
    const Point o = pageOrigin();
    const Rect button = sim::render::kNewGameButton;
    // A rectangle inset 4 pixels from each edge of the button, so the click lands inside it.
    const Rect target{o.x + button.left + 4, o.y + button.top + 4, o.x + button.right - 4,
                      o.y + button.bottom - 4};
    ASSERT_TRUE(input::clickInRect(backend.platform(), window->frame(), target, platform::Button::Left, true,
                                   false, input::kClickRestoreDelayMs, input::kClickSettleDelayMs,
                                   input::kClickHoldMs));
    pumpFor(200);
    ASSERT_EQ(window->page().site().screen(), sim::game::Screen::Board);

    // The shot is the whole frame, so the reader has to locate the page inside it by itself.
    const Image shot = capture(ws.windowRect(window->frame()));
    // The truth is given in frame coordinates (page origin o), matching the shot.
    const sim::render::FrameTruth truth = window->page().truth(o);
    sim::ScreenshotReader reader;
    const sim::ScreenshotReading r = reader.read(shot);
    ASSERT_TRUE(r.located);
    EXPECT_EQ(r.kind, truth.screenKind);
    EXPECT_EQ(r.code, truth.code);
    EXPECT_EQ(r.lowerCards, truth.lowerCards);
    EXPECT_EQ(r.upperCards, truth.upperCards);
    EXPECT_EQ(r.lanes, truth.lanes);
}

}  // namespace
