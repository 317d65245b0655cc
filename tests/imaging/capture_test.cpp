/*
 * Checks how screen pictures are taken and cut. takeWindowCapture copies a window's rectangle,
 * right and bottom edges included, into context.windowCapture, and each call replaces the one
 * before. captureArea cuts a game-window area from that stored copy using window-relative offsets,
 * but reads desktop areas from the screen at the time of the call. A failed screen copy leaves
 * empty images, not black ones. cropBitmap keeps the requested size and fills the parts outside
 * the source with black. ScopedTolerance leaves matchTolerance at zero however its scope ends.
 */
#include <gtest/gtest.h>

#include <climits>

#include "imaging/capture.h"
#include "testing/picture_desktop.h"

using namespace corvane;
using imaging::cropBitmap;
using platform::Image;

namespace {

constexpr platform::WindowId kGame = 7;

// Every test starts from a 1200 x 800 picture from coordinatePicture on the screen, with kGame
// placed at (100, 50)-(900, 650).
struct CaptureTest : ::testing::Test {
    corvane::testing::Desktop desk;
    void SetUp() override {
        desk.screen.picture = corvane::testing::coordinatePicture(1200, 800);
        desk.windows.rects[kGame] = {100, 50, 900, 650};
    }
};

}  // namespace

TEST_F(CaptureTest, WindowCaptureIncludesRightAndBottomEdge) {
    ASSERT_TRUE(imaging::takeWindowCapture(desk.context, kGame));
    const Image& cap = desk.context.windowCapture;
    // Both corners are inclusive: 900 - 100 + 1 = 801 wide and 650 - 50 + 1 = 601 high.
    EXPECT_EQ(cap.size(), (platform::Size{801, 601}));
    EXPECT_EQ(cap.pixel(0, 0), desk.screen.picture.pixel(100, 50));
    EXPECT_EQ(cap.pixel(800, 600), desk.screen.picture.pixel(900, 650));
    // The next pass replaces it.
    desk.windows.rects[kGame] = {0, 0, 9, 4};
    ASSERT_TRUE(imaging::takeWindowCapture(desk.context, kGame));
    EXPECT_EQ(desk.context.windowCapture, cropBitmap(desk.screen.picture, 0, 0, 9, 4));
}

TEST_F(CaptureTest, GameWindowAreaIsCutFromTheCaptureNotTheScreen) {
    ASSERT_TRUE(imaging::takeWindowCapture(desk.context, kGame));
    // Moving the window and repainting the screen after the capture shows which one captureArea
    // reads: the area still shows the old picture at the old window origin, and the capture count
    // does not change.
    desk.windows.rects[kGame] = {300, 300, 400, 400};  // moved since the capture
    desk.screen.picture = Image(1200, 800, 0x123456);
    const int capturesBefore = desk.screen.captures;
    Image area = imaging::captureArea(desk.context, kGame, 10, 20, 19, 29);
    EXPECT_EQ(desk.screen.captures, capturesBefore);
    // The offsets are relative to the window origin at capture time: 100 + 10 = 110 and 50 + 20 =
    // 70, through 119, 79, which is 10 x 10 inclusive.
    EXPECT_EQ(area, cropBitmap(corvane::testing::coordinatePicture(1200, 800), 110, 70, 119, 79));
    EXPECT_EQ(area.size(), (platform::Size{10, 10}));
}

TEST_F(CaptureTest, DesktopAreaIsReadLive) {
    // For the desktop the four numbers are screen coordinates, and equal corners give a single
    // pixel.
    Image area = imaging::captureArea(desk.context, corvane::testing::RectWindows::kDesktop, 5, 6, 5, 6);
    ASSERT_EQ(area.size(), (platform::Size{1, 1}));
    EXPECT_EQ(area.pixel(0, 0), desk.screen.picture.pixel(5, 6));
}

