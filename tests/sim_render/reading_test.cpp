// The practice site read with the program's own template matcher and digit recogniser:
// every location and detector template is found where its control is shown (both themes)
// and nowhere else the reader searches, every card, hazard, limit and number of the scripted
// boards reads as the frame's truth says, with and without capture noise, and every number
// each digit style can show reads back exactly through the generated glyph table.

#include <gtest/gtest.h>

#include <string>

#include "imaging/capture.h"
#include "imaging/resources.h"
#include "imaging/search.h"
#include "model/board.h"
#include "platform/random.h"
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

void addNoise(Image& img, int level, std::uint32_t seed) {
    platform::Random r;
    r.seed(seed);
    for (auto& p : img.pixels()) {
        platform::Pixel out = 0;
        for (int shift : {0, 8, 16}) {
            const int v = static_cast<int>((p >> shift) & 0xFF) + r.next() % (2 * level + 1) - level;
            out |= static_cast<platform::Pixel>(std::clamp(v, 0, 255)) << shift;
        }
        p = out;
    }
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

    int readNumber(const Rect& r, int font, Colour ink, int tolerance) {
        recog_.setup(kGameWindow, 0, 0, font);
        std::string text = recog_.readText(r.left, r.top, r.right, r.bottom, ink, 0xFFFFFF, tolerance);
        std::string expanded;
        for (char c : text)
            expanded += c == 'T' ? std::string("10") : c == 'Y' ? std::string("70") : std::string(1, c);
        return reading::TextRecog::toNumber(expanded);
    }
    int cardValue(const Rect& r) { return readNumber(r, 2010, 0x3B3405, 65); }
    int laneTarget(const Rect& r) { return readNumber(r, 2012, 0x182540, 50); }
    int laneTotal(const Rect& r) {
        Colour ink = 0x000000;
        if (imaging::countAreaColour(context_, kGameWindow, 0x149C02, r.left, r.top, r.right, r.bottom, 25) >=
            25)
            ink = 0x149C02;
        else if (imaging::countAreaColour(context_, kGameWindow, 0x20BDDF, r.left, r.top, r.right, r.bottom,
                                          25) >= 25)
            ink = 0x20BDDF;
        return readNumber(r, 2011, ink, 25);
    }

  private:
    sim::SimDesktop desk_;
    imaging::CaptureContext context_;
    reading::TextRecog recog_;
};

