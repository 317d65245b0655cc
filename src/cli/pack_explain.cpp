/*
 * Builds a text explanation of how one screenshot is read. It loads the given pack into a resource
 * store and lets a screenshot reader locate the screen. It then re-scores each anchor template,
 * and each detector template of the located screen kind, with its own exhaustive search so each
 * best score can be set against the score required. On a board screen it replays the number
 * reading through a capture context fed with the picture, listing every cut glyph with its read
 * character, best font glyph and score. Output stops after the anchors when no game screen is
 * found, and after the screen code on menu and start screens.
 */
#include "cli/pack_explain.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "imaging/capture.h"
#include "imaging/resources.h"
#include "model/board_text.h"
#include "reading/board_layout.h"
#include "reading/number_reader.h"
#include "reading/resource_pack.h"
#include "reading/text_recog.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/screenshot/screenshot_read.h"

namespace corvane::cli {

namespace {

using platform::Image;
using platform::Point;
using platform::Rect;

// Used only by explainNumber, after the capture context's windowCapture has been set to the
// picture.
constexpr platform::WindowId kPicture = 1;  // any window but the desktop: reads cut from the capture

// What bestPlace returns; it stays at percent 0 and centre (-1,-1) when the template is empty or
// fits nowhere in the clipped area.
struct Best {
    int percent = 0;  // share of the template's pixels within the tolerance
    Point centre{-1, -1};
};

// The best place of `templ` inside the inclusive area: the share of its pixels that lie
// within `tolerance` in every channel, as the loose match counts them.
Best bestPlace(const Image& image, const Image& templ, Rect area, int tolerance) {
    // Clipping the area to the image keeps every row pointer inside it; a template larger than the
    // clipped area makes the position loops run zero times.
    Best best;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, image.width() - 1);
    area.bottom = std::min(area.bottom, image.height() - 1);
    const int w = templ.width(), h = templ.height();
    if (w == 0 || h == 0)
        return best;
    const int total = w * h;
    // Starting one above the largest possible count means the first position that fits always
    // replaces it; if none fits, it stays above total and percent stays 0.
    int bestMisses = total + 1;
    for (int y = area.top; y + h - 1 <= area.bottom; ++y)
        for (int x = area.left; x + w - 1 <= area.right; ++x) {
            int misses = 0;
            // Rows stop being compared once misses reach the best so far, since that position can
            // no longer win; its partial count then fails the strict test below.
            for (int ty = 0; ty < h && misses < bestMisses; ++ty) {
                const platform::Pixel* row = image.row(y + ty) + x;
                const platform::Pixel* trow = templ.row(ty);
                for (int tx = 0; tx < w; ++tx) {
                    const platform::Pixel a = row[tx], b = trow[tx];
                    // Only the low three bytes are compared, channel by channel; the first channel
                    // beyond tolerance counts the pixel as one miss and skips the rest.
                    for (int shift : {0, 8, 16})
                        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
                            ++misses;
                            break;
                        }
                }
            }
            // Strict less-than keeps the first position found among ties, scanning rows top to
            // bottom and columns left to right.
            if (misses < bestMisses) {
                bestMisses = misses;
                // Integer halves: a 19x19 template placed at (10,20) has its centre at (19,29).
                best.centre = {x + w / 2, y + h / 2};
            }
        }
    // With 361 pixels and 18 misses: (343*100)/361 = 95, the division truncating.
    if (bestMisses <= total)
        best.percent = (total - bestMisses) * 100 / total;
    return best;
}

std::string pointText(Point p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// A label, the layout detector whose templates and tolerance are used, and the index into the
// layout regions where those templates are searched.
struct DetectorLine {
    const char* name;
    const reading::layout::Detector* detector;
    int region;
};

}  // namespace

