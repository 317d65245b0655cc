// cut_glyphs: renders every number the practice game can show in each of the reader's three
// digit styles, cuts each exactly as readText cuts it, and writes the font sections 2010
// (card values), 2011 (lane totals) and 2012 (lane targets) of the glyph table as C++ data.
// It then reads every number back with the table it wrote and fails when one differs.
//
//   cut_glyphs [OUTPUT]      (default src/reading/glyph_table_data.cpp)

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/resources.h"
#include "reference_reader.h"
#include "sim/render/layout.h"
#include "sim/render/renderer.h"

using namespace corvane;
using namespace corvane::sim::render;
using platform::Colour;
using platform::Image;
using platform::Point;
using platform::Rect;
using tools::RunList;

namespace {

struct Sample {
    std::string text;  // what the reader should return before its pair replacement
    Image page;
    Rect area;
};

struct Font {
    int id;
    int threshold;
    Colour ink;
    int tolerance;
    char letter;       // the joined pair's character
    std::string pair;  // the two digits it stands for
    std::vector<Sample> samples;
    std::vector<std::pair<RunList, char>> glyphs;  // table order
};

std::string withLetter(const std::string& digits, const std::string& pair, char letter) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits.compare(i, 2, pair) == 0) {
            out += letter;
            ++i;
        } else {
            out += digits[i];
        }
    }
    return out;
}

Image blankPage() {
    return Image(kPageWidth, kPageHeight, 0xFFFFFF);
}

char recognise(const Font& f, const RunList& g) {
    int best = 0;
    char c = '.';
    for (const auto& [stored, ch] : f.glyphs) {
        const int s = tools::glyphScore(g, stored);
        if (s >= f.threshold && s > best) {
            best = s;
            c = ch;
        }
    }
    return c;
}

int code(char c) {
    if (c == '0')
        return -9999;
    if (c >= '1' && c <= '9')
        return -(c - '0');
    return -static_cast<int>(c);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outPath = argc > 1 ? argv[1] : "src/reading/glyph_table_data.cpp";
    imaging::ResourceStore store;
    Renderer renderer(store);

    Font card{2010, 75, 0x3B3405, 65, 'T', "10", {}, {}};
    Font total{2011, 75, 0x000000, 25, 'T', "10", {}, {}};
    Font target{2012, 75, 0x182540, 50, 'Y', "70", {}, {}};

    // Card values, in both lower slots and all three upper slots.
    for (int v : {25, 50, 75, 100, 200}) {
        for (int k = 0; k < 2; ++k) {
            Sample s{std::to_string(v), blankPage(), lowerValueRect(k)};
            renderer.drawCardValue(s.page, v, offset({lowerSlot(k).left, lowerSlot(k).top}, 1, 1));
            card.samples.push_back(std::move(s));
        }
        for (int k = 0; k < 3; ++k) {
            Sample s{std::to_string(v), blankPage(), upperValueRect(k)};
            renderer.drawCardValue(s.page, v, offset({upperSlot(k).left, upperSlot(k).top}, 1, 1));
            card.samples.push_back(std::move(s));
        }
    }
    // Lane totals 0..1300 in every colour each can take, on every lane; the reader picks the
    // ink colour, so each sample is cut with the colour it is drawn in.
    std::vector<std::pair<int, Colour>> totalInks;
    for (int t = 0; t <= 1300; t += 25) {
        for (int lane = 0; lane < 3; ++lane) {
            std::vector<std::pair<int, Colour>> variants;  // (target to draw with, ink)
            if (t > 1000) {
                variants.push_back({300, 0x20BDDF});
            } else {
                variants.push_back(
                    {t == 1000 || (t >= 300 && t <= 900) ? (t == 300 ? 325 : 300) : 300, 0x000000});
                if (t == 1000 || (t >= 300 && t <= 900))
                    variants.push_back({t, 0x149C02});
                if (variants.front().first == t || t == 1000)
                    variants.erase(variants.begin());
            }
            for (const auto& [tg, ink] : variants) {
                Sample s{std::to_string(t), blankPage(), laneTotalRect(lane)};
                renderer.drawLaneTotal(s.page, lane, t, tg);
                total.samples.push_back(std::move(s));
                totalInks.push_back({t, ink});
            }
        }
    }
    // Lane targets.
    for (int t = 300; t <= 900; t += 25)
        for (int lane = 0; lane < 3; ++lane) {
            Sample s{std::to_string(t), blankPage(), laneTargetRect(lane)};
            renderer.drawLaneTarget(s.page, lane, t);
            target.samples.push_back(std::move(s));
        }

    int failures = 0;
    for (Font* f : {&card, &total, &target}) {
        auto inkOf = [&](std::size_t i) { return f == &total ? totalInks[i].second : f->ink; };
        for (std::size_t i = 0; i < f->samples.size(); ++i) {
            const Sample& s = f->samples[i];
            const std::string expected = withLetter(s.text, f->pair, f->letter);
            const auto glyphs = tools::cutGlyphs(s.page, s.area, inkOf(i), f->tolerance);
            if (glyphs.size() != expected.size()) {
                std::fprintf(stderr, "font %d: %s cuts into %zu glyphs\n", f->id, s.text.c_str(),
                             glyphs.size());
                ++failures;
                continue;
            }
            for (std::size_t g = 0; g < glyphs.size(); ++g) {
                bool known = false;
                for (const auto& [runs, ch] : f->glyphs)
                    if (runs == glyphs[g]) {
                        known = true;
                        if (ch != expected[g]) {
                            std::fprintf(stderr, "font %d: one glyph is both %c and %c\n", f->id, ch,
                                         expected[g]);
                            ++failures;
                        }
                    }
                if (!known)
                    f->glyphs.push_back({glyphs[g], expected[g]});
            }
        }
        // Every sample reads back through the table.
        for (std::size_t i = 0; i < f->samples.size(); ++i) {
            const Sample& s = f->samples[i];
            std::string read;
            for (const auto& g : tools::cutGlyphs(s.page, s.area, inkOf(i), f->tolerance))
                read += recognise(*f, g);
            if (read != withLetter(s.text, f->pair, f->letter)) {
                std::fprintf(stderr, "font %d: %s reads as %s\n", f->id, s.text.c_str(), read.c_str());
                ++failures;
            }
        }
    }
    if (failures)
        return 1;

    std::ostringstream body;
    std::size_t entries = 0;
    for (const Font* f : {&target, &total, &card}) {
        body << "    // Font " << f->id << ": " << f->glyphs.size() << " glyphs.\n";
        body << "    " << f->id << ", " << f->threshold << ", 0,\n";
        entries += 4;
        for (const auto& [runs, ch] : f->glyphs) {
            body << "    ";
            for (const auto& row : runs) {
                for (int len : row) body << len << ", ";
                body << "0, ";
                entries += row.size() + 1;
            }
            body << code(ch) << ",  // '" << ch << "'\n";
            ++entries;
        }
        body << "    2000,\n";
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
        << entries << "> kTable{\n"
        << body.str()
        << "};\n\n}  // namespace\n\nstd::span<const std::int32_t> glyphTable() { return kTable; }\n\n"
        << "}  // namespace corvane::reading\n";
    std::printf("%s: %zu entries; glyphs: 2010 %zu, 2011 %zu, 2012 %zu; every number reads back\n",
                outPath.c_str(), entries, card.glyphs.size(), total.glyphs.size(), target.glyphs.size());
    return 0;
}
