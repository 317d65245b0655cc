// `corvane pack cut`, `corvane pack check` and `corvane pack use`: make a resource pack from
// labelled screenshots, see how the reader fares on screenshots with one, and keep one for the
// desktop program in its settings file.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/pack_explain.h"
#include "cli/pack_regions.h"
#include "imaging/capture.h"
#include "imaging/png.h"
#include "imaging/resources.h"
#include "imaging/search.h"
#include "model/board_text.h"
#include "program/config_settings.h"
#include "reading/board_layout.h"
#include "reading/font_cut.h"
#include "reading/number_reader.h"
#include "reading/resource_pack.h"
#include "reading/text_recog.h"
#include "sim/desktop/sim_desktop.h"

namespace corvane::cli {

namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Point;
using platform::Rect;

constexpr platform::WindowId kPicture = 1;  // any window but the desktop: reads cut from the capture

// What a label says about its frame.
struct Label {
    model::ScreenKind kind = model::ScreenKind::None;
    model::ScreenCode code = model::ScreenCode::blank();
    Point anchor{0, 0};
    std::vector<model::mainType> lower, upper;
    std::vector<model::Lane> lanes;
    // The artwork the frame shows. 'B' makes runCut take a region's second template id and area;
    // any other letter takes the first.
    char rendering = 'A';
    int won = -1;          // results: 1 won, 0 lost; -1 not said
    int breakButton = -1;  // break page: 0, 1, 2; -1 not said
};

// Scans from each '(' in turn and keeps each group that parses as "(x,y vV kK)". For example,
// "(1,2 v50 k3) (4,5 v25 k1)" gives two cards. A group whose four numbers don't all parse is
// dropped, so the result holds only the groups that parsed, in order.
std::vector<model::mainType> parseCards(const std::string& text) {
    std::vector<model::mainType> cards;
    for (std::size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
        model::mainType c;
        if (std::sscanf(text.c_str() + at, "(%d,%d v%d k%d)", &c.x, &c.y, &c.value, &c.kind) == 4)
            cards.push_back(c);
    }
    return cards;
}

// Each "(x,y tT/G hH" group gives a lane, and "limited" anywhere before the next ')' sets limited.
// For example, "(10,20 t300/600 h2 limited)" gives total 300, target 600, hazard 2 and limited 1.
std::vector<model::Lane> parseLanes(const std::string& text) {
    std::vector<model::Lane> lanes;
    for (std::size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
        model::Lane l;
        if (std::sscanf(text.c_str() + at, "(%d,%d t%d/%d h%d", &l.x, &l.y, &l.total, &l.target, &l.hazard) ==
            5) {
            const std::size_t close = text.find(')', at);
            l.limited = text.substr(at, close - at).find("limited") != std::string::npos ? 1 : 0;
            lanes.push_back(l);
        }
    }
    return lanes;
}

// The label beside a frame: `corvane simulate --frames` writes {"truth": {...}}; a label
// written by hand may hold the same fields at the top level.
bool readLabel(const fs::path& file, Label& label, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "no label " + file.string();
        return false;
    }
    try {
        const auto j = nlohmann::json::parse(in);
        // Reads the fields from the "truth" object when there is one, otherwise from the top
        // level.
        const auto& t = j.contains("truth") ? j.at("truth") : j;
        const std::string kind = t.at("kind").get<std::string>();
        // Matches the name against these five kinds. An unknown name leaves kind at None.
        for (auto k : {model::ScreenKind::Menu, model::ScreenKind::Start, model::ScreenKind::Board,
                       model::ScreenKind::PageOnly, model::ScreenKind::Interstitial})
            if (model::screenKindName(k) == kind)
                label.kind = k;
        if (t.contains("code"))
            label.code = model::ScreenCode(t.at("code").get<std::string>());
        // The anchor is required. A missing or malformed anchor throws, and the catch below turns
        // that into the error.
        label.anchor = {t.at("anchor").at(0).get<int>(), t.at("anchor").at(1).get<int>()};
        if (t.contains("lower"))
            label.lower = parseCards(t.at("lower").get<std::string>());
        if (t.contains("upper"))
            label.upper = parseCards(t.at("upper").get<std::string>());
        if (t.contains("lanes"))
            label.lanes = parseLanes(t.at("lanes").get<std::string>());
        if (t.contains("rendering"))
            label.rendering = t.at("rendering").get<std::string>().c_str()[0];
        if (t.contains("won"))
            label.won = t.at("won").get<bool>() ? 1 : 0;
        if (t.contains("break_button"))
            label.breakButton = t.at("break_button").get<int>();
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

// The horizontal offsets (slot or lane dx) at which a template shows in a labelled frame.
std::vector<int> placesShown(const TemplateRegion& t, const Label& l) {
    namespace L = reading::layout;
    std::vector<int> dx;
    // Checks that the code text reaches the position before asking has() about it.
    auto has = [&](int pos) {
        return l.code.text().size() > static_cast<std::size_t>(pos) && l.code.has(pos);
    };
    // Screen regions always show, at offset 0. The other single-place kinds show at 0 only when
    // the label confirms the region's value.
    switch (t.shows) {
        case Shows::Screen:
            dx.push_back(0);
            break;
        case Shows::Code:
            if (has(t.value))
                dx.push_back(0);
            break;
        case Shows::WonPanel:
            if (has(model::kPosEndOfGamePanel) && l.won == t.value)
                dx.push_back(0);
            break;
        case Shows::BreakButton:
            if (l.breakButton == t.value)
                dx.push_back(0);
            break;
        case Shows::LowerCard:
        // Each card whose kind matches, and whose value matches when cardValue is nonzero, adds
        // its slot's offset. For example, matching cards in slots 0 and 2 give two offsets, so one
        // template can be cut twice from the same frame.
        case Shows::UpperCard: {
            const auto& cards = t.shows == Shows::LowerCard ? l.lower : l.upper;
            for (std::size_t i = 0; i < cards.size(); ++i)
                if (cards[i].kind == t.value && (t.cardValue == 0 || cards[i].value == t.cardValue))
                    dx.push_back(t.shows == Shows::LowerCard ? L::kLowerDx.at(i) : L::kUpperDx.at(i));
            break;
        }
        case Shows::Hazard:
        case Shows::Limit:
            // Bounded by kLaneDx as well, so lanes beyond the layout's lane count are ignored.
            for (std::size_t i = 0; i < l.lanes.size() && i < L::kLaneDx.size(); ++i)
                if (t.shows == Shows::Hazard ? l.lanes[i].hazard == t.value : l.lanes[i].limited != 0)
                    dx.push_back(L::kLaneDx[i]);
            break;
    }
    return dx;
}

// The characters a font must know: those of every number the reader can be asked to read
// in it on this layout's site (number cards 25 to 200, bonus cards being read from their
// templates; lane totals up to 975 plus the largest card; targets 300 to 900), as the
// font writes them, joined pairs included.
std::set<char> charactersNeeded(const reading::NumberStyle& style) {
    std::vector<int> numbers;
    switch (style.kind) {
        case reading::NumberKind::CardValue:
            numbers = {25, 50, 75, 100, 200};
            break;
        case reading::NumberKind::LaneTotal:
            // The 52 totals 0, 25, …, 1275.
            for (int n = 0; n <= 1275; n += 25) numbers.push_back(n);
            break;
        case reading::NumberKind::LaneTarget:
            // The 25 targets 300, 325, …, 900.
            for (int n = 300; n <= 900; n += 25) numbers.push_back(n);
            break;
    }
    std::set<char> needed;
    // withJoined spells each number as the style writes it, joined pairs included, so a needed set
    // may hold characters other than digits.
    for (int n : numbers)
        for (char c : reading::withJoined(std::to_string(n), style)) needed.insert(c);
    return needed;
}

struct CutArgs {
    std::string out;
    std::string only;  // "templates" or "fonts": cut and write only those; empty: both
    std::vector<std::string> frames;
    // Turns gaps in coverage into exit status 1; without it, gaps are only reported.
    bool requireComplete = false;
};

int runCut(const CutArgs& a) {
    // An empty --only cuts both. "fonts" turns templates off, and "templates" turns fonts off.
    const bool withTemplates = a.only != "fonts", withFonts = a.only != "templates";
    std::map<int, Image> templates;
    std::map<int, std::string> templateFrom;
    std::vector<std::string> problems;
    std::vector<std::string> conflicts;
    std::set<char> renderings;
    // One cutter per number kind, each gathering glyphs across all frames.
    reading::FontCutter fonts[] = {reading::FontCutter(reading::numberStyle(reading::NumberKind::LaneTarget)),
                                   reading::FontCutter(reading::numberStyle(reading::NumberKind::LaneTotal)),
                                   reading::FontCutter(reading::numberStyle(reading::NumberKind::CardValue))};
    // Finds the cutter for a kind. The fallback to the first cutter is not reached for the three
    // kinds built above.
    auto fontOf = [&](reading::NumberKind k) -> reading::FontCutter& {
        for (reading::FontCutter& f : fonts)
            if (f.style().kind == k)
                return f;
        return fonts[0];
    };
    sim::SimDesktop desktop;
    imaging::ResourceStore store;
    // Font cuts read from context.windowCapture, which each board frame below replaces with its
    // own picture.
    imaging::CaptureContext context(desktop, desktop, store);
    reading::TextRecog cutter(context);
    int framesUsed = 0;

    for (const std::string& framePath : a.frames) {
        const fs::path frame(framePath);
        Label label;
        std::string error;
        fs::path labelPath = frame;
        // The label is the frame's path with the extension changed to .json.
        labelPath.replace_extension(".json");
        // Frames without a usable label or image are listed as problems and are not counted in
        // framesUsed.
        if (!readLabel(labelPath, label, error)) {
            problems.push_back(frame.string() + ": " + error);
            continue;
        }
        auto picture = imaging::readPngFile(frame);
        if (!picture) {
            problems.push_back(frame.string() + ": not a readable PNG image");
            continue;
        }
        ++framesUsed;
        renderings.insert(label.rendering);
        const bool second = label.rendering == 'B';
        for (const TemplateRegion& t : kTemplateRegions) {
            if (t.kind != label.kind || !withTemplates)
                continue;
            const int id = second && t.secondId ? t.secondId : t.id;
            // Second-rendering frames use the region's second area only when it has a second id
            // and a non-empty area (right at least left). Otherwise they use the first area.
            const Rect& at = second && t.secondId && t.secondAt.right >= t.secondAt.left ? t.secondAt : t.at;
            for (int dx : placesShown(t, label)) {
                const Rect r = model::atAnchor({label.anchor.x + dx, label.anchor.y}, at);
                // Regions reaching past the image are skipped. right and bottom count as inside
                // the crop, hence >= width and height.
                if (r.left < 0 || r.top < 0 || r.right >= picture->width() || r.bottom >= picture->height())
                    continue;
                Image cut = imaging::cropBitmap(*picture, r.left, r.top, r.right, r.bottom);
                // The first frame to show a template id provides it; later crops of the same id
                // are ignored.
                auto it = templates.find(id);
                if (it == templates.end()) {
                    templates.emplace(id, std::move(cut));
                    templateFrom[id] = frame.filename().string();
                }
            }
        }
        // Fonts are cut only from board frames, because only those carry the numbers.
        if (label.kind != model::ScreenKind::Board || !withFonts)
            continue;
        // The picture is moved into the capture context; the frame's template cuts above are
        // already done.
        context.windowCapture = std::move(*picture);
        namespace L = reading::layout;
        auto cutNumber = [&](const std::string& what, int number, const Rect& area,
                             reading::NumberKind kind) {
            std::string problem;
            // WrongCount is a problem with this frame only; Conflict means the font's glyphs
            // disagree and makes the run fail.
            switch (fontOf(kind).add(cutter, context, kPicture, label.anchor, area, number, problem)) {
                case reading::FontCutter::Result::Ok:
                    break;
                case reading::FontCutter::Result::WrongCount:
                    problems.push_back(frame.filename().string() + ": " + what + " " + problem);
                    break;
                case reading::FontCutter::Result::Conflict:
                    conflicts.push_back("font " + std::to_string(fontOf(kind).style().fontId) + ": " +
                                        problem + " (" + frame.filename().string() + ", " + what + ")");
                    break;
            }
        };
        // Only number cards with a positive value feed the card font; other cards are read from
        // templates.
        for (std::size_t i = 0; i < label.lower.size() && i < L::kLowerDx.size(); ++i)
            if (label.lower[i].kind == model::kNumberCard && label.lower[i].value > 0)
                cutNumber("lower card", label.lower[i].value,
                          L::slotAt(label.anchor, L::kLowerDx[i], L::kLowerValue),
                          reading::NumberKind::CardValue);
        for (std::size_t i = 0; i < label.upper.size() && i < L::kUpperDx.size(); ++i)
            if (label.upper[i].kind == model::kNumberCard && label.upper[i].value > 0)
                cutNumber("upper card", label.upper[i].value,
                          L::slotAt(label.anchor, L::kUpperDx[i], L::kUpperValue),
                          reading::NumberKind::CardValue);
        // Each lane gives two numbers, its total and its target, in two different fonts.
        for (std::size_t i = 0; i < label.lanes.size() && i < L::kLaneDx.size(); ++i) {
            cutNumber("lane total", label.lanes[i].total,
                      L::slotAt(label.anchor, L::kLaneDx[i], L::kLaneTotal), reading::NumberKind::LaneTotal);
            cutNumber("lane target", label.lanes[i].target,
                      L::slotAt(label.anchor, L::kLaneDx[i], L::kLaneTarget),
                      reading::NumberKind::LaneTarget);
        }
    }

    // Write the pack.
    const fs::path out(a.out);
    std::error_code ec;
    // Errors here are not reported; a folder that could not be made shows up as the failed write
    // below.
    fs::create_directories(out / "templates", ec);
    fs::create_directories(out / "fonts", ec);
    // Each template is written as <id>.png. The first failed write ends the run with 2.
    for (const auto& [id, image] : templates)
        if (!imaging::writePngFile(out / "templates" / (std::to_string(id) + ".png"), image)) {
            std::cerr << "corvane pack cut: cannot write into " << out.string() << "\n";
            return 2;
        }
    for (const reading::FontCutter& f : fonts) {
        // Fonts that gathered no glyphs get no file, so the pack keeps the built-in font for them.
        if (f.glyphs().empty() || !withFonts)
            continue;
        std::ofstream file(reading::packFontFile(out, f.style().fontId));
        file << f.text({"cut by corvane pack cut from " + std::to_string(framesUsed) + " frame(s)"});
    }

    std::cout << "pack written to " << out.string() << " from " << framesUsed << " labelled frame(s)\n";
    std::cout << "templates cut: " << templates.size() << "\n";
    std::vector<int> uncovered;
    // With --only fonts the span is empty and no template is checked for coverage.
    for (const TemplateRegion& t : withTemplates ? std::span<const TemplateRegion>(kTemplateRegions)
                                                 : std::span<const TemplateRegion>()) {
        // First ids are wanted if any frame was not 'B', or if no frame was used. For example,
        // {A,B} gives 2 > 1, so they are wanted; {B} gives 1 > 1, so they are not.
        const bool wantFirst = renderings.size() > renderings.count('B') || renderings.empty();
        if (wantFirst && !templates.count(t.id))
            uncovered.push_back(t.id);
        // Second ids are needed only once a 'B' frame was seen, and only for regions that have
        // one.
        if (renderings.count('B') && t.secondId && !templates.count(t.secondId))
            uncovered.push_back(t.secondId);
    }
    // Collects the same gaps that are printed, so the final coverage line can list them in one
    // place.
    std::string missing;  // for the coverage line
    if (!uncovered.empty()) {
        std::cout << "regions no labelled frame covers (those templates stay built in):";
        missing += " templates";
        for (int id : uncovered) {
            std::cout << " " << id;
            missing += " " + std::to_string(id);
        }
        std::cout << "\n";
    }
    for (const reading::FontCutter& f :
         withFonts ? std::span<const reading::FontCutter>(fonts) : std::span<const reading::FontCutter>()) {
        std::string shown, notShown;
        for (char c : f.seen()) shown += std::string(" ") + c;
        // Lists each character the style needs that no frame showed.
        for (char c : charactersNeeded(f.style()))
            if (!f.seen().count(c))
                notShown += std::string(" ") + c;
        std::cout << "font " << f.style().fontId << ": " << f.glyphs().size()
                  << " glyph(s); characters shown:" << (shown.empty() ? " none" : shown);
        if (!notShown.empty()) {
            std::cout << "; needed, not shown:" << notShown;
            missing += (missing.empty() ? " font " : "; font ") + std::to_string(f.style().fontId) + notShown;
        }
        std::cout << "\n";
    }
    constexpr std::size_t kProblemsShown = 12;
    // At most 12 problems are printed. With 15 problems, 12 are printed, then "... and 3 more
    // problem(s)".
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i)
        std::cout << "problem: " << problems[i] << "\n";
    if (problems.size() > kProblemsShown)
        std::cout << "... and " << problems.size() - kProblemsShown << " more problem(s)\n";
    for (const auto& c : conflicts) std::cout << "conflict: " << c << "\n";
    if (!conflicts.empty())
        std::cout << conflicts.size() << " conflict(s): the pack's fonts are ambiguous\n";
    // The last line says whether the frames showed everything the reader needs from a pack.
    std::cout << "coverage: " << (missing.empty() ? "complete" : "missing" + missing) << "\n";
    // Gaps count against the result only under --require-complete.
    const bool complete = missing.empty() || !a.requireComplete;
    // 0 needs no font conflicts and at least one usable frame. For example, gaps without
    // --require-complete still give 0, while zero usable frames give 1.
    return conflicts.empty() && framesUsed > 0 && complete ? 0 : 1;
}

struct CheckArgs {
    std::string pack;
    std::vector<std::string> files;
};

int runCheck(const CheckArgs& a) {
    // Files are explained in order. The first unreadable one ends the run with 2, after the
    // earlier ones were already printed.
    for (const std::string& f : a.files) {
        auto picture = imaging::readPngFile(f);
        if (!picture) {
            std::cerr << "corvane pack check: " << f << ": not a readable PNG image\n";
            return 2;
        }
        std::cout << explainScreenshot(f, *picture, a.pack);
    }
    return 0;
}

struct UseArgs {
    std::string pack;
    bool builtIn = false;
    std::string settingsFile;
};

// Keeps the pack in the settings file the desktop program reads (the same file and the same
// location rules), once it loads without a fault.
int runUse(const UseArgs& a) {
    constexpr const char* kCommand = "corvane pack use";
    // Exactly one of a folder and --built-in: giving both or neither is a usage error.
    if (a.builtIn == !a.pack.empty()) {
        std::cerr << kCommand << ": give a pack folder or --built-in\n";
        return 2;
    }
    std::string folder;
    if (!a.builtIn) {
        std::error_code ec;
        // Stored absolute and normalized, so the kept path does not depend on the directory the
        // program later starts in.
        const fs::path path = fs::absolute(fs::path(a.pack), ec).lexically_normal();
        if (ec || !fs::is_directory(path, ec)) {
            std::cerr << kCommand << ": \"" << a.pack << "\" is not a folder\n";
            return 2;
        }
        // Loads the pack into a throwaway store only to collect its faults. Any fault leaves the
        // settings file untouched.
        imaging::ResourceStore scratch;
        const std::vector<std::string> faults = reading::loadPack(scratch, path);
        for (const std::string& fault : faults) std::cerr << kCommand << ": " << fault << "\n";
        if (!faults.empty()) {
            std::cerr << kCommand << ": the pack is not kept; the settings are unchanged\n";
            return 1;
        }
        const std::u8string u8 = path.u8string();
        // Copies the path's UTF-8 bytes into a plain std::string for the settings.
        folder.assign(u8.begin(), u8.end());
    }
    auto settings = a.settingsFile.empty() ? std::make_unique<program::ConfigSettings>()
                                           : std::make_unique<program::ConfigSettings>(
                                                 fs::path(a.settingsFile), std::string("."));
    // --built-in saves an empty folder, which the message below reports as the built-in pack.
    if (!settings->savePackFolder(folder)) {
        std::cerr << kCommand << ": " << settings->saveFailure() << "\n";
        return 2;
    }
    std::cout << "the desktop program reads with "
              << (folder.empty() ? "the built-in pack" : "the pack " + folder) << " (kept in "
              << fs::absolute(settings->writePath()).string() << ")\n";
    return 0;
}

}  // namespace

