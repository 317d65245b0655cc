/*
 * Checks colour tolerance, counting, masking and the searches built on them. withinTolerance
 * compares each channel on its own, and a negative tolerance matches nothing. findImageLoose
 * returns the centre of the first match in row-major order, allowing a percentage of template
 * pixels to differ. The area searches read context.windowCapture, take their tolerance from
 * matchTolerance and report window coordinates. findColourPoint scans a clamped half-open box and
 * only writes its point when the box can be scanned.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/png.h"
#include "imaging/search.h"
#include "testing/picture_desktop.h"

using namespace corvane;
using imaging::findImageLoose;
using platform::Colour;
using platform::Image;
using platform::Point;

namespace {

constexpr Colour rgb(int r, int g, int b) {
    return platform::makeColour(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b));
}

Image filled(int w, int h, Colour c) {
    return Image(w, h, platform::colourToPixel(c));
}

// A template of distinct pixels (no two rows or columns alike), so it matches in one place.
Image pattern(int w, int h, int seed = 0) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setColour(x, y, rgb((x * 37 + seed) & 0xFF, (y * 59 + seed * 3) & 0xFF, (x * y + 11) & 0xFF));
    return img;
}

// Copies src pixel by pixel to offset (x0, y0); the callers keep it inside dst.
void paste(Image& dst, const Image& src, int x0, int y0) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) dst.setPixel(x0 + x, y0 + y, src.pixel(x, y));
}

}  // namespace

TEST(ColourTest, ChannelsAreTestedSeparately) {
    // Pixel (blue 0x10, green 0x20, red 0x30).
    const platform::Pixel p = platform::colourToPixel(rgb(0x30, 0x20, 0x10));
    // Each channel is judged separately: green 0x20 against 0x1B and blue 0x10 against 0x15 are
    // both 5 apart, which passes, but blue 0x16 is 6 apart, which fails.
    EXPECT_TRUE(imaging::withinTolerance(p, rgb(0x30, 0x1B, 0x15), 5));
    EXPECT_FALSE(imaging::withinTolerance(p, rgb(0x30, 0x20, 0x16), 5));
    EXPECT_TRUE(imaging::withinTolerance(p, rgb(0x30, 0x20, 0x10), 0));
    EXPECT_FALSE(imaging::withinTolerance(p, rgb(0x31, 0x20, 0x10), 0));
    // A negative tolerance rejects even an exact colour.
    EXPECT_FALSE(imaging::withinTolerance(p, rgb(0x30, 0x20, 0x10), -1));
}

TEST(CountColour, CountsWithinToleranceAndOverAreas) {
    Image img = filled(6, 4, rgb(0, 0, 0));
    img.setColour(1, 1, rgb(250, 10, 10));
    img.setColour(2, 1, rgb(255, 0, 0));
    img.setColour(5, 3, rgb(230, 0, 0));  // 25 off in red: only at tolerance 25
    EXPECT_EQ(imaging::countColourPixels(img, rgb(255, 0, 0), 0), 1);
    EXPECT_EQ(imaging::countColourPixels(img, rgb(255, 0, 0), 10), 2);
    EXPECT_EQ(imaging::countColourPixels(img, rgb(255, 0, 0), 25), 3);
    EXPECT_EQ(imaging::countColourPixels(Image(), 0, 255), 0);

    corvane::testing::Desktop desk;
    desk.context.windowCapture = img;
    // The area is inclusive: x 2 to 5 and y 0 to 3 hold (2, 1) exactly and (5, 3) at 25 off, but
    // not (1, 1), which gives 2.
    EXPECT_EQ(imaging::countAreaColour(desk.context, 9, rgb(255, 0, 0), 2, 0, 5, 3, 25), 2);
    EXPECT_EQ(imaging::countAreaColour(desk.context, 9, rgb(255, 0, 0), 5, 0, 2, 3, 25), 0);  // x2 < x1
}

TEST(ColourMask, TwoColoursOnlyAndInPlace) {
    Image img = filled(3, 2, rgb(200, 200, 200));
    // Two channels are off by 20 and 25, each no more than 25, so this pixel matches.
    img.setColour(0, 0, rgb(0x6A + 20, 0x83 - 25, 0x80));
    img.setColour(2, 1, rgb(0x6A, 0x83, 0x80 + 26));  // one channel beyond 25
    const Colour key = 0x80836A;
    // Matching pixels become the key colour and all others become the third argument, 0 here.
    const auto result = imaging::makeColourMask(img, key, 0, 25);
    EXPECT_TRUE(result.matched);
    Image expected = filled(3, 2, 0);
    expected.setColour(0, 0, key);
    EXPECT_EQ(result.mask, expected);

    Image same = img;
    // The in-place form writes the same mask over the image and returns whether anything matched.
    EXPECT_TRUE(imaging::makeColourMaskInPlace(same, key, 0, 25));
    EXPECT_EQ(same, expected);
}

TEST(ColourMask, NoMatchStillGivesAMaskOfTheOtherColour) {
    const auto result = imaging::makeColourMask(filled(4, 3, rgb(1, 2, 3)), 0xFFFFFF, 0x0000FF, 10);
    EXPECT_FALSE(result.matched);
    EXPECT_EQ(result.mask, filled(4, 3, 0x0000FF));
}

TEST(FindImageLoose, ExactAtToleranceZeroAndCentrePoint) {
    const Image templ = pattern(9, 6);
    Image img = filled(30, 20, rgb(0, 0, 0));
    paste(img, templ, 3, 7);
    // The point is the top-left plus half the template size: 3 + 9 / 2 = 7 and 7 + 6 / 2 = 10.
    EXPECT_EQ(findImageLoose(img, templ, 0, 0), (Point{7, 10}));
    // Percent 0 allows no differing pixel, so one green step breaks the match at tolerance 0 but
    // not at 1.
    img.setPixel(5, 9, img.pixel(5, 9) ^ 0x000100);  // one green step off
    EXPECT_EQ(findImageLoose(img, templ, 0, 0), std::nullopt);
    EXPECT_EQ(findImageLoose(img, templ, 0, 1), (Point{7, 10}));
}

TEST(FindImageLoose, FirstMatchInRowMajorOrder) {
    const Image templ = pattern(5, 5);
    Image img = filled(40, 40, rgb(9, 9, 9));
    paste(img, templ, 30, 4);
    paste(img, templ, 2, 9);
    paste(img, templ, 20, 9);
    EXPECT_EQ(findImageLoose(img, templ, 0, 0), (Point{32, 6}));  // smaller Y wins over smaller X
    Image img2 = filled(40, 40, rgb(9, 9, 9));
    paste(img2, templ, 20, 9);
    paste(img2, templ, 2, 9);
    EXPECT_EQ(findImageLoose(img2, templ, 0, 0), (Point{4, 11}));  // equal Y: smaller X
}

TEST(FindImageLoose, AllowanceIsTwentyOfAHundredAtTwentyPercent) {
    const Image templ = pattern(10, 10);
    for (int off : {20, 21}) {
        Image img = templ;
        // Flipping 0x808080 moves every channel by 128, so each flipped pixel differs. 20 percent
        // of 100 pixels allows 20 such pixels, and 21 is one too many.
        for (int k = 0; k < off; ++k) img.setPixel(k % 10, k / 10, img.pixel(k % 10, k / 10) ^ 0x808080);
        EXPECT_EQ(findImageLoose(img, templ, 20, 0).has_value(), off == 20) << off;
    }
}

TEST(FindImageLoose, BadInputGivesNoMatch) {
    const Image templ = pattern(4, 4);
    EXPECT_EQ(findImageLoose(templ, templ, 0, 0), (Point{2, 2}));  // the single candidate
    // An image narrower or shorter than the template matches nowhere, even at percent 100 and
    // tolerance 255.
    EXPECT_EQ(findImageLoose(pattern(3, 8), templ, 100, 255), std::nullopt);
    EXPECT_EQ(findImageLoose(pattern(8, 3), templ, 100, 255), std::nullopt);
    EXPECT_EQ(findImageLoose(Image(), templ, 100, 255), std::nullopt);
    EXPECT_EQ(findImageLoose(templ, Image(), 100, 255), std::nullopt);
    EXPECT_EQ(findImageLoose(templ, templ, 0, -1), std::nullopt);   // nothing is within -1
    EXPECT_EQ(findImageLoose(templ, templ, -5, 0), (Point{2, 2}));  // no differing pixel needed
}

TEST(FindImageInArea, PointIsInWindowCoordinatesAndMissingResourceFindsNothing) {
    corvane::testing::Desktop desk;
    const Image templ = pattern(6, 4, 5);
    desk.context.windowCapture = filled(100, 80, rgb(1, 1, 1));
    paste(desk.context.windowCapture, templ, 50, 40);
    // The area 45..70 x 30..60 holds the template pasted at (50, 40), whose centre is (50 + 3, 40
    // + 2).
    EXPECT_EQ(imaging::findImageInAreaLoose(desk.context, 9, templ, 45, 30, 70, 60, 0), (Point{53, 42}));
    // Starting at x 51 cuts off the template's first column at x 50, so it no longer fits.
    EXPECT_EQ(imaging::findImageInAreaLoose(desk.context, 9, templ, 51, 30, 70, 60, 0), std::nullopt);
    EXPECT_EQ(imaging::findImageInAreaLoose(desk.context, 9, templ, 70, 30, 45, 60, 0), std::nullopt);

    // matchTolerance of the context is the tolerance of the search.
    Image shifted = templ;
    // Flipping the lowest bit moves one channel by one step, so the match needs matchTolerance 1,
    // which the guard supplies.
    for (auto& p : shifted.pixels()) p ^= 0x000001;
    EXPECT_EQ(imaging::findImageInAreaLoose(desk.context, 9, shifted, 45, 30, 70, 60, 0), std::nullopt);
    {
        imaging::ScopedTolerance guard(desk.context, 1);
        EXPECT_EQ(imaging::findImageInAreaLoose(desk.context, 9, shifted, 45, 30, 70, 60, 0),
                  (Point{53, 42}));
    }

    // Without a file for the id there is no template, so nothing is found even with percent 100.
    EXPECT_EQ(imaging::findResourceImageLoose(desk.context, 9, 987654, 0, 0, 99, 79, 100), std::nullopt);
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvane-search-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(imaging::writePngFile(folder / "987654.png", templ));
    // Once the override folder holds 987654.png, the resource id resolves to the same template and
    // finds the same point.
    desk.resources.setOverrideFolder(folder);
    EXPECT_EQ(imaging::findResourceImageLoose(desk.context, 9, 987654, 0, 0, 99, 79, 0), (Point{53, 42}));
    std::filesystem::remove_all(folder);
}

// The box is half-open and clamped to the image. Rows are scanned from the top, or from the bottom
// when asked, and each row is read left to right. A scanned box with no match sets the point to
// (-1, -1), as x2 < x1 does. A box starting at or past the width or height returns false and
// leaves the point as it was.
TEST(FindColourPoint, HalfOpenBoxDirectionAndUntouchedPoint) {
    Image img = filled(8, 6, 0);
    img.setColour(2, 1, 0xFFFFFF);
    img.setColour(6, 1, 0xFFFFFF);
    img.setColour(1, 4, 0xFFFFFF);
    struct Case {
        int x1, y1, x2, y2;
        bool fromBottom;
        bool found;
        Point point;
    };
    const Case cases[] = {
        {0, 0, 8, 6, false, true, {2, 1}},
        {3, 0, 8, 6, false, true, {6, 1}},
        {0, 0, 8, 6, true, true, {1, 4}},
        {0, 0, 8, 4, true, true, {2, 1}},      // row 4 is outside the half-open box
        {0, 0, 2, 4, false, false, {-1, -1}},  // column 2 is outside
        {-5, -5, 99, 99, true, true, {1, 4}},  // clamped
        {0, 6, 8, 9, false, false, {42, 43}},  // y1 at the height: untouched
        {8, 0, 9, 6, false, false, {42, 43}},  // x1 at the width: untouched
        {5, 0, 2, 6, false, false, {-1, -1}},  // x2 < x1: nothing to scan
    };
    for (const Case& c : cases) {
        Point p{42, 43};
        EXPECT_EQ(imaging::findColourPoint(img, 0xFFFFFF, p, c.x1, c.y1, c.x2, c.y2, c.fromBottom, 0),
                  c.found)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(p, c.point) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
    Point p{42, 43};
    // 0xF0F0F0 is 15 away from white in every channel, which is within 15.
    EXPECT_TRUE(imaging::findColourPoint(img, 0xF0F0F0, p, 0, 0, 8, 6, false, 15));
    // An empty image is never searched, so this returns false.
    EXPECT_FALSE(imaging::findColourPoint(Image(), 0, p, 0, 0, 8, 6, false, 0));
}
