#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "imaging/search.h"
#include "testing/oracle.h"

using namespace corvane;
using imaging::BlobRect;
using platform::Image;

namespace {

constexpr platform::Colour kInk = 0x80836A;

// Draws a picture from rows of '#' (kInk) and '.' (black).
Image picture(std::initializer_list<const char*> rows) {
    Image img(static_cast<std::int32_t>(std::strlen(*rows.begin())), static_cast<std::int32_t>(rows.size()));
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; row[x] != 0; ++x) img.setColour(x, y, row[x] == '#' ? kInk : 0);
        ++y;
    }
    return img;
}

std::vector<BlobRect> blobs(const Image& img, int minSize, int maxSize, int maxCount = 0,
                            bool diagonal = false) {
    std::vector<BlobRect> list;
    imaging::findColourBlobs(img, kInk, minSize, minSize, maxSize, maxSize, list, maxCount, diagonal);
    return list;
}

}  // namespace

TEST(Blobs, SizeLimitsEdgesAndSinglePixels) {
    const Image img = picture({
        "#.............",
        "..####.....#..",
        "..####........",
        "..####......##",
        "..####......##",
        "..............",
    });
    // The 4 x 4 square has width and height 3; the corner pixel, the lone pixel and the square
    // at the right edge are never reported.
    EXPECT_EQ(blobs(img, 0, 8), (std::vector<BlobRect>{{2, 1, 5, 4}}));
    EXPECT_EQ(blobs(img, 3, 8), (std::vector<BlobRect>{{2, 1, 5, 4}}));
    EXPECT_TRUE(blobs(img, 4, 8).empty());
    EXPECT_TRUE(blobs(img, 0, 2).empty());
}

TEST(Blobs, TenPixelsAcrossIsTooWide) {
    EXPECT_TRUE(blobs(picture({"............", ".##########.", ".#........#.", ".#........#.", ".#........#.",
                               "............"}),
                      3, 8)
                    .empty());
    EXPECT_EQ(blobs(picture({"...........", ".#########.", ".#.......#.", ".#.......#.", ".#.......#.",
                             "..........."}),
                    3, 8),
              (std::vector<BlobRect>{{1, 1, 9, 4}}));
}

TEST(Blobs, SeedInsideAReportedRectangleIsSkipped) {
    // The L-shaped blob is reported first; the small square inside its rectangle has its seeds
    // at (5, 3) and (5, 4), both inside, so it is never reported; the blob at the right has a
    // seed outside.
    const Image img = picture({
        "...........",
        ".#####.....",
        ".#.........",
        ".#...##....",
        ".#...##.##.",
        ".#......##.",
        "...........",
    });
    EXPECT_EQ(blobs(img, 1, 8), (std::vector<BlobRect>{{1, 1, 5, 5}, {8, 4, 9, 5}}));
}

TEST(Blobs, RectanglesAlreadyListedCountForSeedsAndTheLimit) {
    const Image img = picture({
        "......",
        ".###..",
        ".###..",
        ".###..",
        "......",
    });
    // The seeds (1, 1) and (1, 2) lie in the earlier rectangle; (1, 3) does not.
    std::vector<BlobRect> list{{0, 0, 2, 2}};
    imaging::findColourBlobs(img, kInk, 1, 1, 8, 8, list, 0, false);
    EXPECT_EQ(list, (std::vector<BlobRect>{{0, 0, 2, 2}, {1, 1, 3, 3}}));
    // A list already over its limit still takes the first blob found, then the scan stops.
    std::vector<BlobRect> full(3, BlobRect{50, 50, 50, 50});
    imaging::findColourBlobs(img, kInk, 1, 1, 8, 8, full, 2, false);
    EXPECT_EQ(full.size(), 4u);
}

TEST(Blobs, DiagonalNeighboursJoinOnlyInEightNeighbourMode) {
    const Image img = picture({
        "......",
        ".##...",
        ".##...",
        "...##.",
        "...##.",
        "......",
    });
    EXPECT_EQ(blobs(img, 1, 8, 0, false), (std::vector<BlobRect>{{1, 1, 2, 2}, {3, 3, 4, 4}}));
    EXPECT_EQ(blobs(img, 1, 8, 0, true), (std::vector<BlobRect>{{1, 1, 4, 4}}));
}

TEST(Blobs, LimitOfThirtyEndsWithThirtyOne) {
    Image img(200, 20);
    for (int k = 0; k < 40; ++k)
        for (int y = 5; y < 9; ++y)
            for (int x = 0; x < 4; ++x) img.setColour(2 + k * 5 + x, y, kInk);
    EXPECT_EQ(blobs(img, 3, 8, 30).size(), 31u);
    EXPECT_EQ(blobs(img, 3, 8, 0).size(), 39u);  // the last one touches the right edge
    EXPECT_EQ(blobs(img, 3, 8, -2).size(), 1u);  // any count is more than a negative limit (found by fuzzing)
    EXPECT_TRUE(blobs(Image(), 3, 8, 30).empty());
}

// The explicit stack against the recursive definition, on random pictures with blobs of every
// shape (including ones deep enough to reach the 7000-visit limit).
TEST(Blobs, SameRectanglesAsTheRecursiveFill) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + static_cast<int>(rng() % 60), h = 1 + static_cast<int>(rng() % 40);
        const int density = static_cast<int>(rng() % 100);
        Image img(w, h);
        for (auto& p : img.pixels())
            p = static_cast<int>(rng() % 100) < density ? platform::colourToPixel(kInk)
                                                        : (rng() % 2 ? 0u : 0x10u);
        const int minW = static_cast<int>(rng() % 4), minH = static_cast<int>(rng() % 4);
        const int maxW = static_cast<int>(rng() % 30), maxH = static_cast<int>(rng() % 30);
        const int maxCount = static_cast<int>(rng() % 5);
        const bool diagonal = rng() % 2;
        std::vector<BlobRect> fast, slow;
        imaging::findColourBlobs(img, kInk, minW, minH, maxW, maxH, fast, maxCount, diagonal);
        corvane::testing::Blobs(img, kInk, maxW, maxH, diagonal).run(minW, minH, slow, maxCount);
        ASSERT_EQ(fast, slow) << "round " << round;
    }
    // One blob of 40000 pixels: the fill runs into the depth limit.
    Image big(202, 202);
    for (int y = 1; y <= 200; ++y)
        for (int x = 1; x <= 200; ++x) big.setColour(x, y, (x * y) % 97 == 0 ? 0 : kInk);
    for (bool diagonal : {false, true}) {
        std::vector<BlobRect> fast, slow;
        imaging::findColourBlobs(big, kInk, 1, 1, 500, 500, fast, 0, diagonal);
        corvane::testing::Blobs(big, kInk, 500, 500, diagonal).run(1, 1, slow, 0);
        EXPECT_EQ(fast, slow);
        EXPECT_FALSE(fast.empty());
    }
}
