/*
 * Tests for ZindleDisplay: where it places hint markers, how it paints the board picture or a
 * control snapshot over a skin, and how the marker blinks. It also tests drawTransparent, which
 * skips pure-white source pixels. The fixture writes a plain skin PNG and a marker PNG into a
 * per-process temporary folder and makes that folder the resource store's override. It also gives
 * the board a 400 x 200 green picture. Each test then drives the panel through setScreenCode,
 * setActions and repeated paint calls, reading back pixels and marker(0).
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "display/drawing.h"
#include "display/zindle_display.h"
#include "imaging/png.h"

using namespace corvane;
using display::ZindleDisplay;
using platform::Image;
using platform::Point;

namespace {

constexpr platform::Colour kMarkerColour = 0x0000FF;  // red
constexpr platform::Colour kSkinColour = 0x336699;

// A panel with a plain skin and a marker that is a red 3x3 square in a white 23x23 field.
struct Panel : ::testing::Test {
    // The process id in the folder name keeps concurrent test runs from sharing or deleting each
    // other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corvane-display-" + std::to_string(getpid()));
    model::RunState run;
    model::BoardState board;
    imaging::ResourceStore resources;
    std::unique_ptr<ZindleDisplay> panel;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        // Any panel pixel that nothing else covers keeps kSkinColour, which is what the (0, 0)
        // checks rely on.
        Image skin(227, 328);
        for (auto& p : skin.pixels()) p = platform::colourToPixel(kSkinColour);
        // The white field is transparent when drawn, so only the red 3 x 3 centre reaches the
        // panel.
        Image marker(23, 23, platform::colourToPixel(0xFFFFFF));
        for (int y = 11; y <= 13; ++y)
            for (int x = 11; x <= 13; ++x) marker.setColour(x, y, kMarkerColour);
        ASSERT_TRUE(imaging::writePngFile(dir / "156.png", skin));
        ASSERT_TRUE(imaging::writePngFile(dir / "158.png", marker));
        resources.setOverrideFolder(dir);
        // The rect is inclusive: 499 - 100 + 1 = 400 and 249 - 50 + 1 = 200, matching the
        // picture's size.
        board.boardImageRect = {100, 50, 499, 249};  // 400 x 200
        board.boardImage = Image(400, 200, platform::colourToPixel(0x00AA00));
        // The panel is built last, after the override folder and the board picture are in place.
        panel = std::make_unique<ZindleDisplay>(run, board, resources);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Image paint() {
        Image out(211, 177);
        panel->paint(out);
        return out;
    }
    // The marker's red centre lands at (m.x, m.y) + (0..1) since it is drawn at m - 12.
    static bool markerAt(const Image& img, Point m) { return img.colourAt(m.x, m.y) == kMarkerColour; }
};

}  // namespace

TEST_F(Panel, MovePointScalesIntoTheBoardPicture) {
    run.bestMove.store({100, 50});
    panel->setActions({13});
    // The board's top-left corner lands at (1, 6) in the panel, the origin of the scaled picture.
    EXPECT_EQ(panel->marker(0), (Point{1, 6}));
    run.bestMove.store({300, 150});  // left + 200: trunc(210 / 400 * 200 + 1) = 106
    panel->setActions({13});
    EXPECT_EQ(panel->marker(0), (Point{106, 86}));  // trunc(160 / 200 * 100 + 6) = 86
    run.resetBestMove();
    panel->setActions({13});
    EXPECT_EQ(panel->marker(0), platform::kNoPoint);
    // Action 5 ignores the best move and yields the preset point (60, 80).
    panel->setActions({5, 13});  // only the first code counts
    EXPECT_EQ(panel->marker(0), (Point{60, 80}));
}

TEST_F(Panel, BoardPictureWithBlinkingMarkerClearedOnTheSeventhPaint) {
    panel->setScreenCode(model::ScreenCode::blank());
    run.bestMove.store({300, 150});
    panel->setActions({13});
    std::vector<bool> shown;
    for (int i = 0; i < 8; ++i) {
        Image img = paint();
        // (2, 7) lies just inside the picture, whose origin is (1, 6); (0, 0) lies outside it on
        // the bare skin.
        EXPECT_EQ(img.colourAt(2, 7), 0x00AA00u);  // the stretched board picture
        EXPECT_EQ(img.colourAt(0, 0), kSkinColour);
        shown.push_back(markerAt(img, {106, 86}));
    }
    // The marker alternates shown/hidden starting with shown. After the seventh paint it is
    // cleared, so the eighth paint shows nothing.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_EQ(panel->marker(0), platform::kNoPoint);  // cleared at the seventh paint
}

// With AlwaysHint off there is no blinking: the first paint shows the marker and the next one does
// not.
TEST_F(Panel, WithoutAlwaysHintTheMarkerShowsOnce) {
    run.settings.AlwaysHint = false;
    panel->setScreenCode(model::ScreenCode::blank());
    run.bestMove.store({300, 150});
    panel->setActions({13});
    EXPECT_TRUE(markerAt(paint(), {106, 86}));
    EXPECT_FALSE(markerAt(paint(), {106, 86}));
}

TEST_F(Panel, SameHintKeepsTheBlinkANewOneRestartsIt) {
    panel->setScreenCode(model::ScreenCode::blank());
    panel->setActions({5});
    paint();
    // After one paint the phase has flipped, so the next paint would hide the marker.
    EXPECT_TRUE(panel->blinkPhase());
    panel->setActions({5});
    EXPECT_TRUE(panel->blinkPhase());  // unchanged hint
    panel->setActions({2});
    EXPECT_TRUE(panel->blinkPhase());  // controls 1 to 7 share one preset point: same marker
    panel->setActions({8});
    // A different marker point resets the phase, so the next paint shows the new hint.
    EXPECT_FALSE(panel->blinkPhase());  // a new hint shows at once
    panel->setActions({});
    EXPECT_EQ(panel->marker(0), platform::kNoPoint);
}

// With positions 2 and 5 set in the code, action 2 draws region snapshot 2 in place of the board
// picture. The pixel (62, 82) falls inside the 10 x 10 snapshot.
TEST_F(Panel, ControlPictureReplacesTheBoard) {
    board.regionSnapshots[2] = Image(10, 10, platform::colourToPixel(0x123456));
    model::ScreenCode code = model::ScreenCode::blank();
    code.set(2);
    code.set(5);
    panel->setScreenCode(code);
    panel->setActions({2});
    Image img = paint();
    EXPECT_EQ(img.colourAt(62, 82), 0x123456u);  // snapshot 2 at (60, 80)
    EXPECT_EQ(img.colourAt(2, 7), kSkinColour);  // no board picture
}

TEST_F(Panel, BoardControlMarkersMoveBelowThePicture) {
    model::ScreenCode code = model::ScreenCode::blank();
    code.set(9);
    panel->setScreenCode(code);
    panel->setActions({9});
    // Before any paint the marker is at its preset (61, 60); the paint moves it to (68, 150).
    EXPECT_EQ(panel->marker(0), (Point{61, 60}));
    Image img = paint();
    EXPECT_EQ(panel->marker(0), (Point{68, 150}));
    EXPECT_TRUE(markerAt(img, {68, 150}));  // drawn with its corner at (56, 138)
}

// Only exact 0xFFFFFF is skipped: 0xFFFFFE is drawn. The source's x offset of 1 shifts every pixel
// one column right.
TEST(Drawing, WhiteIsTransparent) {
    Image dst(4, 1, platform::colourToPixel(0x111111));
    Image src(3, 1);
    src.setColour(0, 0, 0xFFFFFF);
    src.setColour(1, 0, 0xFFFFFE);
    src.setColour(2, 0, 0x000000);
    display::drawTransparent(dst, src, 1, 0);
    EXPECT_EQ(dst.colourAt(1, 0), 0x111111u);
    EXPECT_EQ(dst.colourAt(2, 0), 0xFFFFFEu);
    EXPECT_EQ(dst.colourAt(3, 0), 0x000000u);
    display::drawTransparent(dst, src, -2, 5);  // clipped entirely: no crash
}
