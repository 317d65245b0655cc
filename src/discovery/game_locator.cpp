/*
 * Each pass picks a browser window, prepares it, then looks for the game in one window capture.
 * Preparing means one Ctrl+0 once the window has settled in front, then resizing a Chromium frame
 * until its page view is 848 x 600. A page marker is searched every pass. The anchor templates are
 * tried only in phase 1 of the six-pass cycle or in the re-check square (phase 7), and the first
 * match sets the anchor, the layout regions and the screen kind. Without a match, a window the
 * locator has sized falls back to the marker point as its anchor; otherwise the pass fails and
 * clears the anchor.
 */
#include "discovery/game_locator.h"

#include "discovery/window_enumeration.h"
#include "imaging/search.h"
#include "input/mouse.h"
#include "log/log.h"
#include "platform/chromium_geometry.h"

namespace corvane::discovery {

namespace {

// A newly seen window gets its zoom reset only after this long since it was first seen, and only
// while it is in front.
constexpr std::uint32_t kZoomResetDelayMs = 3000;
constexpr int kControlKey = 0x11;
constexpr int kZeroKey = 0x30;
// Looser settings for the page marker (45, 15) than for the anchors (35, 10). The tolerance lives
// in the shared capture context, so it is set before each search and put back to 0 afterwards.
constexpr std::int32_t kMarkerTolerance = 45;
constexpr std::int32_t kMarkerPercent = 15;
constexpr std::int32_t kAnchorTolerance = 35;
constexpr std::int32_t kAnchorPercent = 10;
// The re-check square spans match-25..match+25 on each axis, the 51 x 51 area named in the header.
constexpr int kRecheckRadius = 25;
constexpr std::size_t kClassChars = 100 - 1;  // class names are read into 100 characters

// Clipped like the enumeration's class names, so fragment tests here see the same text.
std::string classOf(const platform::WindowSystem& ws, WindowId w) {
    std::string cls = ws.className(w);
    if (cls.size() > kClassChars)
        cls.resize(kClassChars);
    return cls;
}

bool contains(const std::string& text, const char* fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace

GameLocator::GameLocator(const platform::Platform& platform, const model::RunState& run,
                         model::BoardState& board, imaging::CaptureContext& capture)
    : platform_(platform),
      run_(run),
      board_(board),
      capture_(capture),
      browserSeenTick_(platform.loop.tickCount()) {}

bool GameLocator::findBrowserWindow() {
    const auto& ws = platform_.windows;
    gameWindow_ = platform::kNoWindow;
    // A cached window is reused without enumerating while it still exists, is visible, is not
    // minimised and is not the desktop.
    const WindowId cached = cachedBrowserWindow_;
    if (cached != platform::kNoWindow && ws.isWindow(cached) && ws.isVisible(cached) &&
        !ws.isMinimised(cached) && cached != ws.desktopWindow()) {
        gameWindow_ = cached;
        return true;
    }
    std::vector<WindowId> candidates;
    collectBrowserCandidates(ws, candidates);
    // An anchor of {0, 0} means no anchor is known.
    const bool anchorKnown = anchor_ != Point{0, 0};
    for (WindowId candidate : candidates) {
        if (gameWindow_ != platform::kNoWindow)
            break;  // only the front-most browser counts
        const std::string cls = classOf(ws, candidate);
        // A browser is a Chromium frame, or an ApplicationFrameWindow with a child whose title
        // contains "Microsoft Edge" in any case.
        const bool browser =
            contains(cls, platform::chromium::kFrameClass) ||
            (contains(cls, "ApplicationFrameWindow") &&
             findChildByTitle(ws, candidate, "Microsoft Edge", false) != platform::kNoWindow);
        if (!browser)
            continue;
        gameWindow_ = candidate;
        // The cover test runs only when nothing is cached: the top-level window at the anchor's
        // screen point must be this window itself.
        if (anchorKnown && cachedBrowserWindow_ == platform::kNoWindow) {
            // Is the game spot really this window's, or does another window cover it?
            if (input::topLevelWindowAt(ws, input::windowToScreen(ws, gameWindow_, anchor_)) == gameWindow_)
                cachedBrowserWindow_ = gameWindow_;
        }
        // With an anchor known, a covered window, or one that differs from a stale cache, gives no
        // window this pass and empties the cache, so the next pass runs the cover test again. With
        // no anchor known, the first browser is taken but not cached.
        if (anchorKnown && cachedBrowserWindow_ != gameWindow_) {
            cachedBrowserWindow_ = platform::kNoWindow;
            gameWindow_ = platform::kNoWindow;
            return false;
        }
    }
    return gameWindow_ != platform::kNoWindow;
}

bool GameLocator::bringGameToFront() {
    return platform_.windows.setForegroundWindow(gameWindow_);
}

void GameLocator::setAnchor(Point anchor) {
    anchor_ = anchor;
    regions_ = model::layoutRegions(anchor);
}

// Always false, so locate can return it directly; the zeroed anchor makes isGameAreaKnown false.
bool GameLocator::fail() {
    anchor_ = {0, 0};
    gameLocated_ = false;
    capture_.matchTolerance = 0;
    return false;
}

void GameLocator::prepareBrowser() {
    const auto& ws = platform_.windows;
    const std::uint32_t now = platform_.loop.tickCount();
    // Unsigned subtraction keeps the 3000 ms wait right across a tick-count wrap. Settling ends
    // here even for a class outside the three below, and then no keys are sent.
    if (windowSettling_ && ws.foregroundWindow() == gameWindow_ &&
        now - browserSeenTick_ >= kZoomResetDelayMs && !run_.autoPlayOn) {
        windowSettling_ = false;
        const std::string cls = classOf(ws, gameWindow_);
        if (contains(cls, "IEFrame") || contains(cls, platform::chromium::kFrameClass) ||
            contains(cls, "MozillaWindowClass")) {
            // Ctrl+0: the browsers' "actual size".
            log::line(log::Category::Locator, "browser in front: resetting its zoom (Ctrl+0)");
            platform_.input.keyDown(kControlKey);
            platform_.input.keyDown(kZeroKey);
            platform_.input.keyUp(kZeroKey);
            platform_.input.keyUp(kControlKey);
        }
        // No sizing in the pass that sent Ctrl+0.
        return;
    }
    // pageMarkerSeen_ still holds the previous pass's result here, because the marker search runs
    // later in locate.
    if (pageMarkerSeen_ && gameWindow_ != platform::kNoWindow && ws.isWindow(gameWindow_) &&
        !run_.autoPlayOn && isChromiumGameWindow())
        sizePageView();
}

bool GameLocator::isChromiumGameWindow() const {
    return contains(classOf(platform_.windows, gameWindow_), platform::chromium::kFrameClass);
}

WindowId GameLocator::pageView() const {
    return findChildByClass(platform_.windows, gameWindow_, platform::chromium::kPageViewClass, false);
}

bool GameLocator::browserPrepared() const {
    if (windowSettling_ || gameWindow_ == platform::kNoWindow)
        return false;
    if (!isChromiumGameWindow())
        return true;
    const WindowId view = pageView();
    if (view == platform::kNoWindow)
        return true;  // nothing to size
    const Rect page = platform_.windows.windowRect(view);
    return page.width() == kPageViewWidth && page.height() == kPageViewHeight;
}

bool GameLocator::browserBehind() const {
    return windowSettling_ && gameWindow_ != platform::kNoWindow &&
           platform_.windows.foregroundWindow() != gameWindow_;
}

// Rounds dpi/96 to the nearest percent: 144 dpi gives (14400+48)/96 = 150, and 120 gives 125. A
// non-positive dpi gives 100.
int GameLocator::browserScalePercent() const {
    if (gameWindow_ == platform::kNoWindow)
        return 100;
    const int dpi = platform_.windows.windowDotsPerInch(gameWindow_);
    return dpi > 0 ? (dpi * 100 + 48) / 96 : 100;
}

bool GameLocator::chromiumOnWayland() const {
    return gameWindow_ == platform::kNoWindow && platform_.windows.chromiumOnWayland();
}

void GameLocator::sizePageView() {
    auto& ws = platform_.windows;
    const WindowId view = pageView();
    if (view == platform::kNoWindow)
        return;
    // The window is marked as sized even when no resize is needed; this is what allows locate's
    // page-marker fallback.
    sizedBrowserWindow_ = gameWindow_;
    const Rect pageRect = ws.windowRect(view);
    const Rect browserRect = ws.windowRect(gameWindow_);
    const std::int32_t w = pageRect.width(), h = pageRect.height();
    const std::int32_t W = browserRect.width(), H = browserRect.height();
    if (w != kPageViewWidth || h != kPageViewHeight)
        log::line(log::Category::Locator, "page view ", w, "x", h, ": resizing the browser from ", W, "x", H,
                  " for a page view of ", kPageViewWidth, "x", kPageViewHeight);
    // Example: a 1000 x 700 browser whose page view is 840 x 560 gives widthForPage 1008. The
    // height differs, so the window becomes 1003 x 740.
    const std::int32_t widthForPage = W + kPageViewWidth - w;
    if (h != kPageViewHeight)
        ws.resizeWindow(gameWindow_, widthForPage - 5, H + kPageViewHeight - h);
    else if (w > kPageViewWidth)
        ws.resizeWindow(gameWindow_, widthForPage - 5, H);
    else if (w < kPageViewWidth)
        ws.resizeWindow(gameWindow_, widthForPage, H);
}

bool GameLocator::locate(bool takeCapture) {
    const auto& ws = platform_.windows;
    // While the primary button is down nothing is touched and the last result stands, so the
    // tolerance is left as it was.
    if (input::primaryButtonDown(platform_.input))
        return gameLocated_;
    if (!findBrowserWindow()) {
        if (loggedWindow_ != platform::kNoWindow)
            log::line(log::Category::Locator, "browser window lost");
        loggedWindow_ = platform::kNoWindow;
        sizedBrowserWindow_ = platform::kNoWindow;
        pageMarkerSeen_ = false;
        gameLocated_ = false;
        anchor_ = {0, 0};
        return false;
    }
    const Rect rect = ws.windowRect(gameWindow_);
    if (rect.width() != previousBrowserRect_.width() || rect.height() != previousBrowserRect_.height())
        gameLocated_ = false;  // resized: search afresh (a move alone keeps the re-check)
    previousBrowserRect_ = rect;
    // A new window restarts settling, so it gets its own zoom reset and sizing.
    // previousBrowserWindow_ is updated only after prepareBrowser.
    if (gameWindow_ != previousBrowserWindow_) {
        sizedBrowserWindow_ = platform::kNoWindow;
        pageMarkerSeen_ = false;
        gameLocated_ = false;
        preparedLogged_ = false;
        if (gameWindow_ != platform::kNoWindow) {
            windowSettling_ = true;
            browserSeenTick_ = platform_.loop.tickCount();
        }
    }
    if (gameWindow_ != loggedWindow_) {
        loggedWindow_ = gameWindow_;
        log::line(log::Category::Locator, "browser found: \"", ws.title(gameWindow_), "\" (",
                  classOf(ws, gameWindow_), "), ", rect.width(), "x", rect.height(), " at (", rect.left, ", ",
                  rect.top, ")");
    }
    prepareBrowser();
    if (!preparedLogged_ && log::enabled(log::Category::Locator) && browserPrepared()) {
        preparedLogged_ = true;
        log::line(log::Category::Locator, "browser prepared: zoom reset, page view ", kPageViewWidth, "x",
                  kPageViewHeight);
    }
    previousBrowserWindow_ = gameWindow_;

    // Cycles 1..6, starting at 1 from the initial 0. Phase 7 also wraps to 1, so after a failed
    // re-check (fail, or the PageOnly/Interstitial fallback) the next pass runs the full search.
    searchPhase_ = searchPhase_ >= 6 ? 1 : searchPhase_ + 1;
    const std::int32_t W = rect.width(), H = rect.height();
    // The full search covers the window's top-left quarter.
    Rect searchRect{0, 0, W / 2, H / 2};
    if (gameLocated_ && board_.screenKind != ScreenKind::PageOnly &&
        board_.screenKind != ScreenKind::Interstitial) {
        searchPhase_ = 7;
        searchRect = {anchorMatchPoint_.x - kRecheckRadius, anchorMatchPoint_.y - kRecheckRadius,
                      anchorMatchPoint_.x + kRecheckRadius, anchorMatchPoint_.y + kRecheckRadius};
    }

    if (takeCapture)
        imaging::takeWindowCapture(capture_, gameWindow_);

    capture_.matchTolerance = kMarkerTolerance;
    // The marker is looked for in the strip x W-60..W, y 70..375. pageMarkerPoint_ keeps the last
    // point found when the marker is missing.
    const auto marker = imaging::findResourceImageLoose(capture_, gameWindow_, kPageMarkerId, W - 60, 70, W,
                                                        375, kMarkerPercent);
    if (marker)
        pageMarkerPoint_ = *marker;
    pageMarkerSeen_ = marker.has_value();
    capture_.matchTolerance = kAnchorTolerance;

    if (searchPhase_ == 1 || searchPhase_ == 7) {
        struct AnchorTemplate {
            int id;
            ScreenKind kind;
            Point offset;
        };
        static constexpr AnchorTemplate kAnchors[] = {
            {kMenuAnchorId, ScreenKind::Menu, {0, 0}},
            {kStartAnchorId, ScreenKind::Start, {0, 0}},
            {kBoardAnchorIdA, ScreenKind::Board, kBoardAnchorFromMatch},
            {kBoardAnchorIdB, ScreenKind::Board, kBoardAnchorFromMatch}};
        // Tried in the order listed, and the first match wins. A Board match is offset from the
        // match centre to the Board anchor.
        for (const AnchorTemplate& a : kAnchors) {
            const auto match =
                imaging::findResourceImageLoose(capture_, gameWindow_, a.id, searchRect.left, searchRect.top,
                                                searchRect.right, searchRect.bottom, kAnchorPercent);
            if (!match)
                continue;
            anchorMatchPoint_ = *match;
            setAnchor({match->x + a.offset.x, match->y + a.offset.y});
            board_.screenKind = a.kind;
            gameLocated_ = true;
            capture_.matchTolerance = 0;
            return true;
        }
    }

    // The fallback needs a window that sizePageView has handled and that still exists. Its anchor
    // is the last marker point seen, which can be from an earlier pass, or {0, 0} when the marker
    // was never seen.
    if (sizedBrowserWindow_ == platform::kNoWindow || !ws.isWindow(sizedBrowserWindow_))
        return fail();
    setAnchor(pageMarkerPoint_);
    board_.screenKind = pageMarkerSeen_ ? ScreenKind::PageOnly : ScreenKind::Interstitial;
    gameLocated_ = true;
    capture_.matchTolerance = 0;
    return true;
}

}  // namespace corvane::discovery
