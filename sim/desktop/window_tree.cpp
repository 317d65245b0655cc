// WindowTree: windows, z-order, foreground and the scene controls.

#include "sim/desktop/window_tree.h"

#include <algorithm>
#include <utility>

namespace corvane::sim {

namespace {

// The taskbar's fill colour.
constexpr Colour kTaskbarColour = platform::makeColour(32, 32, 36);
// `addBrowser` and `setZoom` reject zoom percentages outside 25..500.
constexpr int kMinZoom = 25;  // the browser's own zoom range
constexpr int kMaxZoom = 500;

// Half-open: `right` and `bottom` lie outside. For example, {0,0,10,10} contains x 9 but not x 10.
bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

WindowTree::WindowTree(const VirtualEventLoop& clock, Size screenSize, std::int32_t taskbarHeight)
    : clock_(clock), screenSize_(screenSize) {
    // A height of 0 or less leaves the screen without a taskbar.
    if (taskbarHeight > 0) {
        Window bar;
        bar.kind = Kind::Taskbar;
        bar.className = kTaskbarClass;
        bar.rect = {0, screenSize_.height - taskbarHeight, screenSize_.width, screenSize_.height};
        bar.colour = kTaskbarColour;
        bar.topmost = true;
        taskbar_ = newId();
        bar.id = taskbar_;
        // The taskbar is topmost and not activated, so it sits in front of every normal window and
        // never becomes the foreground.
        insertTopLevel(std::move(bar), false);
    }
}

// --- Lookup ------------------------------------------------------------------------------

const WindowTree::Window* WindowTree::find(WindowId w) const {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

WindowTree::Window* WindowTree::findMutable(WindowId w) {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

// Climbs parent links to the window with parent 0. A top-level window returns itself, and an
// unknown id returns null.
const WindowTree::Window* WindowTree::topLevelOf(WindowId w) const {
    const Window* win = find(w);
    while (win != nullptr && win->parent != 0) win = find(win->parent);
    return win;
}

// The page view is the browser rect inset by the border on the left, right and bottom, and by the
// top chrome on top. For a browser built by `addBrowser` with a page view of W×H, the window is
// W+2·border wide and H+topChrome+border tall, so this gives back exactly W×H.
Rect WindowTree::pageViewRectOf(const Window& b) const {
    const Rect& r = b.rect;
    if (b.appMode)
        return r;
    const std::int32_t left = r.left + kBrowserBorder;
    const std::int32_t top = r.top + b.topChrome;
    // A window smaller than its own chrome has an empty page view.
    return {left, top, std::max(left, r.right - kBrowserBorder), std::max(top, r.bottom - kBrowserBorder)};
}

WindowId WindowTree::pageView(WindowId browser) const {
    const Window* b = find(browser);
    return b != nullptr && b->kind == Kind::Browser ? b->child : 0;
}

// A closed browser's page can still be reached by its old id through `closed_`.
std::shared_ptr<PageContent> WindowTree::page(WindowId browser) const {
    if (const Window* b = find(browser); b != nullptr && b->kind == Kind::Browser)
        return b->page;
    auto it = closed_.find(browser);
    return it == closed_.end() ? nullptr : it->second.page;
}

Rect WindowTree::pageViewRect(WindowId browser) const {
    const Window* b = find(browser);
    return b != nullptr && b->kind == Kind::Browser ? pageViewRectOf(*b) : Rect{};
}

// --- Z-order and activation ----------------------------------------------------------------

void WindowTree::insertTopLevel(Window w, bool activateIt) {
    const WindowId id = w.id;
    const bool topmost = w.topmost;
    // Dirtied before `w` is moved into the map.
    markDirty(w.rect);
    windows_.emplace(id, std::move(w));
    if (activateIt) {
        // The front of `zOrder_` is the front of the screen. The id is appended at the bottom, and
        // `activate` then raises it to the front of its layer.
        zOrder_.push_back(id);  // raise() moves it into place
        activate(id);
        return;
    }
    // Behind the other windows of its layer.
    auto pos = topmost ? std::find_if(zOrder_.begin(), zOrder_.end(),
                                      [this](WindowId z) { return !windows_.at(z).topmost; })
                       : zOrder_.end();
    // Without activation, a topmost window goes just behind the other topmost windows, and a
    // normal one goes to the very bottom.
    zOrder_.insert(pos, id);
}

void WindowTree::raise(WindowId id) {
    auto it = std::find(zOrder_.begin(), zOrder_.end(), id);
    if (it == zOrder_.end())
        return;
    const bool topmost = windows_.at(id).topmost;
    auto target = topmost ? zOrder_.begin()
                          : std::find_if(zOrder_.begin(), zOrder_.end(),
                                         [this](WindowId z) { return !windows_.at(z).topmost; });
    if (target == it)
        return;  // already in front of its layer
    zOrder_.erase(it);
    // The erase invalidated `target`, so the front of the layer is searched again.
    target = topmost ? zOrder_.begin() : std::find_if(zOrder_.begin(), zOrder_.end(), [this](WindowId z) {
        return !windows_.at(z).topmost;
    });
    zOrder_.insert(target, id);
    markDirty(windows_.at(id).rect);
}

// Raising happens even when `id` is already the foreground. `at` throws for an unknown id.
void WindowTree::activate(WindowId id) {
    raise(id);
    if (foreground_ == id)
        return;
    // The frame of a browser is drawn differently when it is active.
    if (const Window* old = find(foreground_))
        markDirty(old->rect);
    markDirty(windows_.at(id).rect);
    foreground_ = id;
}

void WindowTree::activateNextAfterLoss(WindowId lost) {
    if (foreground_ != lost)
        return;
    if (const Window* old = find(lost))
        markDirty(old->rect);
    // If no other drawable window except the taskbar is found, the desktop becomes the foreground.
    foreground_ = kDesktopId;
    // The front-most qualifying window takes over.
    for (WindowId z : zOrder_) {
        const Window& w = windows_.at(z);
        if (z != lost && drawable(w) && w.kind != Kind::Taskbar) {
            foreground_ = z;
            markDirty(w.rect);
            break;
        }
    }
}

void WindowTree::activateDesktop() {
    if (foreground_ == kDesktopId)
        return;
    if (const Window* old = find(foreground_))
        markDirty(old->rect);
    foreground_ = kDesktopId;
}

void WindowTree::markDirty(const Rect& r) {
    // The rect is clipped to the screen, and off-screen parts are dropped.
    const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, screenSize_.width),
                 std::min(r.bottom, screenSize_.height)};
    if (c.right <= c.left || c.bottom <= c.top)
        return;
    // Damage is the bounding box of all dirty rects. For example, {0,0,10,10} plus {20,5,30,40}
    // gives {0,0,30,40}.
    damage_ = damage_.right <= damage_.left || damage_.bottom <= damage_.top
                  ? c
                  : Rect{std::min(damage_.left, c.left), std::min(damage_.top, c.top),
                         std::max(damage_.right, c.right), std::max(damage_.bottom, c.bottom)};
}

Rect WindowTree::takeDamage() {
    // Returns the accumulated damage and leaves it empty.
    return std::exchange(damage_, Rect{});
}

// --- Building and changing the scene ---------------------------------------------------------

// Gives a browser window new ids and its page-view child, and puts it on the screen.
WindowId WindowTree::addWithPageView(Window b, bool activate) {
    Window view;
    view.kind = Kind::PageView;
    view.className = kPageViewClass;
    view.title = kPageViewTitle;
    // Ids are always fresh, so a reopened browser gets a new id and a new page view id.
    view.id = newId();
    b.id = newId();
    view.parent = b.id;
    b.child = view.id;
    const WindowId id = b.id;
    // Only the browser goes into `zOrder_`; the page view is reached through `child`.
    windows_.emplace(view.id, std::move(view));
    insertTopLevel(std::move(b), activate);
    return id;
}

WindowId WindowTree::addBrowser(std::shared_ptr<PageContent> page, const BrowserOptions& options) {
    // Returns 0 for a null page or a zoom outside 25..500.
    if (!page || options.zoomPercent < kMinZoom || options.zoomPercent > kMaxZoom)
        return 0;
    Window b;
    b.kind = Kind::Browser;
    b.className = kBrowserClass;
    b.page = std::move(page);
    b.zoom = options.zoomPercent;
    b.appMode = options.appMode;
    b.bookmarksBar = options.bookmarksBar;
    // The bookmarks bar adds to the top chrome, which moves the page view down.
    b.topChrome = options.topChrome + (options.bookmarksBar ? kBookmarksBarHeight : 0);
    b.deviceScale = options.deviceScalePercent;
    const std::int32_t chromeW = options.appMode ? 0 : 2 * kBrowserBorder;
    const std::int32_t chromeH = options.appMode ? 0 : b.topChrome + kBrowserBorder;
    // Negative page sizes count as 0. The window is at least 1×1, so an app-mode browser of size 0
    // is 1×1.
    const std::int32_t width = std::max(options.pageViewSize.width, 0) + chromeW;
    const std::int32_t height = std::max(options.pageViewSize.height, 0) + chromeH;
    b.rect = {options.position.x, options.position.y, options.position.x + std::max(width, 1),
              options.position.y + std::max(height, 1)};

    const WindowId id = addWithPageView(std::move(b), options.activate);
    return id;
}

WindowId WindowTree::addWindow(const WindowOptions& options) {
    Window w;
    w.kind = Kind::Plain;
    w.className = options.className;
    w.title = options.title;
    w.rect = options.rect;
    w.colour = options.colour;
    w.topmost = options.topmost;
    w.id = newId();
    const WindowId id = w.id;
    insertTopLevel(std::move(w), options.activate);
    return id;
}

bool WindowTree::moveWindow(WindowId id, Point topLeft) {
    Window* w = findMutable(id);
    if (w == nullptr || w->parent != 0)
        return false;
    // Both the old and the new positions need repainting.
    markDirty(w->rect);
    w->rect = {topLeft.x, topLeft.y, topLeft.x + w->rect.width(), topLeft.y + w->rect.height()};
    markDirty(w->rect);
    return true;
}

bool WindowTree::minimise(WindowId id) {
    Window* w = findMutable(id);
    if (w == nullptr || w->parent != 0)
        return false;
    // Minimising again changes nothing.
    if (w->minimised)
        return true;
    w->minimised = true;
    markDirty(w->rect);
    // A minimised window goes to the bottom of the z-order.
    zOrder_.erase(std::find(zOrder_.begin(), zOrder_.end(), id));
    zOrder_.push_back(id);
    // The foreground moves on only if this window held it.
    activateNextAfterLoss(id);
    return true;
}

// This also shows hidden windows, and it activates even a window that was not minimised.
bool WindowTree::restore(WindowId id) {
    Window* w = findMutable(id);
    if (w == nullptr || w->parent != 0)
        return false;
    w->minimised = false;
    w->visible = true;
    markDirty(w->rect);
    activate(id);
    return true;
}

bool WindowTree::setVisible(WindowId id, bool visible) {
    Window* w = findMutable(id);
    if (w == nullptr || w->parent != 0)
        return false;
    if (w->visible == visible)
        return true;
    w->visible = visible;
    markDirty(w->rect);
    if (!visible)
        activateNextAfterLoss(id);
    return true;
}

bool WindowTree::setTitle(WindowId id, const std::string& newTitle) {
    Window* w = findMutable(id);
    // Browser titles come from their page, and page views have fixed titles, so neither can be
    // set.
    if (w == nullptr || w->kind == Kind::Browser || w->kind == Kind::PageView)
        return false;
    w->title = newTitle;
    return true;
}

bool WindowTree::close(WindowId id) {
    Window* w = findMutable(id);
    if (w == nullptr || w->parent != 0)
        return false;
    markDirty(w->rect);
    // Removed from the z-order first, so the next foreground is chosen among the remaining
    // windows.
    zOrder_.erase(std::find(zOrder_.begin(), zOrder_.end(), id));
    activateNextAfterLoss(id);
    if (w->kind == Kind::Browser) {
        windows_.erase(w->child);
        // The browser record, including page, zoom and rect, is kept under its old id for `page`
        // and `reopen`. A later close under the same id replaces it.
        closed_.insert_or_assign(id, std::move(windows_.at(id)));
    }
    windows_.erase(id);
    return true;
}

WindowId WindowTree::reopen(WindowId closedId, std::shared_ptr<PageContent> newPage) {
    auto it = closed_.find(closedId);
    if (it == closed_.end())
        return 0;
    // Position, zoom and chrome survive; only the page can be swapped, and the window comes back
    // visible and activated.
    Window b = std::move(it->second);
    closed_.erase(it);
    if (newPage)
        b.page = std::move(newPage);
    b.minimised = false;
    b.visible = true;

    const WindowId id = addWithPageView(std::move(b), true);
    syncPages();  // the page catches up with the time it was away
    return id;
}

// Out-of-range zoom is refused and nothing changes.
bool WindowTree::setZoom(WindowId browser, int percent) {
    Window* b = findMutable(browser);
    if (b == nullptr || b->kind != Kind::Browser || percent < kMinZoom || percent > kMaxZoom)
        return false;
    if (b->zoom != percent) {
        b->zoom = percent;
        // Only the page view repaints, since zoom does not change the chrome.
        markDirty(pageViewRectOf(*b));
    }
    return true;
}

int WindowTree::zoom(WindowId browser) const {
    const Window* b = find(browser);
    return b != nullptr && b->kind == Kind::Browser ? b->zoom : 0;
}

// Every open browser's page is advanced to the current virtual time.
void WindowTree::syncPages() {
    const std::uint64_t now = clock_.now();
    for (auto& [id, w] : windows_)
        if (w.kind == Kind::Browser)
            w.page->advanceTo(now);
}

// --- platform::WindowSystem ---------------------------------------------------------------

std::vector<WindowId> WindowTree::topLevelWindows() const {
    // The list is returned front to back.
    return zOrder_;
}

std::vector<WindowId> WindowTree::descendants(WindowId parentId) const {
    const Window* w = find(parentId);
    // A browser reports only its page view; every other window reports none.
    if (w != nullptr && w->child != 0)
        return {w->child};
    return {};
}

bool WindowTree::isWindow(WindowId w) const {
    return w == kDesktopId || find(w) != nullptr;
}

bool WindowTree::isVisible(WindowId w) const {
    if (w == kDesktopId)
        return true;
    const Window* win = find(w);
    // A child is visible when its window is, minimised or not (as IsWindowVisible).
    while (win != nullptr) {
        if (!win->visible)
            return false;
        if (win->parent == 0)
            return true;
        win = find(win->parent);
    }
    return false;
}

bool WindowTree::isMinimised(WindowId w) const {
    const Window* win = find(w);
    return win != nullptr && win->minimised;
}

std::string WindowTree::title(WindowId w) const {
    const Window* win = find(w);
    if (win == nullptr)
        return {};
    // Outside app mode, the page title gets the browser suffix.
    if (win->kind == Kind::Browser)
        return win->appMode ? win->page->title() : win->page->title() + kBrowserTitleSuffix;
    return win->title;
}

std::string WindowTree::className(WindowId w) const {
    if (w == kDesktopId)
        return kDesktopClass;
    const Window* win = find(w);
    return win == nullptr ? std::string{} : win->className;
}

Rect WindowTree::windowRect(WindowId w) const {
    if (w == kDesktopId)
        return screenRect();
    const Window* win = find(w);
    if (win == nullptr)
        return {};
    // The page view has no rect of its own; it follows its browser.
    if (win->kind == Kind::PageView)
        return pageViewRectOf(windows_.at(win->parent));
    return win->rect;
}

bool WindowTree::setForegroundWindow(WindowId w) {
    // A child id is mapped to its top-level window, which is then activated.
    const Window* top = topLevelOf(w);
    if (top == nullptr || !drawable(*top))
        return false;
    activate(top->id);
    return true;
}

// Returns 0 off screen, and the desktop id where no drawable window covers the point. Inside a
// browser, the page view area yields the page view id, while the chrome yields the browser id.
WindowId WindowTree::windowFromPoint(Point p) const {
    if (!contains(screenRect(), p))
        return 0;
    for (WindowId id : zOrder_) {
        const Window& w = windows_.at(id);
        if (!drawable(w) || !contains(w.rect, p))
            continue;
        if (w.kind == Kind::Browser && contains(pageViewRectOf(w), p))
            return w.child;
        return id;
    }
    return kDesktopId;
}

WindowId WindowTree::parent(WindowId w) const {
    const Window* win = find(w);
    return win == nullptr ? 0 : win->parent;
}

bool WindowTree::resizeWindow(WindowId id, std::int32_t width, std::int32_t height) {
    Window* w = findMutable(id);
    if (w == nullptr || w->parent != 0 || width < 1 || height < 1)
        return false;
    markDirty(w->rect);
    // The top-left corner stays fixed.
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
    markDirty(w->rect);
    return true;
}

int WindowTree::windowDotsPerInch(WindowId w) const {
    const Window* b = find(w);
    // Rounds 96 × scale / 100. For example, scale 125 gives (12000+50)/100 = 120, and 150 gives
    // 144.
    return b != nullptr && b->kind == Kind::Browser ? (96 * b->deviceScale + 50) / 100 : 0;
}

WindowId WindowTree::findTopLevel(const std::string& cls, const std::string& text) const {
    // The front-most match wins. Titles go through `title()`, so a browser must be matched with
    // its suffix.
    for (WindowId id : zOrder_)
        if (className(id) == cls && title(id) == text)
            return id;
    return 0;
}

}  // namespace corvane::sim
