#include "platform/x11/x11_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>

namespace corvane::platform::x11 {

namespace {

// The forward mapping, computed exactly as the pointer code computes it.
std::int64_t normalised(std::int64_t pixel, std::int32_t extent) {
    return static_cast<std::int64_t>(
        std::trunc(65535.0 / static_cast<double>(extent - 1) * static_cast<double>(pixel)));
}

unsigned int physicalButton(Button b) {
    switch (b) {
        case Button::Left:
            return 1;
        case Button::Middle:
            return 2;
        case Button::Right:
            return 3;
    }
    return 1;
}

// The pointer mapping: entry i is the logical button that physical button i + 1 produces.
std::vector<unsigned char> pointerMapping(Display* d) {
    ErrorTrap trap(d);
    unsigned char map[256];
    const int n = XGetPointerMapping(d, map, 256);
    if (trap.failed() || n <= 0)
        return {};
    return std::vector<unsigned char>(map, map + n);
}

}  // namespace

std::int32_t denormalise(std::int32_t n, std::int32_t extent) {
    if (extent <= 1)
        return 0;
    n = std::clamp(n, 0, 65535);
    const std::int32_t last = extent - 1;
    auto x = static_cast<std::int32_t>(static_cast<std::int64_t>(n) * last / 65535);
    // The estimate is within one pixel of the answer; settle it against the forward mapping.
    while (x < last && normalised(x + 1, extent) <= n) ++x;
    while (x > 0 && normalised(x, extent) > n) --x;
    return x;
}

KeySym keysymForVirtualKey(int vk) {
    if (vk >= 0x30 && vk <= 0x39)
        return XK_0 + static_cast<KeySym>(vk - 0x30);
    if (vk >= 0x41 && vk <= 0x5A)
        return XK_a + static_cast<KeySym>(vk - 0x41);
    if (vk >= 0x60 && vk <= 0x69)
        return XK_KP_0 + static_cast<KeySym>(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + static_cast<KeySym>(vk - 0x70);
    static constexpr struct {
        int vk;
        KeySym sym;
    } kKeys[] = {
        {0x08, XK_BackSpace},   {0x09, XK_Tab},        {0x0D, XK_Return},       {0x10, XK_Shift_L},
        {0x11, XK_Control_L},   {0x12, XK_Alt_L},      {0x13, XK_Pause},        {0x14, XK_Caps_Lock},
        {0x1B, XK_Escape},      {0x20, XK_space},      {0x21, XK_Prior},        {0x22, XK_Next},
        {0x23, XK_End},         {0x24, XK_Home},       {0x25, XK_Left},         {0x26, XK_Up},
        {0x27, XK_Right},       {0x28, XK_Down},       {0x2D, XK_Insert},       {0x2E, XK_Delete},
        {0x5B, XK_Super_L},     {0x5C, XK_Super_R},    {0x6A, XK_KP_Multiply},  {0x6B, XK_KP_Add},
        {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide},    {0xA0, XK_Shift_L},
        {0xA1, XK_Shift_R},     {0xA2, XK_Control_L},  {0xA3, XK_Control_R},    {0xA4, XK_Alt_L},
        {0xA5, XK_Alt_R},       {0xBA, XK_semicolon},  {0xBB, XK_equal},        {0xBC, XK_comma},
        {0xBD, XK_minus},       {0xBE, XK_period},     {0xBF, XK_slash},        {0xC0, XK_grave},
        {0xDB, XK_bracketleft}, {0xDC, XK_backslash},  {0xDD, XK_bracketright}, {0xDE, XK_apostrophe},
    };
    for (const auto& k : kKeys)
        if (k.vk == vk)
            return k.sym;
    return NoSymbol;
}

X11Input::X11Input(Connection& connection, const Screen& screen) : c_(connection), screen_(screen) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    xtest_ = XTestQueryExtension(c_.display(), &event, &error, &major, &minor);
}

Point X11Input::cursorPos() const {
    ErrorTrap trap(c_.display());
    Window root = None;
    Window child = None;
    int rx = 0;
    int ry = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    XQueryPointer(c_.display(), c_.root(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return trap.failed() ? Point{} : Point{rx, ry};
}

void X11Input::movePointer(Point p) {
    Display* d = c_.display();
    ErrorTrap trap(d);
    if (xtest_)
        XTestFakeMotionEvent(d, c_.screen(), p.x, p.y, CurrentTime);
    else
        XWarpPointer(d, None, c_.root(), 0, 0, 0, 0, p.x, p.y);
    trap.syncFailed();
}

void X11Input::setCursorPos(Point screen) {
    movePointer(screen);
}

void X11Input::moveAbsolute(std::int32_t normX, std::int32_t normY) {
    const Size s = screen_.primarySize();
    movePointer({denormalise(normX, s.width), denormalise(normY, s.height)});
}

void X11Input::button(Button b, bool press) {
    if (!xtest_)
        return;
    ErrorTrap trap(c_.display());
    XTestFakeButtonEvent(c_.display(), physicalButton(b), press ? True : False, CurrentTime);
    trap.syncFailed();
}

void X11Input::buttonDown(Button b) {
    button(b, true);
}
void X11Input::buttonUp(Button b) {
    button(b, false);
}

void X11Input::key(int virtualKey, bool press) {
    const KeySym sym = keysymForVirtualKey(virtualKey);
    if (!xtest_ || sym == NoSymbol)
        return;
    Display* d = c_.display();
    ErrorTrap trap(d);
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code != 0)
        XTestFakeKeyEvent(d, code, press ? True : False, CurrentTime);
    trap.syncFailed();
}

void X11Input::keyDown(int virtualKey) {
    key(virtualKey, true);
}
void X11Input::keyUp(int virtualKey) {
    key(virtualKey, false);
}

bool X11Input::isButtonDown(Button b) const {
    // XQueryPointer reports logical buttons; the physical one is found through the mapping.
    const auto map = pointerMapping(c_.display());
    const unsigned int physical = physicalButton(b);
    if (map.size() < physical)
        return false;
    const unsigned int logical = map[physical - 1];
    if (logical < 1 || logical > 5)
        return false;
    ErrorTrap trap(c_.display());
    Window root = None;
    Window child = None;
    int rx = 0;
    int ry = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    XQueryPointer(c_.display(), c_.root(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return !trap.failed() && (mask & (Button1Mask << (logical - 1))) != 0;
}

bool X11Input::buttonsSwapped() const {
    const auto map = pointerMapping(c_.display());
    return map.size() >= 3 && map[0] == 3 && map[2] == 1;
}

}  // namespace corvane::platform::x11
