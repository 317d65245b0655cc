// check_templates: the read-back check of the built-in templates (resources/templates, made by
// `corvane pack cut` from tools/scene_frames' scenes). It cuts every location and detector
// template from rendered frames of the practice site on its own (from the controls' ink, not
// from the regions `pack cut` uses), fails when one differs from the template in FOLDER, and
// reads every scene with the program's own reader (as `corvane read` does) using the
// templates, checking the result against the frame's truth (screen kind, anchor, page marker,
// screen code, cards, lanes, markers).
//
//   check_templates [FOLDER]     (default resources/templates)
//
// Two-rendering templates come from theme A (the first id) and theme B (the second).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "imaging/capture.h"
#include "imaging/png.h"
#include "imaging/resources.h"
#include "imaging/search.h"
#include "model/board.h"
#include "model/board_text.h"
#include "platform/chromium_geometry.h"
#include "sim/render/layout.h"
#include "sim/render/scenes.h"
#include "sim/render/truth.h"
#include "sim/screenshot/screenshot_read.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Colour;
using platform::Image;
using sim::game::Screen;
using sim::game::Theme;

namespace {

constexpr Point kOrigin = platform::chromium::kPageOrigin;
constexpr int kWindowW = 856, kWindowH = 691;

// The window's capture as the program takes it (its far edges included: one column and one
// row more than the window), the page at kOrigin.
Image windowFrame(const PracticePage& page) {
    Image window(kWindowW + 1, kWindowH + 1, platform::colourToPixel(0xE8E4E0));
    Image view(kPageWidth, kPageHeight);
    page.render(view, 100);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) window.setPixel(x + kOrigin.x, y + kOrigin.y, view.pixel(x, y));
    return window;
}

Point win(Point page) {
    return {page.x + kOrigin.x, page.y + kOrigin.y};
}
Rect win(const Rect& r) {
    return {r.left + kOrigin.x, r.top + kOrigin.y, r.right + kOrigin.x, r.bottom + kOrigin.y};
}

struct Scene {
    std::unique_ptr<PracticePage> page;
    Image frame;
    FrameTruth truth;
};

