// cut_glyphs: renders every number the practice game can show in each of the reader's three
// digit styles (reading/number_reader.h), cuts each with the recogniser's own cut
// (TextRecog::cutGlyphs) in the ink the reader chooses, and writes the font sections 2010
// (card values), 2011 (lane totals) and 2012 (lane targets) of the glyph table as C++ data.
// It then reads every number back through the program's number reader with the table it
// wrote and fails when one differs.
//
//   cut_glyphs [OUTPUT]      (default src/reading/glyph_table_data.cpp)

#include <cstdio>
#include <fstream>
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
    const std::string outPath = argc > 1 ? argv[1] : "src/reading/glyph_table_data.cpp";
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

    // Every sample reads back through the program's number reader with the new table.
    reading::TextRecog recog(context, table);
    for (const Font* f : {&card, &total, &target})
        for (const Sample& s : f->samples) {
            context.windowCapture = s.page;
            const std::int32_t read = reading::readNumber(recog, kPage, {0, 0}, s.area, f->cut.style().kind);
            if (read != s.number) {
                std::fprintf(stderr, "font %d: %d reads as %d\n", f->cut.style().fontId, s.number, read);
                ++failures;
            }
        }
    if (failures)
        return 1;

    std::ostringstream body;
    for (const Font* f : {&target, &total, &card}) {
        body << "    // Font " << f->cut.style().fontId << ": " << f->cut.glyphs().size() << " glyphs.\n";
        body << "    " << f->cut.style().fontId << ", " << f->cut.style().threshold << ", 0,\n";
        for (const reading::CutGlyph& g : f->cut.glyphs()) {
            body << "    ";
            for (std::int32_t entry : reading::glyphRowsRuns(g.rows)) body << entry << ", ";
            body << reading::codeOfCharacter(g.character) << ",  // '" << g.character << "'\n";
        }
        body << "    " << reading::kSectionEnd << ",\n";
    }
    std::ofstream out(outPath);
    out << "// The glyph table: the program's digit fonts as constant data (layout in glyph_table.h):\n"
           "// sections 2012 (lane targets), 2011 (lane totals) and 2010 (card values).\n"
           "//\n"
           "// Generated by tools/cut_glyphs from the practice game's digits, every number the game can\n"
           "// show in each style cut exactly as TextRecog::readText cuts it; do not edit. Regenerate with\n"
           "//   cmake --build --preset default --target cut_glyphs\n"
           "//   build/tools/cut_glyphs src/reading/glyph_table_data.cpp\n\n"
           "#include <array>\n\n#include \"reading/glyph_table.h\"\n\nnamespace corvane::reading "
           "{\n\nnamespace {\n\n"
           "constexpr std::array<std::int32_t, "
        << table.size() << "> kTable{\n"
        << body.str()
        << "};\n\n}  // namespace\n\nstd::span<const std::int32_t> glyphTable() { return kTable; }\n\n"
        << "}  // namespace corvane::reading\n";
    std::printf("%s: %zu entries; glyphs: 2010 %zu, 2011 %zu, 2012 %zu; every number reads back\n",
                outPath.c_str(), table.size(), card.cut.glyphs().size(), total.cut.glyphs().size(),
                target.cut.glyphs().size());
    return 0;
}
