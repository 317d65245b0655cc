/*
 * Tests the mouse helpers against fake screen, input and window devices that record every event
 * with its virtual time. The event list is the main evidence: tests read its order, kinds,
 * buttons, points and timestamps to check how absolute moves are normalised, how window points
 * become screen points and how a click is timed, placed, mapped to a physical button, refused or
 * reported as covered. Desk wires one shared set of fakes around a single game window. Waiting and
 * hit-testing on the window are tested beside the clicks.
 */
#include "input/mouse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "log/log.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/fake_devices.h"

using namespace corvane;
using corvane::input::Devices;
using corvane::testing::FakeInput;
using corvane::testing::FakeScreen;
using corvane::testing::FakeWindows;
using corvane::testing::InputEvent;
using platform::Button;
using platform::Point;
using platform::Rect;

namespace {

// Id under which Desk registers the game window; every Desk click targets it.
constexpr platform::WindowId kGame = 42;

// Members are built in declaration order, so input and devices must stay below the objects they
// take; input is given the loop so each recorded event carries the loop's virtual time.
struct Desk {
    sim::VirtualEventLoop loop;
    FakeScreen screen;
    FakeInput input{screen, &loop};
    FakeWindows windows;
    platform::Random random;
    Devices devices{windows, screen, input, loop, random};

    // The game window spans 100,50 to 948,700, so window points are offset by (100, 50) on screen
    // and the window is 848 by 650.
    Desk() { windows.windows[kGame] = {{100, 50, 948, 700}, "Chrome_WidgetWin_1", "game"}; }

    bool click(const Rect& r, Button b = Button::Left, bool restore = true, bool dbl = false) {
        // All three timings are 25 ms; the first click test shows how they space the move, press,
        // release and restore.
        return input::clickInRect(devices, kGame, r, b, restore, dbl, 25, 25, 25);
    }
};

}  // namespace

// Pixels map onto 0..65535 by dividing by the axis length minus one and truncating: 960 on 1920
// gives 65535.0 / 1919 * 960 = 32784.6, kept as 32784.
TEST(MoveCursorTo, NormalisesOverThePrimaryScreenByTruncation) {
    struct Case {
        platform::Size screen;
        Point pixel;
        std::int32_t nx, ny;
    };
    const Case cases[] = {
        {{1920, 1080}, {1919, 1079}, 65535, 65535},
        {{1920, 1080}, {960, 540}, 32784, 32797},
        {{1920, 1080}, {0, 0}, 0, 0},
        {{1600, 900}, {0, 899}, 0, 65534},  // 65535.0 / 899 * 899 is just below 65535: cut, not rounded
        {{1, 1}, {0, 0}, 0, 0},             // a one-pixel axis has nothing to divide by
    };
    for (const auto& c : cases) {
        FakeScreen screen;
        screen.primary = c.screen;
        // Built without a loop, so the events carry no meaningful time; only the move is checked.
        FakeInput in(screen);
        input::moveCursorTo(screen, in, c.pixel.x, c.pixel.y);
        ASSERT_EQ(in.absoluteMoves.size(), 1u);
        EXPECT_EQ(in.absoluteMoves[0], std::make_pair(c.nx, c.ny)) << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ(in.events.size(), 1u);  // one move, no button event
    }
}

TEST(WindowToScreen, AddsTheWindowsTopLeftCorner) {
    Desk d;
    EXPECT_EQ(input::windowToScreen(d.windows, kGame, {10, 20}), (Point{110, 70}));
}

// A second generator with the same seed predicts the three draws the click takes: x and y offsets
// inside the 6 by 6 rect and 0..7 extra ms on the hold, so the whole event list can be compared
// exactly.
TEST(ClickInRect, PressesAndReleasesWithTheSpecifiedTimingsAndRestoresThePointer) {
    Desk d;
    d.input.cursor = {1500, 900};
    d.random.seed(7);
    platform::Random copy;
    copy.seed(7);
    const int r1 = copy.next(), r2 = copy.next(), r3 = copy.next();

    ASSERT_TRUE(d.click({300, 200, 306, 206}));
    // Window origin plus the rect's top-left corner plus the drawn offset.
    const Point expected{100 + 300 + r1 % 6, 50 + 200 + r2 % 6};
    const std::uint64_t up = 25 + 25 + static_cast<std::uint64_t>(r3 % 8);
    const std::vector<InputEvent> want{
        {InputEvent::Move, expected, Button::Left, 0},
        {InputEvent::Down, expected, Button::Left, 25},
        {InputEvent::Up, expected, Button::Left, up},
        {InputEvent::Move, {1500, 900}, Button::Left, up + 25},
    };
    EXPECT_EQ(d.input.events, want);
    EXPECT_EQ(d.input.cursor, (Point{1500, 900}));
}