std::string explainScreenshot(const std::string& name, const Image& picture,
                              const std::filesystem::path& pack) {
    std::ostringstream out;
    imaging::ResourceStore store;
    // Without a pack path nothing is loaded; with faults, each is listed and the heading below
    // reports the built-in pack unless the store kept an override folder.
    if (!pack.empty()) {
        const auto errors = reading::loadPack(store, pack);
        for (const auto& e : errors) out << "pack fault: " << e << "\n";
        if (!errors.empty())
            out << "the pack is not used: the built-in pack is\n";
    }
    // The reader gets the store's override folder, not `pack`, so it reads with the same pack the
    // heading below names.
    sim::ScreenshotReader reader(false, store.overrideFolder());
    const sim::ScreenshotReading r = reader.read(picture);
    out << name << ": "
        << (pack.empty() || store.overrideFolder().empty() ? "built-in pack" : "pack " + pack.string())
        << "\n";
    // Only Menu, Start and Board count here; any other located kind is reported as no game screen,
    // and the output ends after the anchor list.
    const bool gameScreen =
        r.located && (r.kind == model::ScreenKind::Menu || r.kind == model::ScreenKind::Start ||
                      r.kind == model::ScreenKind::Board);
    out << "  located: "
        << (gameScreen ? model::screenKindName(r.kind) + " anchored at " + pointText(r.anchor)
                       : std::string("no game screen (no anchor matched)"))
        << "\n";

    // Last column and row, since bestPlace takes an inclusive area.
    const int W = picture.width() - 1, H = picture.height() - 1;
    struct Anchor {
        int id;
        const char* screen;
        Rect area;
        int tolerance;
        int percent;
    };
    // The last field is the share of pixels allowed to miss, so the score needed is 100 minus it:
    // 10 needs 90%, 15 needs 85%. The screen anchors search the top-left quarter; in a 1280-wide
    // picture the page marker is searched in columns 1219..1279, rows 70..375.
    const Anchor anchors[] = {{206, "Menu", {0, 0, W / 2, H / 2}, 35, 10},
                              {195, "Start", {0, 0, W / 2, H / 2}, 35, 10},
                              {157, "Board", {0, 0, W / 2, H / 2}, 35, 10},
                              {177, "Board", {0, 0, W / 2, H / 2}, 35, 10},
                              {988, "page marker", {W - 60, 70, W, 375}, 45, 15}};
    out << "  anchors (best score against the score needed):\n";
    for (const Anchor& a : anchors) {
        const Image* t = store.bitmap(a.id);
        if (!t) {
            out << "    " << a.id << " " << a.screen << ": no template\n";
            continue;
        }
        const Best b = bestPlace(picture, *t, a.area, a.tolerance);
        char line[160];
        std::snprintf(line, sizeof line, "    %d %-12s best %3d%% at %-11s needs %d%%  %s\n", a.id, a.screen,
                      b.percent, pointText(b.centre).c_str(), 100 - a.percent,
                      b.percent >= 100 - a.percent ? "MATCH" : "no");
        out << line;
    }
    if (!gameScreen)
        return out.str();

    namespace L = reading::layout;
    // The detectors checked follow the kind the reader found: three board controls, four menu
    // items, or the start screen's new-game button.
    std::vector<DetectorLine> detectors;
    switch (r.kind) {
        case model::ScreenKind::Board:
            detectors = {{"deck", &L::kDeckControl, model::kPosDeckControl},
                         {"recall", &L::kRecallControl, model::kPosRecallControl},
                         {"clear", &L::kClearControl, model::kPosClearControl}};
            break;
        case model::ScreenKind::Menu:
            detectors = {{"next", &L::kSmallButton, model::kPosSmallButton},
                         {"play", &L::kSecondButton, model::kPosSecondButton},
                         {"panel won", &L::kPanelWon, model::kPosWonPanelArea},
                         {"panel lost", &L::kPanelLost, model::kPosLostPanelArea}};
            break;
        case model::ScreenKind::Start:
            detectors = {{"new game", &L::kNewGame, model::kPosNewGame}};
            break;
        default:
            break;
    }
    out << "  detector templates:\n";
    // Regions are placed from the reader's anchor; each detector's region index picks the
    // rectangle, and its own tolerance is used instead of the anchors' fixed ones.
    const model::Regions regions = model::layoutRegions(r.anchor);
    for (const DetectorLine& d : detectors)
        for (int id : d.detector->templates) {
            const Image* t = store.bitmap(id);
            if (!t)
                continue;
            const Best b =
                bestPlace(picture, *t, regions[static_cast<std::size_t>(d.region)], d.detector->tolerance);
            char line[160];
            std::snprintf(line, sizeof line, "    %-10s %d best %3d%% at %-11s needs %d%%  %s\n", d.name, id,
                          b.percent, pointText(b.centre).c_str(), 100 - d.detector->percent,
                          b.percent >= 100 - d.detector->percent ? "MATCH" : "no");
            out << line;
        }
    out << "  screen code: " << r.code.text() << "\n";
    if (r.kind != model::ScreenKind::Board)
        return out.str();

    // The numbers, cut and scored as the reader reads them.
    sim::SimDesktop desktop;
    // A fresh simulated desktop with the same store, its window capture set to the picture, so
    // TextRecog cuts glyphs from the screenshot itself.
    imaging::CaptureContext context(desktop, desktop, store);
    context.windowCapture = picture;
    reading::TextRecog recog(context);
    out << "  numbers (each glyph: read, best font glyph and its score; threshold of the font):\n";
    // Picks the font style for the kind of number, finds its ink colour in the area, cuts glyphs
    // between ink and paper, then scores each against the font; the joined reads are expanded for
    // the style before toNumber turns them into the printed value.
    auto explainNumber = [&](const std::string& what, const Rect& area, reading::NumberKind kind) {
        const reading::NumberStyle style = reading::selectNumberStyle(recog, kPicture, r.anchor, kind);
        const platform::Colour ink = reading::numberInk(context, kPicture, area, style);
        const auto glyphs = recog.cutGlyphs(area.left, area.top, area.right, area.bottom, ink,
                                            reading::kNumberPaper, style.tolerance);
        std::string text;
        std::ostringstream scores;
        for (const Image& g : glyphs) {
            const auto s = recog.scoreGlyph(g, reading::kNumberPaper);
            text += s.read;
            scores << " '" << s.read << "'";
            // The best font glyph is shown only when it differs from the character read.
            if (s.best != s.read)
                scores << "(best '" << s.best << "')";
            scores << " " << s.score << "%";
        }
        const std::int32_t value = reading::TextRecog::toNumber(reading::expandJoined(text, style));
        out << "    " << what << " = " << value << ":" << (glyphs.empty() ? " no glyphs" : scores.str())
            << "  (font " << style.fontId << ", threshold " << style.threshold << ")\n";
    };
    // Each slot's rectangle is the value area shifted from the anchor by that slot's x offset.
    for (std::size_t i = 0; i < L::kLowerDx.size(); ++i)
        explainNumber("lower card " + std::to_string(i + 1) + " value",
                      L::slotAt(r.anchor, L::kLowerDx[i], L::kLowerValue), reading::NumberKind::CardValue);
    for (std::size_t i = 0; i < L::kUpperDx.size(); ++i)
        explainNumber("upper card " + std::to_string(i + 1) + " value",
                      L::slotAt(r.anchor, L::kUpperDx[i], L::kUpperValue), reading::NumberKind::CardValue);
    // Each lane has two numbers, its total and its target, at the same x offset.
    for (std::size_t i = 0; i < L::kLaneDx.size(); ++i) {
        explainNumber("lane " + std::to_string(i + 1) + " total",
                      L::slotAt(r.anchor, L::kLaneDx[i], L::kLaneTotal), reading::NumberKind::LaneTotal);
        explainNumber("lane " + std::to_string(i + 1) + " target",
                      L::slotAt(r.anchor, L::kLaneDx[i], L::kLaneTarget), reading::NumberKind::LaneTarget);
    }
    return out.str();
}

}  // namespace corvane::cli
