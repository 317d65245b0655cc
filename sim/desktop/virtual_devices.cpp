// VirtualDevices: the virtual mouse and keyboard.

#include "sim/desktop/virtual_devices.h"

#include <algorithm>
#include <cmath>

namespace corvane::sim {

namespace {

// The normalised coordinate the program computes for a pixel (the forward mapping).
std::int64_t normalised(std::int64_t pixel, std::int32_t extent) {
    return static_cast<std::int64_t>(
        std::trunc(65535.0 / static_cast<double>(extent - 1) * static_cast<double>(pixel)));
}

// The largest pixel whose normalised coordinate does not exceed `n`: the pixel that maps to
// `n` exactly when there is one.
std::int32_t pixelFor(std::int32_t n, std::int32_t extent) {
    if (extent <= 1)
        return 0;
    const std::int64_t clamped = std::clamp<std::int64_t>(n, 0, 65535);
    std::int64_t x = clamped * (extent - 1) / 65535;  // within one pixel of the answer
    while (x + 1 <= extent - 1 && normalised(x + 1, extent) <= clamped) ++x;
    while (x > 0 && normalised(x, extent) > clamped) --x;
    return static_cast<std::int32_t>(x);
}

int index(Button b) {
    return static_cast<int>(b);
}

}  // namespace

VirtualDevices::VirtualDevices(WindowTree& tree, const VirtualEventLoop& clock, Size screenSize,
                               bool swappedButtons)
    : tree_(tree),
      clock_(clock),
      screenSize_(screenSize),
      cursor_{screenSize.width / 2, screenSize.height / 2},
      swapped_(swappedButtons) {}

void VirtualDevices::setCursorPos(Point p) {
    cursor_ = {std::clamp(p.x, 0, screenSize_.width - 1), std::clamp(p.y, 0, screenSize_.height - 1)};
}

void VirtualDevices::moveAbsolute(std::int32_t normX, std::int32_t normY) {
    cursor_ = {pixelFor(normX, screenSize_.width), pixelFor(normY, screenSize_.height)};
}

void VirtualDevices::buttonDown(Button b) {
    const int i = index(b);
    if (buttonHeld_[i])
        return;  // already down: a second press of a held button is no new event
    buttonHeld_[i] = true;

    ClickRecord rec;
    rec.atMs = clock_.now();
    rec.button = b;
    rec.screen = cursor_;
    rec.window = tree_.windowFromPoint(cursor_);
    const WindowTree::Window* top = tree_.topLevelOf(rec.window);
    rec.topLevel = top != nullptr ? top->id : rec.window;
    clicks_.push_back(rec);
    pressRecord_[i] = clicks_.size();

    // Any press activates what is under the pointer; on the bare desktop nothing is active.
    if (top != nullptr)
        tree_.activate(top->id);
    else if (rec.window == WindowTree::kDesktopId)
        tree_.activateDesktop();
}

void VirtualDevices::buttonUp(Button b) {
    const int i = index(b);
    if (!buttonHeld_[i])
        return;
    buttonHeld_[i] = false;
    const std::size_t recIndex = pressRecord_[i] - 1;
    pressRecord_[i] = 0;
    clicks_[recIndex].released = true;

    // A click: the primary button pressed and released over the same page view.
    if (b != primaryButton())
        return;
    const WindowId pressed = clicks_[recIndex].window;
    const WindowTree::Window* view = tree_.find(pressed);
    if (view == nullptr || view->kind != WindowTree::Kind::PageView ||
        tree_.windowFromPoint(cursor_) != pressed)
        return;
    const WindowTree::Window& browser = tree_.window(view->parent);
    const Rect pv = tree_.pageViewRectOf(browser);
    const Point viewPoint{cursor_.x - pv.left, cursor_.y - pv.top};
    tree_.syncPages();  // the page answers in its state of this moment
    browser.page->click(viewPoint, browser.drawnZoom());
    clicks_[recIndex].deliveredToPage = true;
    clicks_[recIndex].viewPoint = viewPoint;
}

bool VirtualDevices::isButtonDown(Button b) const {
    return buttonHeld_[index(b)] || (userHoldsPrimary_ && b == primaryButton());
}

void VirtualDevices::keyDown(int virtualKey) {
    keys_.push_back({clock_.now(), virtualKey, true, tree_.foregroundWindow()});
    if (std::find(keysHeld_.begin(), keysHeld_.end(), virtualKey) == keysHeld_.end())
        keysHeld_.push_back(virtualKey);
    const bool control = std::any_of(keysHeld_.begin(), keysHeld_.end(), [](int k) {
        return k == kVkControl || k == kVkLeftControl || k == kVkRightControl;
    });
    if (virtualKey == kVkZero && control) {
        const WindowTree::Window* w = tree_.find(tree_.foregroundWindow());
        if (w != nullptr && w->kind == WindowTree::Kind::Browser)
            tree_.setZoom(w->id, 100);
    }
}

void VirtualDevices::keyUp(int virtualKey) {
    keys_.push_back({clock_.now(), virtualKey, false, tree_.foregroundWindow()});
    keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), virtualKey), keysHeld_.end());
}

}  // namespace corvane::sim