// The double click adds a second press 10 ms after the first release and its release; without
// restore there is no fifth move back, so the cursor stays on the click point.
TEST(ClickInRect, DoubleClickPressesTwiceTenMillisecondsApartAndNoRestoreLeavesThePointer) {
    Desk d;
    d.input.cursor = {5, 5};
    ASSERT_TRUE(d.click({0, 0, 10, 10}, Button::Left, false, true));
    ASSERT_EQ(d.input.events.size(), 5u);
    EXPECT_EQ(d.input.events[3].kind, InputEvent::Down);
    EXPECT_EQ(d.input.events[3].at - d.input.events[2].at, 10u);
    EXPECT_EQ(d.input.events[4].kind, InputEvent::Up);
    EXPECT_NE(d.input.cursor, (Point{5, 5}));
}

// Events 1 and 2 are the press and release; their button is the physical one after swapping.
TEST(ClickInRect, SwappedButtonsExchangeLeftAndRightButNeverMiddle) {
    const std::tuple<bool, Button, Button> cases[] = {
        {false, Button::Left, Button::Left},    {false, Button::Right, Button::Right},
        {true, Button::Left, Button::Right},    {true, Button::Right, Button::Left},
        {true, Button::Middle, Button::Middle}, {false, Button::Middle, Button::Middle},
    };
    for (const auto& [swapped, logical, physical] : cases) {
        Desk d;
        d.input.swapped = swapped;
        ASSERT_TRUE(d.click({0, 0, 6, 6}, logical));
        ASSERT_EQ(d.input.events.size(), 4u);
        EXPECT_EQ(d.input.events[1].button, physical);
        EXPECT_EQ(d.input.events[2].button, physical);
    }
}

// Over 2000 clicks every point from left to right minus one and top to bottom minus one appears,
// so the far edges are excluded and no inner point is missed.
TEST(ClickInRect, ASixBySixRectangleYieldsExactlyItsThirtySixInnerPoints) {
    Desk d;
    d.windows.windows[kGame].rect = {0, 0, 848, 600};
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 2000; ++i) {
        d.input.events.clear();
        ASSERT_TRUE(d.click({97, 197, 103, 203}));  // bestMove (100, 200) plus and minus 3
        const Point p = d.input.events[1].where;
        EXPECT_TRUE(p.x >= 97 && p.x <= 102 && p.y >= 197 && p.y <= 202) << p.x << "," << p.y;
        seen.emplace(p.x, p.y);
    }
    EXPECT_EQ(seen.size(), 36u);
}

// Only the first case checks the clock: a refused click lets no virtual time pass. Rects with zero
// or negative width or height are refused.
TEST(ClickInRect, FailsBeforeSendingAnythingWhenTheWindowIsGoneOrTheRectIsEmpty) {
    Desk d;
    d.windows.windows.clear();
    EXPECT_FALSE(d.click({0, 0, 6, 6}));
    EXPECT_TRUE(d.input.events.empty());
    EXPECT_EQ(d.loop.now(), 0u);

    Desk e;
    for (const Rect& r : {Rect{10, 10, 10, 20}, Rect{10, 10, 20, 10}, Rect{10, 10, 5, 20}}) {
        EXPECT_FALSE(e.click(r));
        EXPECT_TRUE(e.input.events.empty());
    }
}

