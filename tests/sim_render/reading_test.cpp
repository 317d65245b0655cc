// The practice site's artwork against the program's own template matcher and digit
// recogniser: each anchor matches on its own screen only (with and without capture noise),
// none at another zoom, and every number each digit style can show reads back exactly
// through the program's number reader and the generated glyph table. Whole scenes are read by tests/cli with
// the program's reader.

#include <gtest/gtest.h>

#include <string>

#include "imaging/capture.h"
#include "imaging/resources.h"
#include "imaging/search.h"
#include "model/board.h"
#include "reading/number_reader.h"
#include "reading/text_recog.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/layout.h"
#include "sim/render/renderer.h"
#include "sim/render/scenes.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Colour;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

constexpr Point kOrigin{4, 87};
constexpr int kWindowW = 856, kWindowH = 691;
constexpr platform::WindowId kGameWindow = 1;  // any window but the desktop: reads cut from the capture

Image windowFrame(const PracticePage& page, int zoom = 100) {
    Image window(kWindowW + 1, kWindowH + 1, platform::colourToPixel(0xE8E4E0));
    Image view(kPageWidth, kPageHeight);
    page.render(view, zoom);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) window.setPixel(x + kOrigin.x, y + kOrigin.y, view.pixel(x, y));
    return window;
}

// The reader's searches over one capture, with the program's own primitives.
class Reader {
  public:
    Reader(imaging::ResourceStore& store, Image capture) : context_(desk_, desk_, store), recog_(context_) {
        context_.windowCapture = std::move(capture);
    }

    std::optional<Point> find(std::initializer_list<int> ids, const Rect& r, int tolerance, int percent) {
        imaging::ScopedTolerance tol(context_, tolerance);
        for (int id : ids)
            if (auto p = imaging::findResourceImageLoose(context_, kGameWindow, id, r.left, r.top, r.right,
                                                         r.bottom, percent))
                return p;
        return std::nullopt;
    }

    // The program's number reader, as the screen reader calls it.
    int read(const Rect& r, reading::NumberKind kind) {
        return reading::readNumber(recog_, kGameWindow, {0, 0}, r, kind);
    }
    int cardValue(const Rect& r) { return read(r, reading::NumberKind::CardValue); }
    int laneTarget(const Rect& r) { return read(r, reading::NumberKind::LaneTarget); }
    int laneTotal(const Rect& r) { return read(r, reading::NumberKind::LaneTotal); }

  private:
    sim::SimDesktop desk_;
    imaging::CaptureContext context_;
    reading::TextRecog recog_;
};

}  // namespace

// Each anchor, tried alone in the quarter the full search covers, matches on no other screen
// than its own (the board's two renderings each on their theme's board), with and without
// capture noise. How the whole reader reads each scene is tested with `corvane read`'s reader.
TEST(PracticeReading, EachAnchorMatchesOnItsOwnScreenOnly) {
    imaging::ResourceStore store;
    const Rect quarter{0, 0, kWindowW / 2, kWindowH / 2};
    const std::pair<int, model::ScreenKind> anchors[] = {{206, model::ScreenKind::Menu},
                                                         {195, model::ScreenKind::Start},
                                                         {157, model::ScreenKind::Board},
                                                         {177, model::ScreenKind::Board}};
    for (int noise : {0, 4}) {
        for (const SceneId& id : allScenes()) {
            auto page = scene(store, id.screen, id.theme, id.variant);
            Image frame = windowFrame(*page);
            if (noise)
                addNoise(frame, noise, 77);
            Reader rd(store, std::move(frame));
            const model::ScreenKind kind = page->truth(kOrigin, kPageWidth).screenKind;
            for (const auto& [anchorId, own] : anchors) {
                const bool found = rd.find({anchorId}, quarter, 35, 10).has_value();
                EXPECT_TRUE(found ? kind == own : (kind != own || own == model::ScreenKind::Board))
                    << id.name() << " (noise " << noise << "): anchor " << anchorId;
            }
        }
    }
}

TEST(PracticeReading, AtAnotherZoomNoTemplateMatches) {
    imaging::ResourceStore store;
    for (auto screen : {sim::game::Screen::Start, sim::game::Screen::Board, sim::game::Screen::Tally}) {
        auto page = scene(store, screen, sim::game::Theme::A, 0);
        Reader rd(store, windowFrame(*page, 110));
        const Rect quarter{0, 0, kWindowW / 2, kWindowH / 2};
        EXPECT_FALSE(rd.find({206, 195, 157, 177}, quarter, 35, 10)) << static_cast<int>(screen);
    }
}

TEST(PracticeReading, EveryNumberOfEveryStyleReadsBack) {
    imaging::ResourceStore store;
    Renderer renderer(store);
    int checked = 0;
    auto check = [&](const std::function<void(Image&)>& draw, const std::function<int(Reader&)>& read,
                     int want) {
        Image page(kWindowW + 1, kWindowH + 1, 0xFFFFFF);
        draw(page);
        Reader rd(store, std::move(page));
        EXPECT_EQ(read(rd), want);
        ++checked;
    };
    for (int lane = 0; lane < 3; ++lane) {
        for (int total = 0; total <= 1300; total += 25)
            for (int target : {300, 475, 900, total}) {
                if (target < 300 || target > 900)
                    continue;
                check([&](Image& p) { renderer.drawLaneTotal(p, lane, total, target); },
                      [&](Reader& rd) { return rd.laneTotal(laneTotalRect(lane)); }, total);
            }
        for (int target = 300; target <= 900; target += 25)
            check([&](Image& p) { renderer.drawLaneTarget(p, lane, target); },
                  [&](Reader& rd) { return rd.laneTarget(laneTargetRect(lane)); }, target);
    }
    for (int value : {25, 50, 75, 100, 200}) {
        for (int k = 0; k < 2; ++k)
            check(
                [&](Image& p) {
                    renderer.drawCardValue(p, value, {lowerSlot(k).left + 1, lowerSlot(k).top + 1});
                },
                [&](Reader& rd) { return rd.cardValue(lowerValueRect(k)); }, value);
        for (int k = 0; k < 3; ++k)
            check(
                [&](Image& p) {
                    renderer.drawCardValue(p, value, {upperSlot(k).left + 1, upperSlot(k).top + 1});
                },
                [&](Reader& rd) { return rd.cardValue(upperValueRect(k)); }, value);
    }
    EXPECT_GT(checked, 500);
}