// Reads a scene as the locator and the screen reader do and returns what differs from its truth.
std::vector<std::string> readAgainstTruth(imaging::ResourceStore& store, const Image& frame,
                                          const FrameTruth& t) {
    std::vector<std::string> bad;
    auto expect = [&bad](bool ok, const std::string& what) {
        if (!ok)
            bad.push_back(what);
    };
    Reader rd(store, frame);
    const auto marker = rd.find({988}, {kWindowW - 60, 70, kWindowW, 375}, 45, 15);
    expect(marker.has_value() == t.pageMarker.has_value() && (!marker || *marker == *t.pageMarker),
           "page marker");
    const Rect quarter{0, 0, kWindowW / 2, kWindowH / 2};
    model::ScreenKind kind = model::ScreenKind::None;
    Point anchor{0, 0};
    if (auto p = rd.find({206}, quarter, 35, 10)) {
        kind = model::ScreenKind::Menu;
        anchor = *p;
    } else if (auto q = rd.find({195}, quarter, 35, 10)) {
        kind = model::ScreenKind::Start;
        anchor = *q;
    } else if (auto b = rd.find({157, 177}, quarter, 35, 10)) {
        kind = model::ScreenKind::Board;
        anchor = {b->x + 16, b->y - 8};
    } else {
        kind = marker ? model::ScreenKind::PageOnly : model::ScreenKind::Interstitial;
        anchor = marker ? *marker : t.anchor;  // the break page is measured from the last marker seen
    }
    expect(kind == t.screenKind, "screen kind " + std::to_string(static_cast<int>(kind)));
    expect(anchor == t.anchor, "anchor");
    if (!bad.empty())
        return bad;
    const auto regions = model::layoutRegions(anchor);
    model::ScreenCode code = model::ScreenCode::blank();
    auto detect = [&](int pos, std::initializer_list<int> ids, const Rect& r, int tol, int pct) {
        const bool hit = rd.find(ids, r, tol, pct).has_value();
        code.set(pos, hit);
        return hit;
    };
    switch (kind) {
        case model::ScreenKind::Menu: {
            detect(1, {210, 211}, regions[1], 55, 20);
            detect(2, {207, 208}, regions[2], 55, 20);
            const bool won = detect(8, {204, 205}, regions[3], 55, 10);
            if (!won)
                detect(8, {199, 200}, regions[4], 65, 20);
            expect(!t.code.has(8) || won == t.wonPanel, "won variant");
            break;
        }
        case model::ScreenKind::Start:
            detect(5, {196, 197}, regions[5], 55, 20);
            break;
        case model::ScreenKind::Interstitial:
            detect(6, {987, 986}, regions[6], 55, 20);
            if (!detect(7, {991, 992}, regions[7], 55, 20))
                detect(7, {989, 990}, regions[7], 55, 20);
            break;
        case model::ScreenKind::Board: {
            detect(11, {212, 213}, regions[11], 55, 20);
            detect(10, {193, 194}, regions[10], 35, 15);
            detect(9, {192}, regions[9], 55, 20);
            const Point a = anchor;
            for (std::size_t k = 0; k < 2; ++k) {
                const int dx = 130 * static_cast<int>(k);
                const Rect slot{a.x + 329 + dx, a.y + 369, a.x + 400 + dx, a.y + 456};
                model::mainType c;
                c.value = rd.cardValue({a.x + 334 + dx, a.y + 399, a.x + 397 + dx, a.y + 426});
                const std::pair<int, std::pair<int, int>> order[] = {
                    {178, {200, 1}}, {184, {150, 1}}, {202, {300, 1}}, {179, {-1, 6}},
                    {180, {-1, 5}},  {181, {-1, 4}},  {182, {-1, 2}},  {183, {-1, 3}}};
                for (const auto& [id, vk] : order)
                    if (rd.find({id}, slot, 55, 15)) {
                        if (vk.first > 0)
                            c.value = vk.first;
                        c.kind = vk.second;
                        break;
                    }
                expect(c == t.lowerCards[k], "lower card " + std::to_string(k) + " read " +
                                                 std::to_string(c.value) + "/" + std::to_string(c.kind));
            }
            const int upperDx[] = {0, -195, -366};
            for (std::size_t k = 0; k < 3; ++k) {
                const int dx = upperDx[k];
                const Rect slot{a.x + 526 + dx, a.y + 30, a.x + 596 + dx, a.y + 116};
                model::mainType c;
                c.value = rd.cardValue({a.x + 529 + dx, a.y + 60, a.x + 594 + dx, a.y + 85});
                if (rd.find({201}, slot, 55, 15)) {
                    c.value = 300;
                    c.kind = 1;
                } else if (rd.find({203}, slot, 55, 15)) {
                    c.kind = 6;
                }
                expect(c == t.upperCards[k], "upper card " + std::to_string(k) + " read " +
                                                 std::to_string(c.value) + "/" + std::to_string(c.kind));
            }
            const int laneDx[] = {0, 171, 366};
            for (std::size_t k = 0; k < 3; ++k) {
                const int dx = laneDx[k];
                const Rect area{a.x + 160 + dx, a.y + 218, a.x + 230 + dx, a.y + 305};
                model::Lane l;
                l.total = rd.laneTotal({a.x + 147 + dx, a.y + 193, a.x + 240 + dx, a.y + 215});
                l.target = rd.laneTarget({a.x + 96 + dx, a.y + 270, a.x + 160 + dx, a.y + 284});
                if (rd.find({186, 185}, area, 55, 15))
                    l.hazard = 4;
                else if (rd.find({191, 190}, area, 55, 15))
                    l.hazard = 2;
                else if (rd.find({189, 188}, area, 55, 15))
                    l.hazard = 3;
                l.limited = rd.find({187}, area, 55, 15) ? 1 : 0;
                const model::Lane& want = t.lanes[k];
                expect(l.total == want.total && l.target == want.target && l.hazard == want.hazard &&
                           l.limited == want.limited,
                       "lane " + std::to_string(k) + " read " + std::to_string(l.total) + "/" +
                           std::to_string(l.target) + " hazard " + std::to_string(l.hazard) + " limit " +
                           std::to_string(l.limited));
            }
            break;
        }
        default:
            break;
    }
    expect(code == t.code, "code " + code.text() + ", expected " + t.code.text());
    return bad;
}

}  // namespace

TEST(PracticeReading, EveryScreenReadsAsItsTruthInBothThemes) {
    imaging::ResourceStore store;
    for (int noise : {0, 4}) {
        for (const SceneId& id : allScenes()) {
            auto page = scene(store, id.screen, id.theme, id.variant);
            Image frame = windowFrame(*page);
            if (noise)
                addNoise(frame, noise, 77);
            const auto bad = readAgainstTruth(store, frame, page->truth(kOrigin, kPageWidth));
            for (const auto& b : bad) ADD_FAILURE() << id.name() << " (noise " << noise << "): " << b;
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
