// check_fonts: the read-back check of the built-in fonts (resources/fonts, made by `corvane
// pack cut` from tools/scene_frames' numbers). It renders every number the practice game can
// show in each of the reader's three digit styles, cuts each as TextRecog::readText cuts it
// (reading::FontCutter) and fails when the fonts in FOLDER hold other glyphs (comments aside)
// or when a number does not read back through the program's number reader, with the fonts
// cut now and with the built-in glyph table.
//
//   check_fonts [FOLDER]      (default resources/fonts)

#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/capture.h"
#include "imaging/resources.h"
#include "reading/font_cut.h"
#include "reading/glyph_font_text.h"
#include "reading/glyph_table.h"
#include "reading/number_reader.h"
#include "reading/text_recog.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/layout.h"
#include "sim/render/renderer.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Colour;
using platform::Image;
using platform::Point;
using platform::Rect;
using reading::NumberKind;
using reading::NumberStyle;

namespace {

constexpr platform::WindowId kPage = 1;  // any window but the desktop: reads cut from the capture

struct Sample {
    int number;
    Image page;
    Rect area;
};

struct Font {
    reading::FontCutter cut;
    std::vector<Sample> samples;
};

Image blankPage() {
    return Image(kPageWidth, kPageHeight, platform::colourToPixel(reading::kNumberPaper));
}

// The table's entries for `fonts`, in order (layout in reading/glyph_table.h), through the
// fonts' text form: the table holds what a pack's font files would.
std::vector<std::int32_t> tableOf(const std::vector<const Font*>& fonts) {
    std::vector<std::int32_t> table;
    for (const Font* f : fonts) {
        std::string error;
        const auto section = reading::parseFontSection(f->cut.text({}), f->cut.style().fontId, error);
        if (!section) {
            std::fprintf(stderr, "font %d: %s\n", f->cut.style().fontId, error.c_str());
            return {};
        }
        table.insert(table.end(), section->begin(), section->end());
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "resources/fonts";
    imaging::ResourceStore store;
    Renderer renderer(store);
    sim::SimDesktop desktop;
    imaging::CaptureContext context(desktop, desktop, store);

    Font card{reading::FontCutter(reading::numberStyle(NumberKind::CardValue)), {}};
    Font total{reading::FontCutter(reading::numberStyle(NumberKind::LaneTotal)), {}};
    Font target{reading::FontCutter(reading::numberStyle(NumberKind::LaneTarget)), {}};

    // Card values, in both lower slots and all three upper slots.
    for (int v : {25, 50, 75, 100, 200}) {
        for (int k = 0; k < 2; ++k) {
            Sample s{v, blankPage(), lowerValueRect(k)};
            renderer.drawCardValue(s.page, v, offset({lowerSlot(k).left, lowerSlot(k).top}, 1, 1));
            card.samples.push_back(std::move(s));
        }
        for (int k = 0; k < 3; ++k) {
            Sample s{v, blankPage(), upperValueRect(k)};
            renderer.drawCardValue(s.page, v, offset({upperSlot(k).left, upperSlot(k).top}, 1, 1));
            card.samples.push_back(std::move(s));
        }
    }
    // Lane totals 0..1300 on every lane, in every colour each can take: black, green on its
    // target (300..900) or at 1000, yellow past 1000.
    for (int t = 0; t <= 1300; t += 25) {
        std::vector<int> drawnTargets;  // the targets to draw it with
        if (t > 1000) {
            drawnTargets.push_back(300);
        } else {
            const bool canBeGreen = t == 1000 || (t >= 300 && t <= 900);
            if (t != 1000)
                drawnTargets.push_back(t == 300 ? 325 : 300);
            if (canBeGreen)
                drawnTargets.push_back(t);
        }
        for (int lane = 0; lane < 3; ++lane)
            for (int tg : drawnTargets) {
                Sample s{t, blankPage(), laneTotalRect(lane)};
                renderer.drawLaneTotal(s.page, lane, t, tg);
                total.samples.push_back(std::move(s));
            }
    }
    // Lane targets.
    for (int t = 300; t <= 900; t += 25)
        for (int lane = 0; lane < 3; ++lane) {
            Sample s{t, blankPage(), laneTargetRect(lane)};
            renderer.drawLaneTarget(s.page, lane, t);
            target.samples.push_back(std::move(s));
        }

    int failures = 0;
    reading::TextRecog cutter(context);
    for (Font* f : {&card, &total, &target}) {
        for (const Sample& s : f->samples) {
            context.windowCapture = s.page;
            std::string problem;
            if (f->cut.add(cutter, context, kPage, {0, 0}, s.area, s.number, problem) !=
                reading::FontCutter::Result::Ok) {
                std::fprintf(stderr, "font %d: %s\n", f->cut.style().fontId, problem.c_str());
                ++failures;
            }
        }
    }
    if (failures)
        return 1;
    const std::vector<std::int32_t> table = tableOf({&target, &total, &card});
    if (table.empty())
        return 1;

    // Every sample reads back through the program's number reader with the fonts just cut
    // and with the built-in table.
    const std::vector<std::span<const std::int32_t>> tables{table, reading::glyphTable()};
    for (const std::span<const std::int32_t> t : tables) {
        reading::TextRecog recog(context, t);
        for (const Font* f : {&card, &total, &target})
            for (const Sample& s : f->samples) {
                context.windowCapture = s.page;
                const std::int32_t read =
                    reading::readNumber(recog, kPage, {0, 0}, s.area, f->cut.style().kind);
                if (read != s.number) {
                    std::fprintf(stderr, "font %d: %d reads as %d\n", f->cut.style().fontId, s.number, read);
                    ++failures;
                }
            }
    }
    if (failures)
        return 1;

    // The glyphs of the fonts in `folder`, comment lines left out.
    const auto withoutComments = [](const std::string& text) {
        std::istringstream in(text);
        std::string out, line;
        while (std::getline(in, line))
            if (line.empty() || line[0] != ';')
                out += line + "\n";
        return out;
    };
    for (const Font* f : {&target, &total, &card}) {
        const std::string path = folder + "/" + std::to_string(f->cut.style().fontId) + ".txt";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream existing;
        existing << in.rdbuf();
        if (withoutComments(existing.str()) != withoutComments(f->cut.text({}))) {
            std::fprintf(stderr, "%s differs from the font cut now\n", path.c_str());
            ++failures;
        }
    }
    if (failures)
        return 1;
    std::printf("%s: %zu entries; glyphs: 2010 %zu, 2011 %zu, 2012 %zu; every number reads back\n",
                folder.c_str(), table.size(), card.cut.glyphs().size(), total.cut.glyphs().size(),
                target.cut.glyphs().size());
    return 0;
}