TEST_F(CaptureTest, FailedScreenCopyLeavesNothingToSearch) {
    desk.screen.fail = true;
    EXPECT_FALSE(imaging::takeWindowCapture(desk.context, kGame));
    EXPECT_TRUE(desk.context.windowCapture.empty());
    EXPECT_TRUE(
        imaging::captureArea(desk.context, corvane::testing::RectWindows::kDesktop, 0, 0, 9, 9).empty());
    // With no stored capture, a game-window area comes back empty rather than as a black crop of
    // the requested size.
    EXPECT_TRUE(imaging::captureArea(desk.context, kGame, 0, 0, 9, 9).empty());  // not black
}

TEST(Crop, OutsidePartsAreBlackAndSizeIsKept) {
    const Image src = corvane::testing::coordinatePicture(20, 10);
    const Image out = cropBitmap(src, -2, 8, 1, 11);  // 4 x 4, two columns and two rows outside
    ASSERT_EQ(out.size(), (platform::Size{4, 4}));
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x) {
            // Output pixel (x, y) maps to source (x - 2, y + 8). For example, out(2, 0) is src(0,
            // 8), while out(0, 0) would be src(-2, 8), which lies outside, so it must be 0.
            const bool inside = src.contains(x - 2, y + 8);
            EXPECT_EQ(out.pixel(x, y), inside ? src.pixel(x - 2, y + 8) : 0u) << x << "," << y;
        }
    EXPECT_EQ(cropBitmap(src, 50, 50, 52, 51), Image(3, 2));  // wholly outside: black
}

TEST(Crop, IntoAReusedImageGivesTheSameAsAFreshCopy) {
    const Image src = corvane::testing::coordinatePicture(10, 10);
    Image out(4, 4, 0x123456);  // same size, stale pixels: the parts outside must still come out black
    for (const platform::Rect r :
         {platform::Rect{-2, 8, 1, 11}, platform::Rect{3, 3, 6, 6}, platform::Rect{50, 50, 53, 53},
          platform::Rect{0, 0, 2, 1}, platform::Rect{5, 0, 4, 3}}) {
        // The rectangles cover partly outside, fully inside, wholly outside, a different size and
        // x2 < x1. Each result must equal a fresh crop, so the reused buffer is resized or emptied
        // as needed.
        imaging::cropBitmapInto(src, r.left, r.top, r.right, r.bottom, out);
        EXPECT_EQ(out, cropBitmap(src, r.left, r.top, r.right, r.bottom));
    }
}

TEST(Crop, DegenerateRectanglesGiveEmptyImages) {
    const Image src = corvane::testing::coordinatePicture(20, 10);
    EXPECT_TRUE(cropBitmap(src, 5, 0, 4, 3).empty());  // x2 < x1
    EXPECT_TRUE(cropBitmap(src, 0, 5, 3, 4).empty());  // y2 < y1
    // Spans whose width overflows int, or reaches kMaxCaptureExtent + 1 pixels, are refused with
    // an empty image.
    EXPECT_TRUE(cropBitmap(src, INT_MIN, 0, INT_MAX, 0).empty());
    EXPECT_TRUE(cropBitmap(src, 0, 0, imaging::kMaxCaptureExtent, 0).empty());
    // An empty source still gives the inclusive 2 x 2 size, all black, because nothing falls
    // inside it.
    EXPECT_EQ(cropBitmap(Image(), 0, 0, 1, 1), Image(2, 2));
}

// The guard sets matchTolerance for its lifetime, and matchTolerance is back to 0 both after a
// normal scope exit and after unwinding from an exception.
TEST(ToleranceGuard, ResetsToZeroOnEveryWayOut) {
    corvane::testing::Desktop desk;
    {
        imaging::ScopedTolerance guard(desk.context, 35);
        EXPECT_EQ(desk.context.matchTolerance, 35);
    }
    EXPECT_EQ(desk.context.matchTolerance, 0);
    try {
        imaging::ScopedTolerance guard(desk.context, 55);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(desk.context.matchTolerance, 0);
}
