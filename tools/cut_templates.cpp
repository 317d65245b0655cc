// cut_templates: cuts every location and detector template from rendered frames of the
// practice site and writes resources/templates/<id>.png; then reads every scene with those
// templates the way the locator and the detectors do and checks the result against the
// frame's truth (screen kind, anchor, page marker, screen code, card kinds, hazards and
// limits). Exits non-zero when any read disagrees.
//
//   cut_templates [OUTDIR]        (default resources/templates)
//
// Two-rendering templates come from theme A (the first id) and theme B (the second).

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "imaging/capture.h"
#include "imaging/png.h"
#include "imaging/search.h"
#include "imaging/resources.h"
#include "model/board.h"
#include "sim/render/layout.h"
#include "sim/render/scenes.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Colour;
using platform::Image;
using sim::game::Screen;
using sim::game::Theme;

namespace {

// Where the page view sits inside the window image; every window coordinate is the page coordinate
// plus this. The truth of each scene is also taken with this origin, so cut rectangles, read
// points and expected points all share one frame of reference.
constexpr Point kOrigin{4, 87};
constexpr int kWindowW = 856, kWindowH = 691;

// Fills a window-sized image with the chrome colour, renders the page at scale 100 into a
// page-sized image, then copies it pixel by pixel to kOrigin; nothing else of the window is drawn.
Image windowFrame(const PracticePage& page) {
    Image window(kWindowW, kWindowH, platform::colourToPixel(0xE8E4E0));
    Image view(kPageWidth, kPageHeight);
    page.render(view, 100);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) window.setPixel(x + kOrigin.x, y + kOrigin.y, view.pixel(x, y));
    return window;
}

Point win(Point page) {
    return {page.x + kOrigin.x, page.y + kOrigin.y};
}
// Shifts all four edges by the same origin, so an inclusive page rectangle stays inclusive and
// keeps its size.
Rect win(const Rect& r) {
    return {r.left + kOrigin.x, r.top + kOrigin.y, r.right + kOrigin.x, r.bottom + kOrigin.y};
}

// One rendered scene: the page that drew it, its window frame and the truth the checks compare
// against.
struct Scene {
    std::unique_ptr<PracticePage> page;
    Image frame;
    FrameTruth truth;
};

// Renders each scene at most once, keyed by its name, so planCuts and readScene look at the same
// pixels. Entries live in a std::map, so a reference returned by get stays valid across later
// calls that add scenes.
class SceneCache {
  public:
    explicit SceneCache(imaging::ResourceStore& store) : store_(store) {}
    Scene& get(const SceneId& id) {
        auto& s = scenes_[id.name()];
        // A missing name is default-constructed by operator[] with a null page, which marks an
        // entry still to be rendered.
        if (!s.page) {
            s.page = scene(store_, id.screen, id.theme, id.variant);
            s.frame = windowFrame(*s.page);
            s.truth = s.page->truth(kOrigin, kPageWidth);
        }
        return s;
    }

  private:
    imaging::ResourceStore& store_;
    std::map<std::string, Scene> scenes_;
};

// Centre puts the cut's centre on the label's centre; EndRight keeps the centre row but pins the
// cut's right edge one pixel past the label's last ink column.
enum class Place { Centre, EndRight };