class SceneCache {
  public:
    explicit SceneCache(imaging::ResourceStore& store) : store_(store) {}
    Scene& get(const SceneId& id) {
        auto& s = scenes_[id.name()];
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

enum class Place { Centre, EndRight };

// Bounding box of a button's label: dark letters, or white ones on the site's blue.
Rect labelBox(const Image& frame, const Rect& button, bool whiteInk) {
    Rect box{1 << 20, 1 << 20, -1, -1};
    for (int y = button.top + 5; y <= button.bottom - 5; ++y)
        for (int x = button.left + 5; x <= button.right - 5; ++x) {
            const Colour c = frame.colourAt(x, y);
            const int r = platform::redOf(c), g = platform::greenOf(c), b = platform::blueOf(c);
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

Rect aroundCentre(Point c, int w, int h) {
    return {c.x - w / 2, c.y - h / 2, c.x - w / 2 + w - 1, c.y - h / 2 + h - 1};
}

Point cardCentre(const Rect& slot) {
    return {slot.left + 1 + 35, slot.top + 1 + 43};
}

int laneWith(const FrameTruth& t, int hazard, bool limit) {
    for (std::size_t i = 0; i < t.lanes.size(); ++i)
        if (limit ? t.lanes[i].limited != 0 : t.lanes[i].hazard == hazard)
            return static_cast<int>(i);
    return -1;
}

std::vector<TemplateCut> planCuts(SceneCache& scenes) {
    std::vector<TemplateCut> cuts;
    auto fixed = [&](int id, int w, int h, SceneId s, Point pageCentre) {
        cuts.push_back({id, w, h, s, aroundCentre(win(pageCentre), w, h)});
    };
    auto label = [&](int id, int w, int h, SceneId s, const Rect& button, bool white, Place place) {
        const Rect box = labelBox(scenes.get(s).frame, win(button), white);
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
            fixed(t == A ? id : id + 1, 19, 19, s, {area.left + 36, area.top + 41});
        }
    {
        const SceneId s{Screen::Board, A, 0};
        const Rect area = laneCardArea(laneWith(scenes.get(s).truth, 0, true));
        fixed(187, 34, 17, s, {area.left + 11 + 25, area.top + 62 + 11});
    }
    // Button labels.
    for (Theme t : {A, B}) {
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

// ---- reading every scene with the program's own reader and the templates just cut

// The reader's difference from the scene's truth, or "" when it reads as the truth.
std::string differences(const sim::ScreenshotReading& r, const FrameTruth& t) {
    std::string d =
        differencesFromTruth({r.kind, r.code, r.lowerCards, r.upperCards, r.lanes, r.candidatePoints}, t);
    if (r.located && !(r.anchor == t.anchor))
        d += " anchor " + model::pointText(r.anchor) + " != " + model::pointText(t.anchor) + ";";
    if (r.pageMarkerSeen != t.pageMarker.has_value() || (t.pageMarker && !(r.pageMarker == *t.pageMarker)))
        d += " page marker;";
    return d;
}

// Each game screen on a first pass; the site's own pages after the passes they need (the
// loading page twice, as the page view is known from the second pass on; the break pages
// after a page that showed the house icon). The number of scenes that read otherwise.
int readScenes(SceneCache& scenes, const std::filesystem::path& templates) {
    int problems = 0;
    auto check = [&](sim::ScreenshotReader& reader, const SceneId& id) {
        const Scene& s = scenes.get(id);
        const std::string d = differences(reader.read(s.frame), s.truth);
        if (!d.empty()) {
            ++problems;
            std::printf("  %-16s%s\n", id.name().c_str(), d.c_str());
        }
    };
    for (const SceneId& id : allScenes()) {
        sim::ScreenshotReader reader(false, templates);
        if (id.screen == Screen::Loading) {
            reader.read(scenes.get(id).frame);
        } else if (id.screen == Screen::Break) {
            for (const SceneId& before : allScenes())
                if (before.screen == Screen::Start && before.theme == id.theme) {
                    reader.read(scenes.get(before).frame);
                    break;
                }
        }
        check(reader, id);
    }
    return problems;
}

}  // namespace

namespace {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? argv[1] : "resources/templates";
    // The templates are cut into a folder of their own and compared.
    const fs::path out = fs::temp_directory_path() / ("corvane-templates-" + std::to_string(::getpid()));
    fs::remove_all(out);
    std::filesystem::create_directories(out);
    imaging::ResourceStore store;
    SceneCache scenes(store);
    std::size_t written = 0;
    int differing = 0;
    for (const TemplateCut& c : planCuts(scenes)) {
        Image t =
            imaging::cropBitmap(scenes.get(c.scene).frame, c.at.left, c.at.top, c.at.right, c.at.bottom);
        if (t.width() != c.w || t.height() != c.h) {
            std::fprintf(stderr, "template %d cut at the wrong size\n", c.id);
            return 1;
        }
        const fs::path file = out / (std::to_string(c.id) + ".png");
        if (!imaging::writePngFile(file, t)) {
            std::fprintf(stderr, "cannot write template %d into %s\n", c.id, out.c_str());
            return 1;
        }
        if (fileBytes(file) != fileBytes(folder / file.filename())) {
            std::fprintf(stderr, "template %d in %s differs from the one cut now\n", c.id, folder.c_str());
            ++differing;
        }
        ++written;
    }
    std::printf("%zu templates compared with %s\n", written, folder.c_str());
    const int problems = readScenes(scenes, out);
    std::printf("%d disagreement(s) with the frames' truth\n", problems);
    fs::remove_all(out);
    return problems == 0 && differing == 0 ? 0 : 1;
}
