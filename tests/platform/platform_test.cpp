#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/image.h"
#include "platform/launcher.h"
#include "platform/random.h"
#include "sim/desktop/virtual_event_loop.h"

using namespace corvane::platform;

TEST(Colour, ConvertsBetweenStoredPixelsAndColourValues) {
    // 0x80836A is red 0x6A, green 0x83, blue 0x80.
    EXPECT_EQ(redOf(0x80836A), 0x6A);
    EXPECT_EQ(greenOf(0x80836A), 0x83);
    EXPECT_EQ(blueOf(0x80836A), 0x80);
    const Pixel p = colourToPixel(0x80836A);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&p);
    EXPECT_EQ(bytes[0], 0x80);  // blue first in memory
    EXPECT_EQ(bytes[1], 0x83);
    EXPECT_EQ(bytes[2], 0x6A);
    EXPECT_EQ(pixelToColour(p), 0x80836Au);
    EXPECT_EQ(pixelToColour(p | 0xFF000000u), 0x80836Au);  // the unused byte is ignored
}

TEST(Image, SizesAndPixelAccess) {
    Image img(3, 2);
    EXPECT_EQ(img.size(), (Size{3, 2}));
    img.setColour(2, 1, 0x123456);
    EXPECT_EQ(img.colourAt(2, 1), 0x123456u);
    EXPECT_EQ(img.pixels()[5], colourToPixel(0x123456));
    EXPECT_TRUE(Image(0, 5).empty());
    EXPECT_TRUE(Image(-3, 5).empty());
    EXPECT_FALSE(img.contains(3, 0));
}

TEST(Random, ReproducesTheRuntimeSequence) {
    Random r;
    r.seed(1);
    // The first draws of the Windows C runtime's rand() after srand(1).
    EXPECT_EQ(r.next(), 41);
    EXPECT_EQ(r.next(), 18467);
    EXPECT_EQ(r.next(), 6334);
}

TEST(Launcher, LoopLauncherRunsTheJobAtTheNextPump) {
    corvane::sim::VirtualEventLoop loop;
    LoopLauncher launcher(loop);
    bool ran = false;
    ASSERT_TRUE(launcher.launch([&] { ran = true; }));
    EXPECT_FALSE(ran);
    loop.pump();
    EXPECT_TRUE(ran);
}

TEST(Launcher, ThreadLauncherRunsEveryJobInOrderOffTheCallersThread) {
    std::vector<int> order;  // written by the worker only, read after the join
    std::atomic<bool> offCaller{true};
    const auto caller = std::this_thread::get_id();
    {
        ThreadLauncher launcher;
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(launcher.launch([&, i] {
                offCaller = offCaller && std::this_thread::get_id() != caller;
                order.push_back(i);
            }));
        }
    }  // the destructor returns once every job launched has run
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(offCaller.load());
}
