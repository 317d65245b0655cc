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

// A glyph as the table stores it: its rows of run lengths from the left, paper first.
using RunList = std::vector<std::vector<std::int32_t>>;

struct Sample {
    int number;
    Image page;
    Rect area;
};

struct Font {
    const NumberStyle& style;
    std::vector<Sample> samples;
    std::vector<std::pair<RunList, char>> glyphs;  // table order
};

std::string withLetter(const std::string& digits, const NumberStyle& style) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits.compare(i, style.pair.size(), style.pair) == 0) {
            out += style.joined;
            i += style.pair.size() - 1;
        } else {
            out += digits[i];
        }
    }
    return out;
}

RunList runsOf(const Image& glyph) {
    RunList rows;
    for (int y = 0; y < glyph.height(); ++y) {
        std::vector<std::int32_t> runs;
        bool inkRun = false;
        std::int32_t len = 0;
        for (int x = 0; x < glyph.width(); ++x) {
            const bool ink = glyph.colourAt(x, y) != reading::kNumberPaper;
            if (ink != inkRun) {
                runs.push_back(len);
                len = 0;
                inkRun = ink;
            }
            ++len;
        }
        runs.push_back(len);
        rows.push_back(runs);
    }
    return rows;
}

std::int32_t code(char c) {
    if (c == '0')
        return reading::kZeroCode;
    if (c >= '1' && c <= '9')
        return -(c - '0');
    return -static_cast<std::int32_t>(c);
}

Image blankPage() {
    return Image(kPageWidth, kPageHeight, platform::colourToPixel(reading::kNumberPaper));
}

// The table's entries for `fonts`, in order (layout in reading/glyph_table.h).
std::vector<std::int32_t> tableOf(const std::vector<const Font*>& fonts) {
    std::vector<std::int32_t> table;
    for (const Font* f : fonts) {
        table.insert(table.end(), {f->style.fontId, f->style.threshold, 0});
        for (const auto& [runs, ch] : f->glyphs) {
            for (const auto& row : runs) {
                table.insert(table.end(), row.begin(), row.end());
                table.push_back(0);
            }
            table.push_back(code(ch));
        }
        table.push_back(reading::kSectionEnd);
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

    Font card{reading::numberStyle(NumberKind::CardValue), {}, {}};
    Font total{reading::numberStyle(NumberKind::LaneTotal), {}, {}};
    Font target{reading::numberStyle(NumberKind::LaneTarget), {}, {}};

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
            const std::string expected = withLetter(std::to_string(s.number), f->style);
            const Colour ink = reading::numberInk(context, kPage, s.area, f->style);
            cutter.setup(kPage, 0, 0, f->style.fontId);
            const std::vector<Image> cut =
                cutter.cutGlyphs(s.area.left, s.area.top, s.area.right, s.area.bottom, ink,
                                 reading::kNumberPaper, f->style.tolerance);
            if (cut.size() != expected.size()) {
                std::fprintf(stderr, "font %d: %d cuts into %zu glyphs\n", f->style.fontId, s.number,
                             cut.size());
                ++failures;
                continue;
            }
            for (std::size_t g = 0; g < cut.size(); ++g) {
                const RunList runs = runsOf(cut[g]);
                bool known = false;
                for (const auto& [stored, ch] : f->glyphs)
                    if (stored == runs) {
                        known = true;
                        if (ch != expected[g]) {
                            std::fprintf(stderr, "font %d: one glyph is both %c and %c\n", f->style.fontId,
                                         ch, expected[g]);
                            ++failures;
                        }
                    }
                if (!known)
                    f->glyphs.push_back({runs, expected[g]});
            }
        }
    }
    if (failures)
        return 1;
    const std::vector<std::int32_t> table = tableOf({&target, &total, &card});

    // Every sample reads back through the program's number reader with the new table.
    reading::TextRecog recog(context, table);
    for (const Font* f : {&card, &total, &target})
        for (const Sample& s : f->samples) {
            context.windowCapture = s.page;
            const std::int32_t read = reading::readNumber(recog, kPage, {0, 0}, s.area, f->style.kind);
            if (read != s.number) {
                std::fprintf(stderr, "font %d: %d reads as %d\n", f->style.fontId, s.number, read);
                ++failures;
            }
        }
    if (failures)
        return 1;

    std::ostringstream body;
    for (const Font* f : {&target, &total, &card}) {
        body << "    // Font " << f->style.fontId << ": " << f->glyphs.size() << " glyphs.\n";
        body << "    " << f->style.fontId << ", " << f->style.threshold << ", 0,\n";
        for (const auto& [runs, ch] : f->glyphs) {
            body << "    ";
            for (const auto& row : runs) {
                for (std::int32_t len : row) body << len << ", ";
                body << "0, ";
            }
            body << code(ch) << ",  // '" << ch << "'\n";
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
                outPath.c_str(), table.size(), card.glyphs.size(), total.glyphs.size(), target.glyphs.size());
    return 0;
}