// Bounding box of a button's label: dark letters, or white ones on the site's blue.
Rect labelBox(const Image& frame, const Rect& button, bool whiteInk) {
    // The box starts inverted and stays inverted (left 1<<20, right -1) when no pixel in the
    // button counts as ink, so a caller gets an empty box rather than a point.
    Rect box{1 << 20, 1 << 20, -1, -1};
    // The 5-pixel inset on every side keeps the button's own edge out of the ink test.
    for (int y = button.top + 5; y <= button.bottom - 5; ++y)
        for (int x = button.left + 5; x <= button.right - 5; ++x) {
            const Colour c = frame.colourAt(x, y);
            const int r = platform::redOf(c), g = platform::greenOf(c), b = platform::blueOf(c);
            // Dark ink uses a weighted brightness (3 red, 6 green, 1 blue, over 10): a grey of 100
            // gives 100 and counts as ink, a grey of 120 does not.
            const bool ink = whiteInk ? (r >= 235 && g >= 235 && b >= 235) : (r * 3 + g * 6 + b) / 10 < 110;
            if (ink) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

struct TemplateCut {
    int id;
    int w, h;
    SceneId scene;
    Rect at;  // window coordinates, inclusive
};

// For an odd size the point is the exact centre: c.x 100 and w 19 give columns 91..109. For an
// even size the extra column falls on the left: w 36 gives 82..117.
Rect aroundCentre(Point c, int w, int h) {
    return {c.x - w / 2, c.y - h / 2, c.x - w / 2 + w - 1, c.y - h / 2 + h - 1};
}

Point cardCentre(const Rect& slot) {
    return {slot.left + 1 + 35, slot.top + 1 + 43};
}

// Index of the first lane whose hazard equals `hazard`, or with limit set the first lane with any
// nonzero limit; -1 when no lane qualifies.
int laneWith(const FrameTruth& t, int hazard, bool limit) {
    for (std::size_t i = 0; i < t.lanes.size(); ++i)
        if (limit ? t.lanes[i].limited != 0 : t.lanes[i].hazard == hazard)
            return static_cast<int>(i);
    return -1;
}

// Builds the list of cuts only, rendering scenes through the cache as needed; main does the
// cropping and writing. Label cuts depend on the rendered pixels and hazard cuts on which lane the
// scene's truth puts each hazard in.
std::vector<TemplateCut> planCuts(SceneCache& scenes) {
    std::vector<TemplateCut> cuts;
    auto fixed = [&](int id, int w, int h, SceneId s, Point pageCentre) {
        cuts.push_back({id, w, h, s, aroundCentre(win(pageCentre), w, h)});
    };
    auto label = [&](int id, int w, int h, SceneId s, const Rect& button, bool white, Place place) {
        const Rect box = labelBox(scenes.get(s).frame, win(button), white);
        // Rounds the label's centre up on even spans: columns 10..19 give 15.
        const Point c{(box.left + box.right + 1) / 2, (box.top + box.bottom + 1) / 2};
        Rect r = aroundCentre(c, w, h);
        if (place == Place::EndRight)
            r = {box.right + 1 - w + 1, r.top, box.right + 1, r.bottom};
        cuts.push_back({id, w, h, s, r});
    };
    const Theme A = Theme::A, B = Theme::B;
    // Location templates and the page marker.
    fixed(206, 19, 19, {Screen::Tally, A, 0}, kMenuAnchor);
    fixed(195, 19, 19, {Screen::Start, A, 0}, kStartAnchor);
    // The board anchor template sits 16 left and 8 down of the board anchor; readScene adds that
    // offset back when either board template matches.
    fixed(157, 19, 19, {Screen::Board, A, 0}, offset(kBoardAnchor, -16, 8));
    fixed(177, 19, 19, {Screen::Board, B, 0}, offset(kBoardAnchor, -16, 8));
    fixed(988, 23, 23, {Screen::Start, A, 0}, offset(houseIcon(kPageWidth), kHouseSize / 2, kHouseSize / 2));
    // Board controls.
    fixed(192, 21, 25, {Screen::Board, A, 0}, offset(kDeckSprite, 24, 40));
    fixed(193, 15, 13, {Screen::Board, A, 0}, offset(kRecallSprite, 15, 20));
    fixed(194, 15, 13, {Screen::Board, B, 0}, offset(kRecallSprite, 15, 20));
    fixed(212, 19, 19, {Screen::Board, A, 0}, offset(kClearSprite, 33, 23));
    fixed(213, 19, 19, {Screen::Board, B, 0}, offset(kClearSprite, 33, 23));
    // Cards (centred on the card's picture or large digits).
    fixed(178, 36, 20, {Screen::Board, A, 3}, cardCentre(lowerSlot(0)));
    fixed(184, 36, 22, {Screen::Board, A, 2}, cardCentre(lowerSlot(1)));
    fixed(202, 37, 26, {Screen::Board, A, 3}, cardCentre(lowerSlot(1)));
    fixed(201, 35, 27, {Screen::Board, A, 0}, cardCentre(upperSlot(1)));
    fixed(179, 19, 19, {Screen::Board, A, 0}, cardCentre(lowerSlot(0)));
    fixed(203, 19, 19, {Screen::Board, A, 0}, cardCentre(upperSlot(2)));
    fixed(180, 19, 19, {Screen::Board, A, 0}, cardCentre(lowerSlot(1)));
    fixed(181, 19, 19, {Screen::Board, A, 2}, cardCentre(lowerSlot(0)));
    fixed(182, 19, 19, {Screen::Board, A, 1}, cardCentre(lowerSlot(0)));
    fixed(183, 19, 19, {Screen::Board, A, 1}, cardCentre(lowerSlot(1)));
    // Lane hazards and the limit marker (which lane holds which comes from the seed).
    const std::pair<int, int> hazards[] = {{190, 2}, {188, 3}, {185, 4}};
    for (const auto& [id, kind] : hazards)
        for (Theme t : {A, B}) {
            const SceneId s{Screen::Board, t, 0};
            const Rect area = laneCardArea(laneWith(scenes.get(s).truth, kind, false));
            // The cut is centred 36 right and 41 down from the top-left of that lane's card area.
            fixed(t == A ? id : id + 1, 19, 19, s, {area.left + 36, area.top + 41});
        }
    {
        const SceneId s{Screen::Board, A, 0};
        const Rect area = laneCardArea(laneWith(scenes.get(s).truth, 0, true));
        fixed(187, 34, 17, s, {area.left + 11 + 25, area.top + 62 + 11});
    }
    // Button labels.
    for (Theme t : {A, B}) {
        // b moves theme B's label ids one up, except the break screen's first button, where B
        // takes 986 and A 987; some label sizes also differ between the themes.
        const int b = t == A ? 0 : 1;
        label(210 + b, 19, 11, {Screen::Tally, t, 0}, kNextButton, false, Place::Centre);
        label(207 + b, 17, 13, {Screen::MainMenu, t, 0}, kPlayButton, false, Place::Centre);
        label(204 + b, 17, 9, {Screen::Results, t, 1}, kPlayAgainButton, false, Place::Centre);
        label(199 + b, 21, 7, {Screen::Results, t, 0}, kPlayAgainButton, false, Place::Centre);
        label(196 + b, 31, 9, {Screen::Start, t, 0}, kNewGameButton, false, Place::Centre);
        label(t == A ? 987 : 986, 85, 8, {Screen::Break, t, 0}, breakContinueButton(0), true, Place::Centre);
        label(989 + b, t == A ? 82 : 83, 9, {Screen::Break, t, 1}, breakBackToGameButton(0), true,
              Place::Centre);
        label(991 + b, 78 + 5 * b, 9 - b, {Screen::Break, t, 2}, breakContinueGameButton(0), true,
              Place::EndRight);
    }
    return cuts;
}

// ---- reading a scene the way the locator and the detectors do

struct Reader {
    // Filled by main as each cut is made, keyed by template id; find throws through at() if asked
    // for an id that was never cut.
    std::map<int, Image> templates;

    // The program's own matcher over the area, cut as the reader cuts it from the capture.
    std::optional<Point> find(const Image& frame, int id, const Rect& area, int tol, int pct) const {
        const auto p = imaging::findImageLoose(imaging::cropBitmap(frame, area.left, area.top, area.right, area.bottom),
                                               templates.at(id), pct, tol);
        if (!p)
            return std::nullopt;
        return Point{area.left + p->x, area.top + p->y};
    }
    // Tries the ids in the order given and returns the first hit, so the list order decides which
    // template wins when several could match.
    std::optional<Point> firstOf(const Image& frame, std::initializer_list<int> ids, const Rect& area,
                                 int tol, int pct) const {
        for (int id : ids)
            if (auto p = find(frame, id, area, tol, pct))
                return p;
        return std::nullopt;
    }
};

// Count of failed checks; main turns it into the exit status.
int problems = 0;

void expect(bool ok, const std::string& scene, const std::string& what) {
    if (!ok) {
        ++problems;
        std::printf("  %-16s %s\n", scene.c_str(), what.c_str());
    }
}

void readScene(const Reader& rd, const SceneId& id, const Scene& s) {
    const Image& f = s.frame;
    const FrameTruth& t = s.truth;
    const std::string name = id.name();
    // Page marker.
    const auto marker = rd.find(f, 988, {kWindowW - 60, 70, kWindowW, 375}, 45, 15);
    expect(marker.has_value() == t.pageMarker.has_value(), name, "page marker seen");
    if (marker && t.pageMarker)
        expect(*marker == *t.pageMarker, name, "page marker point");
    // Full anchor search in the top-left quarter. Each anchor, tried alone, matches on no other
    // screen than its own (the board's two renderings each on their theme's board).
    const Rect quarter{0, 0, kWindowW / 2, kWindowH / 2};
    const std::pair<int, model::ScreenKind> anchors[] = {{206, model::ScreenKind::Menu},
                                                         {195, model::ScreenKind::Start},
                                                         {157, model::ScreenKind::Board},
                                                         {177, model::ScreenKind::Board}};
    for (const auto& [anchorId, own] : anchors) {
        const bool found = rd.find(f, anchorId, quarter, 35, 10).has_value();
        // A hit on another screen kind is always a fault; a miss on the anchor's own screen is one
        // too, except for the board, where each of its two anchors is expected to miss on the
        // other theme's board.
        if (found ? t.screenKind != own : (t.screenKind == own && own != model::ScreenKind::Board))
            expect(false, name, "anchor " + std::to_string(anchorId) + " alone");
    }
    model::ScreenKind kind = model::ScreenKind::None;
    Point anchor{0, 0};
    // Menu, then Start, then either board template; only when none of them matches does the marker
    // or the truth decide between PageOnly and Interstitial.
    if (auto p = rd.find(f, 206, quarter, 35, 10)) {
        kind = model::ScreenKind::Menu;
        anchor = *p;
    } else if (auto q = rd.find(f, 195, quarter, 35, 10)) {
        kind = model::ScreenKind::Start;
        anchor = *q;
    } else if (auto r = rd.firstOf(f, {157, 177}, quarter, 35, 10)) {
        kind = model::ScreenKind::Board;
        anchor = {r->x + 16, r->y - 8};
    } else if (marker || t.screenKind == model::ScreenKind::Interstitial) {
        kind = marker ? model::ScreenKind::PageOnly : model::ScreenKind::Interstitial;
        anchor = marker ? *marker : t.anchor;
    }
    expect(kind == t.screenKind, name, "screen kind " + std::to_string(int(kind)));
    expect(anchor == t.anchor, name, "anchor " + std::to_string(anchor.x) + "," + std::to_string(anchor.y));
    // Regions below come from the truth's anchor, so a wrong kind would only pile up follow-on
    // failures; stopping here leaves one message per misread screen.
    if (kind != t.screenKind)
        return;
    auto regions = model::layoutRegions(t.anchor);
    model::ScreenCode code = model::ScreenCode::blank();
    // Each detection sets code bit `pos` to whether any of its ids matched; bits never detected
    // stay as ScreenCode::blank() left them.
    auto detect = [&](int pos, std::initializer_list<int> ids, const Rect& area, int tol, int pct) {
        const auto p = rd.firstOf(f, ids, area, tol, pct);
        code.set(pos, p.has_value());
        return p;
    };
    switch (kind) {
        case model::ScreenKind::Menu: {
            detect(1, {210, 211}, regions[1], 55, 20);
            detect(2, {207, 208}, regions[2], 55, 20);
            // Both won and lost panels set bit 8, but won is true only when the first pair
            // matched; the won check runs only when the truth has bit 8 set.
            const bool won = detect(8, {204, 205}, regions[3], 55, 10).has_value();
            if (!won)
                detect(8, {199, 200}, regions[4], 65, 20);
            if (t.code.has(8))
                expect(won == t.wonPanel, name, "won variant");
            break;
        }
        case model::ScreenKind::Start:
            detect(5, {196, 197}, regions[5], 55, 20);
            break;
        case model::ScreenKind::Interstitial:
            detect(6, {987, 986}, regions[6], 55, 20);
            // Both button pairs set bit 7, the 991/992 label being tried first.
            if (!detect(7, {991, 992}, regions[7], 55, 20))
                detect(7, {989, 990}, regions[7], 55, 20);
            break;
        case model::ScreenKind::Board: {
            detect(11, {212, 213}, regions[11], 55, 20);
            detect(10, {193, 194}, regions[10], 35, 15);
            detect(9, {192}, regions[9], 55, 20);
            const Point a = t.anchor;
            for (int k = 0; k < 2; ++k) {
                const Rect slot{a.x + 329 + 130 * k, a.y + 369, a.x + 400 + 130 * k, a.y + 456};
                int kindRead = 0;
                // The first template in this order that matches sets the card kind; the three
                // picture templates all mean kind 1, and 0 stands for no template matching.
                const std::pair<int, int> order[] = {{178, 1}, {184, 1}, {202, 1}, {179, 6},
                                                     {180, 5}, {181, 4}, {182, 2}, {183, 3}};
                for (const auto& [tid, kd] : order)
                    if (rd.find(f, tid, slot, 55, 15)) {
                        kindRead = kd;
                        break;
                    }
                expect(kindRead == t.lowerCards[static_cast<std::size_t>(k)].kind, name,
                       "lower card kind, slot " + std::to_string(k));
            }
            // Upper slots run leftward from the anchor-relative rightmost slot, by 195 and then
            // 366 pixels.
            const int upperDx[] = {0, -195, -366};
            for (int k = 0; k < 3; ++k) {
                const Rect slot{a.x + 526 + upperDx[k], a.y + 30, a.x + 596 + upperDx[k], a.y + 116};
                const int kindRead = rd.find(f, 201, slot, 55, 15)   ? 1
                                     : rd.find(f, 203, slot, 55, 15) ? 6
                                                                     : 0;
                expect(kindRead == t.upperCards[static_cast<std::size_t>(k)].kind, name,
                       "upper card kind, slot " + std::to_string(k));
            }
            const int laneDx[] = {0, 171, 366};
            for (int k = 0; k < 3; ++k) {
                const Rect area{a.x + 160 + laneDx[k], a.y + 218, a.x + 230 + laneDx[k], a.y + 305};
                int hazard = 0;
                // Hazards are tried in the order 4, 2, 3, each pair listing theme B's id before
                // A's; the limit marker is checked separately, so a lane can show a hazard and a
                // limit together.
                if (rd.firstOf(f, {186, 185}, area, 55, 15))
                    hazard = 4;
                else if (rd.firstOf(f, {191, 190}, area, 55, 15))
                    hazard = 2;
                else if (rd.firstOf(f, {189, 188}, area, 55, 15))
                    hazard = 3;
                const bool limited = rd.find(f, 187, area, 55, 15).has_value();
                expect(hazard == t.lanes[static_cast<std::size_t>(k)].hazard, name,
                       "lane hazard, lane " + std::to_string(k));
                expect(limited == (t.lanes[static_cast<std::size_t>(k)].limited != 0), name,
                       "lane limit, lane " + std::to_string(k));
            }
            break;
        }
        default:
            break;
    }
    // The whole code is compared at the end, so a detector firing where the truth has nothing
    // shows up here even if no per-item check covers it.
    expect(code == t.code, name, "code " + code.text() + " expected " + t.code.text());
}

}  // namespace

// Cuts every planned template, writes it as <id>.png in OUTDIR and keeps it in the reader, then
// reads every scene and reports disagreements. Status is 1 if a cut came out at the wrong size or
// any check failed.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "resources/templates";
    std::filesystem::create_directories(out);
    imaging::ResourceStore store;
    SceneCache scenes(store);
    Reader reader;
    for (const TemplateCut& c : planCuts(scenes)) {
        Image t = imaging::cropBitmap(scenes.get(c.scene).frame, c.at.left, c.at.top, c.at.right, c.at.bottom);
        // A cut that does not come out at the planned size stops the run with status 1 before any
        // further template is written or any scene is read.
        if (t.width() != c.w || t.height() != c.h) {
            std::fprintf(stderr, "template %d cut at the wrong size\n", c.id);
            return 1;
        }
        imaging::writePngFile(out / (std::to_string(c.id) + ".png"), t);
        reader.templates[c.id] = std::move(t);
    }
    std::printf("%zu templates written to %s\n", reader.templates.size(), out.c_str());
    // Scenes already rendered while planning cuts come from the cache rather than being drawn
    // again.
    for (const SceneId& id : allScenes()) readScene(reader, id, scenes.get(id));
    std::printf("%d disagreement(s) with the frames' truth\n", problems);
    return problems == 0 ? 0 : 1;
}
