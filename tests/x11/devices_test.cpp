// The X11 screen and input devices on Xvfb: captures through both paths, the pointer's
// normalised moves, buttons with and without swapping, keys, screen size and resolution.

#include "testing/x11_desktop.h"

#include <X11/keysym.h>

#include "input/mouse.h"

namespace corvane::testing {
namespace {

using platform::Button;
using platform::Image;
using platform::Pixel;
using platform::Point;

using Devices = DesktopTest<true>;

class Capture : public Devices, public ::testing::WithParamInterface<bool> {};

TEST_P(Capture, ReadsAWindowOfKnownColourAndBlackOutsideTheScreen) {
    const bool shared = GetParam();
    open(shared);
    ASSERT_EQ(x11_->sharedMemoryCapture(), shared);

    WindowSpec s;
    s.background = 0xC06030;  // red C0, green 60, blue 30
    s.width = 856;
    s.height = 691;
    const Window w = createManaged(s);
    const Rect c = clientRect(w);
    const Pixel expected = 0x00C06030;  // bytes 30 60 C0 00: blue, green, red, unused

    Image img;
    // Windows rectangles are exclusive, captures inclusive.
    ASSERT_TRUE(x11_->screen().capture({c.left, c.top, c.right - 1, c.bottom - 1}, img));
    ASSERT_EQ(img.size(), (platform::Size{856, 691}));
    for (Pixel p : img.pixels()) ASSERT_EQ(p, expected);
    EXPECT_EQ(img.colourAt(0, 0), platform::makeColour(0xC0, 0x60, 0x30));

    // A smaller area next (the shared image is remade), then a larger one (the segment grows).
    ASSERT_TRUE(x11_->screen().capture({c.left + 5, c.top + 7, c.left + 14, c.top + 26}, img));
    EXPECT_EQ(img, Image(10, 20, expected));
    ASSERT_TRUE(x11_->screen().capture({0, 0, 1279, 1023}, img));
    EXPECT_EQ(img.pixel(c.left + 1, c.top + 1), expected);
    EXPECT_EQ(img.pixel(c.right - 1, c.bottom - 1), expected);

    // Across the top-left corner of the screen: the part outside is black, the rest is what
    // the screen shows there.
    Image corner;
    ASSERT_TRUE(x11_->screen().capture({0, 0, 4, 4}, corner));
    Image straddling(10, 10, 0xFFFFFFFF);  // stale content of the right size is overwritten
    ASSERT_TRUE(x11_->screen().capture({-5, -5, 4, 4}, straddling));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(straddling.pixel(x, y), x < 5 || y < 5 ? 0u : corner.pixel(x - 5, y - 5))
                << x << "," << y;

    // Wholly off the screen: black; an inverted rectangle: empty.
    ASSERT_TRUE(x11_->screen().capture({2000, -50, 2009, -41}, img));
    EXPECT_EQ(img, Image(10, 10, 0));
    EXPECT_TRUE(x11_->screen().capture({10, 10, 9, 20}, img));
    EXPECT_TRUE(img.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, Capture, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "SharedMemory" : "GetImage"; });

TEST_F(Devices, PointerMovesRoundTripThroughNormalisedCoordinates) {
    auto& pointer = x11_->input();
    ASSERT_EQ(x11_->screen().primarySize(), (platform::Size{1280, 1024}));
    for (Point p : {Point{0, 0}, Point{1279, 1023}, Point{640, 512}, Point{1, 1}, Point{1278, 1022},
                    Point{333, 777}, Point{1000, 3}}) {
        pointer.moveAbsolute(corvane::input::normaliseAxis(p.x, 1280),
                             corvane::input::normaliseAxis(p.y, 1024));
        EXPECT_EQ(pointer.cursorPos(), p) << p.x << "," << p.y;
    }
    pointer.setCursorPos({17, 42});
    EXPECT_EQ(pointer.cursorPos(), (Point{17, 42}));
    pointer.moveAbsolute(65535, 65535);
    EXPECT_EQ(pointer.cursorPos(), (Point{1279, 1023}));
}

TEST_F(Devices, ButtonStateIsPhysicalAlsoWhenSwapped) {
    auto& input = x11_->input();
    EXPECT_FALSE(input.buttonsSwapped());
    input.buttonDown(Button::Left);
    EXPECT_TRUE(input.isButtonDown(Button::Left));
    EXPECT_FALSE(input.isButtonDown(Button::Right));
    input.buttonUp(Button::Left);
    EXPECT_FALSE(input.isButtonDown(Button::Left));
    input.buttonDown(Button::Middle);
    EXPECT_TRUE(input.isButtonDown(Button::Middle));
    input.buttonUp(Button::Middle);

    // A left-handed user: physical left produces logical button 3.
    unsigned char original[256];
    const int n = XGetPointerMapping(dpy_, original, 256);
    ASSERT_GE(n, 3);
    unsigned char swapped[256];
    std::copy(original, original + n, swapped);
    std::swap(swapped[0], swapped[2]);
    ASSERT_EQ(XSetPointerMapping(dpy_, swapped, n), MappingSuccess);
    XSync(dpy_, False);
    EXPECT_TRUE(input.buttonsSwapped());

    input.buttonDown(Button::Left);
    EXPECT_TRUE(input.isButtonDown(Button::Left));
    EXPECT_FALSE(input.isButtonDown(Button::Right));
    Window r = None;
    Window child = None;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(dpy_, root(), &r, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(mask & (Button1Mask | Button3Mask),
              static_cast<unsigned>(Button3Mask));  // what applications see
    input.buttonUp(Button::Left);
    EXPECT_FALSE(input.isButtonDown(Button::Left));

    ASSERT_EQ(XSetPointerMapping(dpy_, original, n), MappingSuccess);
    XSync(dpy_, False);
    EXPECT_FALSE(input.buttonsSwapped());
}

TEST_F(Devices, KeysByVirtualKeyCode) {
    auto& input = x11_->input();
    auto held = [&](KeySym sym) {
        char keys[32];
        XQueryKeymap(dpy_, keys);
        const KeyCode code = XKeysymToKeycode(dpy_, sym);
        return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    };
    input.keyDown(0x11);
    input.keyDown(0x30);
    EXPECT_TRUE(held(XK_Control_L));
    EXPECT_TRUE(held(XK_0));
    input.keyUp(0x30);
    input.keyUp(0x11);
    EXPECT_FALSE(held(XK_0));
    EXPECT_FALSE(held(XK_Control_L));
}

TEST_F(Devices, ScreenResolutionFromItsPhysicalSize) {
    // Xvfb reports 100 dots per inch unless told otherwise.
    EXPECT_EQ(x11_->screen().dotsPerInch(), (platform::Size{100, 100}));
}

}  // namespace
}  // namespace corvane::testing