// The window 7 rect starts at screen x 524 with a higher z, so a rect at window x 500 (screen 600)
// lies under it while x 100 (screen 200) does not.
TEST(ClickInRect, SendsNothingWhereAnotherWindowCoversThePoint) {
    Desk d;
    // A window in front of the game's right half; the game's left half stays open.
    d.windows.windows[7] = {{524, 0, 1200, 800}, "#32770", "Corvane", 1};
    EXPECT_FALSE(d.click({500, 100, 506, 106}));  // screen x 600..605: covered
    EXPECT_TRUE(d.input.events.empty());
    // Not even a move was sent: the cursor is still where the fake started it.
    EXPECT_EQ(d.input.cursor, (Point{0, 0}));
    EXPECT_TRUE(d.click({100, 100, 106, 106}));  // screen x 200..205: the game's own
    EXPECT_EQ(d.input.events[1].kind, InputEvent::Down);
    // The caller learns which window withheld the click, and the log names it.
    std::vector<std::string> logged;
    log::openSink([&](log::Category c, std::string_view t) {
        if (c == log::Category::Input)
            logged.emplace_back(t);
    });
    input::ClickCover cover;
    EXPECT_FALSE(input::clickInRect(d.devices, kGame, {500, 100, 506, 106}, Button::Left, true, false, 25, 25,
                                    25, &cover));
    EXPECT_TRUE(cover.covered);
    EXPECT_EQ(cover.by, 7u);
    EXPECT_TRUE(input::clickInRect(d.devices, kGame, {100, 100, 106, 106}, Button::Left, true, false, 25, 25,
                                   25, &cover));
    // A successful click clears the earlier cover report.
    EXPECT_FALSE(cover.covered);
    log::close();
    // Only the covered call logged an Input line; the successful click logs nothing, and the first
    // refusal came before the sink was opened.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("withheld: the window there is not the game's but \"Corvane\""),
              std::string::npos)
        << logged[0];
    // Behind the game, the other window takes nothing away.
    d.windows.windows[7].z = -1;
    EXPECT_TRUE(d.click({500, 100, 506, 106}));
}

// A zero wait neither runs posted work nor advances the clock.
TEST(WaitPumping, ZeroReturnsAtOnceWithoutPumping) {
    sim::VirtualEventLoop loop;
    bool ran = false;
    loop.post([&] { ran = true; });
    input::waitPumping(loop, 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(loop.now(), 0u);
}

TEST(WaitPumping, PumpsWhileWaitingAndCountsAcrossTheTickWrap) {
    // The loop's tick starts 16 ms short of wrapping.
    sim::VirtualEventLoop loop(0xFFFFFFF0u);  // wraps 16 ms in
    std::vector<std::uint64_t> fired;
    loop.setTimerHandler([&](int) { fired.push_back(loop.now()); });
    loop.setTimer(1, 20);
    input::waitPumping(loop, 45);
    // The wait ends at exactly 45 ms of elapsed time despite the wrap, and the 20 ms timer fires
    // twice during it.
    EXPECT_EQ(loop.now(), 45u);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{20, 40}));
}

// Without secondary the primary button is Left, or Right when swapped; secondary asks for the
// other one; Middle never counts.
TEST(PrimaryButtonDown, FollowsTheSwapSetting) {
    // swapped, secondary, held button, expected
    const std::tuple<bool, bool, Button, bool> cases[] = {
        {false, false, Button::Left, true},    {false, false, Button::Right, false},
        {true, false, Button::Right, true},    {true, false, Button::Left, false},
        {false, true, Button::Right, true},    {true, true, Button::Left, true},
        {false, false, Button::Middle, false},
    };
    for (const auto& [swapped, secondary, held, expected] : cases) {
        FakeScreen screen;
        FakeInput in(screen);
        in.swapped = swapped;
        in.held[held] = true;
        EXPECT_EQ(input::primaryButtonDown(in, secondary), expected)
            << swapped << secondary << static_cast<int>(held);
    }
}

// Both far edges, 848 and 650, are inside, so the test is inclusive on every side.
TEST(PointInWindow, CountsTheFarEdgesAsInside) {
    Desk d;  // window 848 x 650
    const std::tuple<int, int, bool> cases[] = {
        {0, 0, true}, {848, 650, true}, {849, 0, false}, {0, 651, false}, {-1, 10, false}, {10, -1, false},
    };
    for (const auto& [x, y, inside] : cases)
        EXPECT_EQ(input::pointInWindow(d.windows, kGame, x, y), inside) << x << "," << y;
}
