// scene_frames: writes a labelled frame of every practice scene (every screen, theme A and B,
// every variant; sim/render/scenes.h) as the browser window's capture shows it, with the label
// `corvane pack cut` reads beside it (DIR/scenes/<scene>.png and .json); then boards of every
// number the game can show in each digit style, in every colour (DIR/numbers/), named in the
// order the fonts' glyphs are cut. The built-in pack is
//   corvane pack cut --only templates --out resources DIR/scenes/*.png
//   corvane pack cut --only fonts --out resources DIR/numbers/*.png
//
//   scene_frames DIR

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/png.h"
#include "imaging/resources.h"
#include "platform/chromium_geometry.h"
#include "sim/render/frame_label.h"
#include "sim/render/layout.h"
#include "sim/render/renderer.h"
#include "sim/render/scenes.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Image;

namespace {

constexpr platform::Point kOrigin = platform::chromium::kPageOrigin;
constexpr int kWindowW = 856, kWindowH = 691;

// The window's capture as the program takes it (its far edges included), the page at kOrigin.
Image windowOf(const Image& view) {
    Image window(kWindowW + 1, kWindowH + 1, platform::colourToPixel(0xE8E4E0));
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) window.setPixel(x + kOrigin.x, y + kOrigin.y, view.pixel(x, y));
    return window;
}

bool writeFrame(const std::filesystem::path& base, const Image& window, const std::string& label) {
    if (!imaging::writePngFile(base.string() + ".png", window))
        return false;
    std::ofstream out(base.string() + ".json");
    out << label << "\n";
    return static_cast<bool>(out);
}

Image blankPage() {
    return Image(kPageWidth, kPageHeight, platform::colourToPixel(0xFFFFFF));
}

// A board label with only numbers: five number cards of `value` (none when 0) and three lanes
// of `total` on `target` (none when `target` is 0).
std::string numbersLabel(int value, int total, int target) {
    const platform::Point a{kBoardAnchor.x + kOrigin.x, kBoardAnchor.y + kOrigin.y};
    const auto cards = [value](int n) {
        std::string text = "[";
        for (int i = 0; i < n && value > 0; ++i)
            text += (i ? " " : "") + std::string("(0,0 v") + std::to_string(value) + " k0)";
        return text + "]";
    };
    std::string lanes = "[";
    for (int lane = 0; lane < 3 && target > 0; ++lane)
        lanes += (lane ? " " : "") + std::string("(0,0 t") + std::to_string(total) + "/" +
                 std::to_string(target) + " h0)";
    lanes += "]";
    return "{\"truth\": {\"kind\": \"Board\", \"anchor\": [" + std::to_string(a.x) + ", " +
           std::to_string(a.y) + "], \"rendering\": \"A\", \"lower\": \"" + cards(2) + "\", \"upper\": \"" +
           cards(3) + "\", \"lanes\": \"" + lanes + "\"}}";
}

std::string numbered(const char* stem, int n) {
    char name[48];
    std::snprintf(name, sizeof name, "numbers_%s_%04d", stem, n);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_frames DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "numbers");
    imaging::ResourceStore store;
    int written = 0;
    for (const SceneId& id : allScenes()) {
        const auto page = scene(store, id.screen, id.theme, id.variant);
        Image view(kPageWidth, kPageHeight);
        page->render(view, 100);
        const FrameTruth truth = page->truth(kOrigin, kPageWidth);
        if (!writeFrame(dir / "scenes" / id.name(), windowOf(view),
                        frameLabelJson(0, truth.code, model::BoardState{}, truth, ""))) {
            std::fprintf(stderr, "cannot write into %s\n", dir.string().c_str());
            return 1;
        }
        ++written;
    }

    // The numbers, one style after another; every frame's totals are 0 until the totals' turn.
    Renderer renderer(store);
    std::vector<std::pair<std::string, std::pair<Image, std::string>>> frames;
    for (int v : {25, 50, 75, 100, 200}) {
        Image view = blankPage();
        for (int k = 0; k < 2; ++k)
            renderer.drawCardValue(view, v, offset({lowerSlot(k).left, lowerSlot(k).top}, 1, 1));
        for (int k = 0; k < 3; ++k)
            renderer.drawCardValue(view, v, offset({upperSlot(k).left, upperSlot(k).top}, 1, 1));
        frames.push_back({numbered("1_card", v), {windowOf(view), numbersLabel(v, 0, 0)}});
    }
    for (int t = 300; t <= 900; t += 25) {
        Image view = blankPage();
        for (int lane = 0; lane < 3; ++lane) {
            renderer.drawLaneTotal(view, lane, 0, t);
            renderer.drawLaneTarget(view, lane, t);
        }
        frames.push_back({numbered("2_target", t), {windowOf(view), numbersLabel(0, 0, t)}});
    }
    // Lane totals 0..1300 in every colour each can take: black, green on its target (300..900)
    // or at 1000, yellow past 1000.
    for (int t = 0; t <= 1300; t += 25) {
        std::vector<int> drawnTargets;
        if (t > 1000) {
            drawnTargets.push_back(300);
        } else {
            if (t != 1000)
                drawnTargets.push_back(t == 300 ? 325 : 300);
            if (t == 1000 || (t >= 300 && t <= 900))
                drawnTargets.push_back(t);
        }
        for (std::size_t i = 0; i < drawnTargets.size(); ++i) {
            // The total takes its colour from the target it is drawn with; the target shown
            // is one the game can show (a total of 1000 is green on any).
            const int shownTarget = std::min(drawnTargets[i], 900);
            Image view = blankPage();
            for (int lane = 0; lane < 3; ++lane) {
                renderer.drawLaneTotal(view, lane, t, drawnTargets[i]);
                renderer.drawLaneTarget(view, lane, shownTarget);
            }
            frames.push_back({numbered("3_total", t * 2 + static_cast<int>(i)),
                              {windowOf(view), numbersLabel(0, t, shownTarget)}});
        }
    }
    for (const auto& [name, frame] : frames) {
        if (!writeFrame(dir / "numbers" / name, frame.first, frame.second)) {
            std::fprintf(stderr, "cannot write into %s\n", dir.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d labelled frames written to %s\n", written, dir.string().c_str());
    return 0;
}