Command addPackCommand(CLI::App& app) {
    auto* pack =
        app.add_subcommand("pack", "Make and check resource packs (pictures and digit fonts of a site)");
    // Exactly one of cut, check and use must follow "pack".
    pack->require_subcommand(1, 1);
    // The options write into these shared objects, which the runner lambda holds, so they outlive
    // this function.
    auto cutArgs = std::make_shared<CutArgs>();
    auto* cut =
        pack->add_subcommand("cut", "Cut a pack from labelled screenshots (a .json label beside each .png)");
    cut->add_option("--out", cutArgs->out, "the pack folder to write")->required();
    cut->add_option("--only", cutArgs->only, "cut only the templates or only the fonts")
        ->check(CLI::IsMember({"templates", "fonts"}));
    cut->add_option("frames", cutArgs->frames, "labelled PNG screenshots")->required();
    cut->add_flag("--require-complete", cutArgs->requireComplete,
                  "exit 1 unless the frames cover every template region and every character the fonts need");
    auto checkArgs = std::make_shared<CheckArgs>();
    auto* check = pack->add_subcommand("check", "Show how the reader sees screenshots with a pack");
    check->add_option("pack", checkArgs->pack, "the pack folder")->required();
    check->add_option("files", checkArgs->files, "PNG screenshots of the whole browser window")->required();
    auto useArgs = std::make_shared<UseArgs>();
    auto* use = pack->add_subcommand(
        "use", "Keep a pack for the desktop program in its settings file (--resources still wins)");
    use->add_option("pack", useArgs->pack, "the pack folder");
    use->add_flag("--built-in", useArgs->builtIn, "read with the built-in pack again");
    use->add_option("--settings", useArgs->settingsFile,
                    "the settings file (default: the desktop program's Tavrin.ini)");
    // Since exactly one subcommand is required, reaching the runner means one was parsed: when it
    // is neither cut nor check, it is use.
    return {pack, [cut, cutArgs, check, checkArgs, useArgs] {
                if (cut->parsed())
                    return runCut(*cutArgs);
                if (check->parsed())
                    return runCheck(*checkArgs);
                return runUse(*useArgs);
            }};
}

}  // namespace corvane::cli
