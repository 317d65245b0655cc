/*
 * Runs the program's own reading and decision code offline on one screenshot. Program wires a
 * picture-backed desktop, a resource store, a capture context, the game screen reader and the
 * engine around shared run and board state. read() sets the picture, times readScreen over the
 * requested repeats, and copies the locator's and board's findings into a ScreenshotReading. It
 * then asks the engine for its action, advancing the desktop's loop as live ticks would. The
 * remaining functions format a reading as text or JSON.
 */
#include "cli/screenshot_read.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "cli/report_format.h"
#include "cli/screenshot_desktop.h"
#include "engine/engine.h"
#include "imaging/capture.h"
#include "imaging/resources.h"
#include "model/model_json.h"
#include "reading/game_screen.h"

namespace corvane::cli {

struct ScreenshotReader::Program {
    // Members are built in declaration order, not initialiser order, so desktop, platform and
    // resources exist before capture, screen and engine take them; the desktop holds a 1x1 image
    // until read() sets the picture.
    Program(bool appMode, const std::filesystem::path& resourcesFolder)
        : desktop(platform::Image(1, 1), appMode),
          platform(desktop.platform()),
          capture(desktop, desktop, resources),
          screen(platform, run, board, capture),
          engine(run, board, desktop.loop(), platform.launcher, platform.random, desktop) {
        // An empty path leaves the built-in pack in use.
        if (!resourcesFolder.empty())
            resources.setOverrideFolder(resourcesFolder);
    }

    // Later members take earlier ones in their constructors, so reordering these declarations
    // changes what is built first.
    ScreenshotDesktop desktop;
    platform::Platform platform;
    imaging::ResourceStore resources;
    imaging::CaptureContext capture;
    model::RunState run;
    model::BoardState board;
    reading::GameScreen screen;
    engine::Engine engine;
};

ScreenshotReader::ScreenshotReader(bool appMode, const std::filesystem::path& resources)
    : program_(std::make_unique<Program>(appMode, resources)) {}

ScreenshotReader::~ScreenshotReader() = default;

ScreenshotReading ScreenshotReader::read(const platform::Image& picture, int repeat) {
    Program& p = *program_;
    p.desktop.setPicture(picture);
    ScreenshotReading r;
    std::vector<double> times;
    // A repeat below 1 still reads once; every pass reads the same picture and r.code keeps the
    // last result.
    for (int i = 0; i < std::max(1, repeat); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        r.code = p.screen.readScreen();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // For an even count this takes the upper middle: times {3, 5, 8, 9} give 8.
    r.medianReadUs = times[times.size() / 2];

    const auto& locator = p.screen.locator();
    r.located = p.screen.isGameAreaKnown();
    r.kind = p.board.screenKind;
    r.anchor = locator.anchor();
    r.pageMarkerSeen = locator.pageMarkerSeen();
    r.pageMarker = locator.pageMarkerPoint();
    r.searchPhase = locator.searchPhase();
    r.lowerCards = p.board.lowerCards;
    r.upperCards = p.board.upperCards;
    r.lanes = p.board.lanes;
    r.candidatePoints = p.board.candidatePoints;

    // Ask the engine as the program's ticks would: let a search finish, and give the late
    // signals their 250 ms when no move turns up.
    auto& loop = p.desktop.loop();
    // First asked at once, as a tick right after the read would.
    r.actions = p.engine.chooseAction(r.code);
    // While a search runs, the loop runs until the engine is idle or the limit of 1000 passes,
    // then the engine is asked again.
    if (p.run.isEngineBusy()) {
        loop.runUntil([&] { return !p.run.isEngineBusy(); }, 1000);
        r.actions = p.engine.chooseAction(r.code);
    }
    // Only when still nothing is chosen does the loop move 250 on, giving the late signals their
    // time before a last ask.
    if (r.actions.empty()) {
        loop.advance(250);
        r.actions = p.engine.chooseAction(r.code);
    }
    const auto held = p.engine.heldMove();
    r.move = held.point;
    // A click's decision comes from the held move; any other outcome, including none, reports the
    // engine's last decision.
    r.decision = engine::describe(!r.actions.empty() && r.actions.front() == model::kActionClickBestMove
                                      ? held.decision
                                      : p.engine.lastDecision());
    return r;
}

std::string readingText(const std::string& file, const ScreenshotReading& r) {
    std::ostringstream s;
    s << file << "\n";
    // Without a located game area nothing else is reported.
    if (!r.located) {
        s << "  not located: no game anchor in the search area"
          << (r.pageMarkerSeen ? " (the site's page marker was seen)" : " and no page marker") << "\n";
        return s.str();
    }
    s << "  screen     " << screenKindName(r.kind) << ", anchor (" << r.anchor.x << ", " << r.anchor.y << ")"
      << (r.pageMarkerSeen ? ", page marker seen" : "") << "\n";
    s << "  code       " << r.code.text() << "\n";
    // No lower cards means no board was read, so the card and lane lines are left out.
    if (!r.lowerCards.empty()) {
        s << "  cards      current " << cardText(r.lowerCards[0]);
        if (r.lowerCards.size() > 1)
            s << ", second " << cardText(r.lowerCards[1]);
        s << "\n  upper      " << listText(r.upperCards, cardText) << "\n";
        s << "  lanes      " << listText(r.lanes, laneText) << "\n";
    }
    if (!r.candidatePoints.empty())
        s << "  markers    " << listText(r.candidatePoints, pointText) << "\n";
    s << "  move       ";
    // The move line shows just the first action, followed by the decision text.
    if (r.actions.empty())
        s << "nothing to do";
    else if (r.actions.front() == model::kActionClickBestMove)
        s << "click (" << r.move.x << ", " << r.move.y << ")";
    else
        s << "press control " << r.actions.front();
    s << " (" << r.decision << ")\n";
    // Left out when the time is not positive.
    if (r.medianReadUs > 0)
        s << "  read time  " << static_cast<long>(r.medianReadUs) << " us (median)\n";
    return s.str();
}

namespace {
Json readingObject(const std::string& file, const ScreenshotReading& r) {
    return Json{
        {"file", file},
        {"located", r.located},
        {"screen_kind", r.kind},
        {"screen_kind_value", static_cast<int>(r.kind)},
        {"anchor", r.anchor},
        {"page_marker_seen", r.pageMarkerSeen},
        {"page_marker", r.pageMarker},
        {"search_phase", r.searchPhase},
        {"screen_code", r.code},
        {"lower_cards", r.lowerCards},
        {"upper_cards", r.upperCards},
        {"lanes", r.lanes},
        {"candidate_points", r.candidatePoints},
        {"actions", r.actions},
        {"move", r.move},
        {"decision", r.decision},
        {"median_read_us", jsonNumber(r.medianReadUs)},
    };
}
}  // namespace

std::string readingJson(const std::string& file, const ScreenshotReading& r) {
    return jsonText(readingObject(file, r));
}

std::string readingJson(const std::vector<std::string>& files,
                        const std::vector<ScreenshotReading>& readings) {
    // A single reading prints as a bare object.
    if (files.size() == 1 && readings.size() == 1)
        return readingJson(files[0], readings[0]);
    Json all = Json::array();
    // Readings without a file name, or names without a reading, are dropped.
    for (std::size_t i = 0; i < files.size() && i < readings.size(); ++i)
        all.push_back(readingObject(files[i], readings[i]));
    return jsonText(all);
}

}  // namespace corvane::cli
