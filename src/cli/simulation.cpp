/*
 * Runs the whole program (reader, engine, display and controller) against a simulated desktop that
 * shows the practice page, and measures how it does. runSimulation builds one World and calls run.
 * run presses AutoPlay the way a user would and advances virtual time in slices until the
 * requested games end or play stalls, while scheduled faults disturb the desktop. Every screen
 * read passes through CheckingReader, which times it and has checkRead compare it with the page's
 * truth, optionally writing each frame to disk. The gathered SimulateReport is then rendered by
 * reportText or reportJson.
 */
#include "cli/simulation.h"

#include "cli/report_format.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "controller/controller.h"
#include "controller/view.h"
#include "display/zindle_display.h"
#include "engine/engine.h"
#include "imaging/capture.h"
#include "imaging/png.h"
#include "imaging/resources.h"
#include "input/mouse.h"
#include "platform/system.h"
#include "reading/game_screen.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/practice_page.h"

namespace corvane::cli {

namespace {

using Clock = std::chrono::steady_clock;
using model::ScreenKind;
using platform::Point;
using platform::Rect;

// Title of the dialog window that World places beside the browser.
constexpr const char* kDialogTitle = "Corvane 3.7 - Pogo version";
// Only the first five differing reads are described in the report; later ones are only counted in
// readsDiffering.
constexpr std::size_t kDifferencesKept = 5;

// The main window without a window: keeps the status lines and the looks.
class HeadlessView final : public controller::ControllerView {
  public:
    bool setStatusText(int line, const std::string& text, bool) override {
        if (line < 0 || line > 5)
            return false;
        lines[static_cast<std::size_t>(line)] = text;
        return true;
    }
    void setAutoPlayLook(bool on, bool) override { autoPlayLook = on; }
    void setExpandedLook(bool) override {}
    void setHintPanelVisible(bool) override {}
    void moveButtons(int) override {}
    void changeWindowHeight(int) override {}
    void setShowHintEnabled(bool) override {}
    void setCollapseButtonText(const std::string&) override {}
    void hideToTray() override {}
    bool isAutoPlayButtonAt(Point) const override { return false; }

    std::array<std::string, 6> lines;
    bool autoPlayLook = false;
};

// Packs the reader's board state into a FrameRead for differencesFromTruth; an empty result means
// the read matches the truth.
std::string compareWithTruth(const model::ScreenCode& code, const model::BoardState& board,
                             const sim::render::FrameTruth& truth) {
    return differencesFromTruth(
        {board.screenKind, code, board.lowerCards, board.upperCards, board.lanes, board.candidatePoints},
        truth);
}

// Takes the vector by value so sorting leaves the caller's samples alone, then picks the index
// rounded half up. Example: 5 values with p 0.5 give 0.5 × 4 + 0.5 = 2.5, truncated to 2, the
// middle value. 100 values with p 0.99 give 98.51, so index 98. An empty vector gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

long peakMemoryKb() {
    return static_cast<long>(platform::peakResidentKb());
}

// Another site in a second browser window.
class OtherSitePage final : public sim::PageContent {
  public:
    // Fills the whole view with one flat colour; frameVersion stays 1 because the picture never
    // changes.
    void render(platform::Image& view, int) const override {
        for (auto& p : view.pixels()) p = platform::colourToPixel(0xF4EFE8);
    }
    void click(Point, int) override {}
    void advanceTo(std::uint64_t) override {}
    std::uint64_t frameVersion() const override { return 1; }
    std::string title() const override { return "News of the day"; }
};

// The whole program on one simulated desktop.
class World {
  public:
    // Members are built in their declaration order below, not in the order of this list.
    // resources_ is declared before capture_, and run_, board_ and view_ before the parts that
    // take them, so reordering those declarations would pass unbuilt objects to these
    // constructors.
    explicit World(const SimulateOptions& o)
        : options_(o),
          desktop_(desktopOptions(o)),
          platform_(desktop_.platform()),
          capture_(desktop_, desktop_, resources_),
          screen_(platform_, run_, board_, capture_),
          engine_(run_, board_, desktop_.loop(), platform_.launcher, platform_.random, desktop_),
          display_(run_, board_, resources_),
          checker_(*this),
          controller_(run_, board_, platform_, checker_, engine_, display_, view_) {
        run_.settings.PlaySpeed = o.speed;
        run_.settings.AlwaysPlayAgain = o.alwaysPlayAgain;
        run_.settings.PlayTime = o.playTime;
        // Only a choice other than Mixed sets config.theme; Mixed leaves it at its default.
        sim::game::GameConfig config;
        if (o.theme != ThemeChoice::Mixed)
            config.theme = o.theme == ThemeChoice::A ? sim::game::Theme::A : sim::game::Theme::B;
        page_ =
            std::make_shared<sim::render::PracticePage>(resources_, config, o.seed, desktop_.loop().now());
        // The first browser is the first game window. Each reopened browser is added to
        // gameWindows_ as well, so clicks into it still count as moves.
        browser_ = desktop_.addBrowser(page_, {{16, 16}, o.pageSize, o.zoom, false, true});
        gameWindows_.push_back(browser_);
        const Rect b = desktop_.windowRect(browser_);
        // The dialog sits 8 px to the right of the browser, top-aligned with it, 233 px wide and
        // 387 px tall.
        dialog_ = desktop_.addWindow({"#32770",
                                      kDialogTitle,
                                      {b.right + 8, b.top, b.right + 8 + 233, b.top + 387},
                                      0x443628,
                                      true,
                                      false});
        // Leaves the browser in the foreground, not the dialog that was added after it.
        desktop_.setForegroundWindow(browser_);
    }

    SimulateReport run(const ProgressFn& progress);

  private:
    // Both the noise seed and the random seed come from the one --seed, so equal seeds give equal
    // desktop seeds.
    static sim::DesktopOptions desktopOptions(const SimulateOptions& o) {
        sim::DesktopOptions d;
        d.noiseLevel = o.noise;
        d.noiseSeed = o.seed * 7919u + 17u;
        d.randomSeed = o.seed;
        return d;
    }

    // Reads through the real reader and checks every read against the frame's truth.
    class CheckingReader final : public model::GameReader {
      public:
        explicit CheckingReader(World& w) : w_(w) {}
        bool locateGame() override { return w_.screen_.locateGame(); }
        bool isGameWindowKnown() const override { return w_.screen_.isGameWindowKnown(); }
        bool isGameAreaKnown() const override { return w_.screen_.isGameAreaKnown(); }
        bool isGameInForeground() const override { return w_.screen_.isGameInForeground(); }
        bool bringGameToFront() override { return w_.screen_.bringGameToFront(); }
        Point gameAnchor() const override { return w_.screen_.gameAnchor(); }
        bool windowSettling() const override { return w_.screen_.windowSettling(); }
        bool browserPrepared() const override { return w_.screen_.browserPrepared(); }
        // Times each read in wall-clock microseconds for the median and 99th percentile, then
        // checks it against the truth. It also keeps the code in lastCode_, which run uses to tell
        // whether AutoPlay stopped at the end-of-game panel.
        model::ScreenCode readScreen() override {
            const auto t0 = Clock::now();
            model::ScreenCode code = w_.screen_.readScreen();
            w_.readTimesUs_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            w_.checkRead(code);
            w_.lastCode_ = code;
            return code;
        }
        // While AutoPlay is on, counts each sent action list under the described decision behind
        // it. A list that starts with the best-move click is credited to the engine's held move;
        // any other list is credited to its last decision.
        bool playActions(const model::ActionList& codes) override {
            if (!codes.empty() && w_.run_.autoPlayOn) {
                const engine::Decision why = codes.front() == model::kActionClickBestMove
                                                 ? w_.engine_.heldMove().decision
                                                 : w_.engine_.lastDecision();
                ++w_.report_.decisions[engine::describe(why)];
            }
            return w_.screen_.playActions(codes);
        }

      private:
        World& w_;
    };

    void checkRead(const model::ScreenCode& code);
    void writeFrame(const model::ScreenCode& code, const sim::render::FrameTruth& truth,
                    const std::string& diff);
    // The page view's top-left, measured from the browser window's top-left; page_->truth takes it
    // to describe the frame.
    Point pageOrigin() const {
        const Rect b = desktop_.windowRect(browser_);
        const Rect v = desktop_.pageViewRect(browser_);
        return {v.left - b.left, v.top - b.top};
    }

    SimulateOptions options_;
    sim::SimDesktop desktop_;
    platform::Platform platform_;
    imaging::ResourceStore resources_;
    imaging::CaptureContext capture_;
    model::RunState run_;
    model::BoardState board_;
    reading::GameScreen screen_;
    engine::Engine engine_;
    display::ZindleDisplay display_;
    HeadlessView view_;
    CheckingReader checker_;
    controller::Controller controller_;
    std::shared_ptr<sim::render::PracticePage> page_;
    platform::WindowId browser_ = 0;
    platform::WindowId dialog_ = 0;

    void scheduleFaults();
    void startFault(Fault f);

    SimulateReport report_;
    std::vector<double> readTimesUs_;
    model::ScreenCode lastCode_;
    std::vector<platform::WindowId> gameWindows_;  // every browser window the game was shown in
    int faultsActive_ = 0;  // a fault changes what the window shows: no truth to compare with
    // Virtual time, 2000 ms after the last fault was undone, before which reads are still not
    // compared.
    std::uint64_t faultSettledAt_ = 0;
    // Counter behind the frame file names, so the first frame is frame-000001.
    int frameNumber_ = 0;
};

void World::checkRead(const model::ScreenCode& code) {
    // Only reads of a located game at 100 % zoom with the user's hands off the mouse have a
    // truth to compare with. A pass without the full search (a re-check around the last
    // anchor, or phases 2 to 6) that finds no anchor falls back to the site's screens by
    // design until the next full search; the truth describes the frame, not that delay.
    if (faultsActive_ > 0 || desktop_.loop().now() < faultSettledAt_ || !screen_.isGameAreaKnown() ||
        desktop_.zoom(browser_) != 100 || input::primaryButtonDown(desktop_))
        return;
    const sim::render::FrameTruth truth = page_->truth(pageOrigin());
    // Even here a read can be skipped. That happens when the pass was not search phase 1, the
    // board shows one of the site's fallback kinds and the truth disagrees. That mismatch is the
    // designed delay, so it is neither counted nor written.
    const int phase = screen_.locator().searchPhase();
    const bool fallbackKind =
        board_.screenKind == ScreenKind::PageOnly || board_.screenKind == ScreenKind::Interstitial;
    if (phase != 1 && fallbackKind && truth.screenKind != board_.screenKind)
        return;
    // Only reads that pass every filter count in reads. Differing ones also add to readsDiffering,
    // and each is described with its read number and virtual time until five are kept.
    ++report_.reads;
    const std::string diff = compareWithTruth(code, board_, truth);
    if (!diff.empty()) {
        ++report_.readsDiffering;
        if (report_.firstDifferences.size() < kDifferencesKept) {
            std::ostringstream s;
            s << "read " << report_.reads << " at " << desktop_.loop().now() << " ms:" << diff;
            report_.firstDifferences.push_back(s.str());
        }
    }
    // With --frames set, every compared read is written out, whether it matched or not.
    if (!options_.framesDir.empty())
        writeFrame(code, truth, diff);
}

void World::writeFrame(const model::ScreenCode& code, const sim::render::FrameTruth& truth,
                       const std::string& diff) {
    std::error_code ec;
    std::filesystem::create_directories(options_.framesDir, ec);
    char name[32];
    // One number per written frame, padded to six digits, so frame-000001.png and
    // frame-000001.json pair the capture with its read, truth and difference.
    std::snprintf(name, sizeof name, "frame-%06d", ++frameNumber_);
    const auto base = options_.framesDir / name;
    imaging::writePngFile(base.string() + ".png", capture_.windowCapture);
    std::ofstream out(base.string() + ".json");
    auto cards = [](const std::vector<model::mainType>& v) { return jsonString(listText(v, cardText)); };
    out << "{\"time_ms\":" << desktop_.loop().now()
        << ",\"read\":{\"kind\":" << jsonString(screenKindName(board_.screenKind))
        << ",\"code\":" << jsonString(code.text()) << ",\"lower\":" << cards(board_.lowerCards)
        << ",\"upper\":" << cards(board_.upperCards)
        << ",\"lanes\":" << jsonString(listText(board_.lanes, laneText))
        << "},\"truth\":{\"kind\":" << jsonString(screenKindName(truth.screenKind))
        << ",\"code\":" << jsonString(truth.code.text()) << ",\"lower\":" << cards(truth.lowerCards)
        << ",\"upper\":" << cards(truth.upperCards)
        << ",\"lanes\":" << jsonString(listText(truth.lanes, laneText))
        << "},\"difference\":" << jsonString(diff) << "}\n";
}

SimulateReport World::run(const ProgressFn& progress) {
    const auto realStart = Clock::now();
    auto& loop = desktop_.loop();
    report_.gamesRequested = options_.games;
    controller_.start();
    // Faults and the play-time timer are put on the virtual loop before the first slice runs.
    scheduleFaults();
    if (options_.playTimeOverAtMs != 0)
        loop.schedule(options_.playTimeOverAtMs,
                      [this] { controller_.onTimer(controller::TIMER_PLAY_TIME); });
    std::uint64_t lastGameAt = loop.now();
    int lastGames = 0;
    bool pressedOnce = false;
    auto lastProgress = Clock::now();
    while (controller_.state().gamesPlayed < options_.games) {
        // Press AutoPlay as a user would, once the game is found and whenever it stopped.
        if (!run_.autoPlayOn && pressedOnce && !options_.pressAgain) {
            report_.autoPlayStoppedAtPanel =
                lastCode_.size() > model::kPosEndOfGamePanel && lastCode_.has(model::kPosEndOfGamePanel);
            break;
        }
        // AutoPlay is pressed only when no fault is active and the game area is known. If it turns
        // on after an earlier press, that counts as a recovery.
        if (!run_.autoPlayOn && faultsActive_ == 0 && screen_.isGameAreaKnown()) {
            controller_.toggleAutoPlay();
            if (run_.autoPlayOn && pressedOnce)
                ++report_.recoveries;
            pressedOnce = pressedOnce || run_.autoPlayOn;
        }
        const std::uint64_t sliceStart = loop.now();
        // Runs virtual time until a game ends or AutoPlay needs pressing again. Requiring now() to
        // pass sliceStart makes every slice advance time, so a state that already wants a press
        // cannot spin this loop without time moving.
        loop.runUntil(
            [&] {
                return loop.now() > sliceStart &&
                       (controller_.state().gamesPlayed > lastGames ||
                        (!run_.autoPlayOn && faultsActive_ == 0 && screen_.isGameAreaKnown()));
            },
            1000);
        if (options_.trace)
            std::fprintf(stderr, "%8.1f s  %-26s kind %-12s auto %d ready %d games %d  site screen %d\n",
                         static_cast<double>(loop.now()) / 1000.0, view_.lines[0].c_str(),
                         screenKindName(board_.screenKind).c_str(), run_.autoPlayOn,
                         controller_.state().readyForMove, controller_.state().gamesPlayed,
                         static_cast<int>(page_->site().screen()));
        const int games = controller_.state().gamesPlayed;
        if (games != lastGames) {
            lastGames = games;
            lastGameAt = loop.now();
        }
        // The run counts as stalled when no game has ended within the per-game budget of virtual
        // time since the last game end, or since the start. The first status line goes into the
        // reason.
        if (loop.now() - lastGameAt > options_.virtualBudgetPerGameMs) {
            report_.stalled = true;
            std::ostringstream s;
            s << "no game ended within " << options_.virtualBudgetPerGameMs / 1000
              << " s of virtual time (status: \"" << view_.lines[0] << "\")";
            report_.stallReason = s.str();
            break;
        }
        // Progress is reported at most once every 200 ms of real time, after copying the partial
        // counts into the report.
        if (progress && Clock::now() - lastProgress > std::chrono::milliseconds(200)) {
            lastProgress = Clock::now();
            report_.games = games;
            report_.wins = controller_.state().gamesWon;
            report_.realSeconds = std::chrono::duration<double>(Clock::now() - realStart).count();
            report_.virtualSeconds = static_cast<double>(loop.now()) / 1000.0;
            progress(report_);
        }
    }

    report_.games = controller_.state().gamesPlayed;
    report_.wins = controller_.state().gamesWon;
    report_.siteGames = page_->site().gamesPlayed();
    report_.siteWins = page_->site().gamesWon();
    // Only left and right clicks count. A click into any window the game was ever shown in is a
    // move; any other click counts as outside the game.
    for (const auto& c : desktop_.clicks()) {
        if (c.button != platform::Button::Left && c.button != platform::Button::Right)
            continue;
        if (options_.trace)
            std::fprintf(stderr, "%8.3f s  click at page (%d, %d)\n", static_cast<double>(c.atMs) / 1000.0,
                         c.viewPoint.x, c.viewPoint.y);
        if (std::find(gameWindows_.begin(), gameWindows_.end(), c.topLevel) != gameWindows_.end())
            ++report_.moves;
        else
            ++report_.clicksOutsideGame;
    }
    report_.readMedianUs = percentile(readTimesUs_, 0.5);
    report_.readP99Us = percentile(readTimesUs_, 0.99);
    report_.realSeconds = std::chrono::duration<double>(Clock::now() - realStart).count();
    report_.virtualSeconds = static_cast<double>(loop.now()) / 1000.0;
    // Both rates fall back to 0 when no game finished or no real time was measured, which avoids
    // dividing by zero.
    report_.realSecondsPerGame = report_.games ? report_.realSeconds / report_.games : 0;
    report_.gamesPerRealMinute = report_.realSeconds > 0 ? report_.games * 60.0 / report_.realSeconds : 0;
    report_.peakMemoryKb = peakMemoryKb();
    return report_;
}

// Each fault happens once, at a time drawn from the seed, and lasts a few seconds; the next
// one comes half a minute later. While a fault changes what the window shows (and for a
// moment after), reads are not compared with the truth.
void World::scheduleFaults() {
    // Example for seed 1: the first fault starts at 12000 + 7919 % 20000 = 19919 ms. The next gap
    // is 30000 + (104729 + 19919) % 10000 = 34648 ms, so the second fault starts at 54567 ms.
    // Faults take their slots in list order.
    std::uint64_t at = 12'000 + (options_.seed * 7919u) % 20'000;
    for (Fault f : options_.faults) {
        desktop_.loop().schedule(at, [this, f] { startFault(f); });
        at += 30'000 + (options_.seed * 104729u + at) % 10'000;
    }
}

void World::startFault(Fault f) {
    auto& loop = desktop_.loop();
    ++report_.faultsInjected;
    // faultsActive_ is a count, so overlapping faults keep reads unchecked until the last of them
    // has been undone.
    ++faultsActive_;
    // end schedules the undo afterMs of virtual time later. It then drops the count and holds off
    // truth checks for another 2000 ms.
    auto end = [this](std::uint64_t afterMs, std::function<void()> undo) {
        desktop_.loop().schedule(desktop_.loop().now() + afterMs, [this, undo = std::move(undo)] {
            undo();
            --faultsActive_;
            faultSettledAt_ = desktop_.loop().now() + 2000;
        });
    };
    const Rect b = desktop_.windowRect(browser_);
    switch (f) {
        case Fault::Cover: {
            const platform::WindowId cover =
                desktop_.addWindow({"Notepad",
                                    "notes.txt - Notepad",
                                    {b.left + 150, b.top + 150, b.left + 650, b.top + 550},
                                    0xFFFFFF});
            end(5000, [this, cover] { desktop_.close(cover); });
            break;
        }
        case Fault::Minimise:
            desktop_.minimise(browser_);
            end(5000, [this] { desktop_.restore(browser_); });
            break;
        case Fault::CloseReopen: {
            // Reopening gives the browser a new id. browser_ is replaced and the new id is added
            // to gameWindows_, so later clicks into it still count as moves.
            const platform::WindowId closed = browser_;
            desktop_.close(closed);
            end(4000, [this, closed] {
                browser_ = desktop_.reopen(closed);
                gameWindows_.push_back(browser_);
            });
            break;
        }
        case Fault::Hold:
            // While the user holds the primary button, checkRead skips every read.
            desktop_.setUserHoldsPrimary(true);
            end(4000, [this] { desktop_.setUserHoldsPrimary(false); });
            break;
        case Fault::SecondBrowser: {
            const platform::WindowId other = desktop_.addBrowser(std::make_shared<OtherSitePage>(),
                                                                 {{b.left + 60, b.top + 40}, {800, 560}});
            end(6000, [this, other] { desktop_.close(other); });
            break;
        }
        case Fault::Resize: {
            // The window grows by 64 by 24 and stays that size; the 1000 ms end only releases the
            // fault count and the settle delay.
            desktop_.resizeWindow(browser_, b.width() + 64, b.height() + 24);
            end(1000, [] {});
            break;
        }
    }
    (void)loop;
}

}  // namespace

// Matches the name exactly against faultName for each of the six faults and gives nullopt for
// anything else.
std::optional<Fault> parseFault(const std::string& name) {
    for (Fault f : {Fault::Cover, Fault::Minimise, Fault::CloseReopen, Fault::Hold, Fault::SecondBrowser,
                    Fault::Resize})
        if (name == faultName(f))
            return f;
    return std::nullopt;
}

// "?" is reached only for a value outside the six named faults.
const char* faultName(Fault f) {
    switch (f) {
        case Fault::Cover:
            return "cover";
        case Fault::Minimise:
            return "minimise";
        case Fault::CloseReopen:
            return "close-reopen";
        case Fault::Hold:
            return "hold";
        case Fault::SecondBrowser:
            return "second-browser";
        case Fault::Resize:
            return "resize";
    }
    return "?";
}

namespace {
// Two cards are equal only when position, value and kind all match.
bool sameCard(const model::mainType& a, const model::mainType& b) {
    return a.x == b.x && a.y == b.y && a.value == b.value && a.kind == b.kind;
}
}  // namespace

// Adds one " part got != want;" clause per part that differs and returns an empty string when all
// parts agree. Markers are compared as whole lists, but the message gives only their counts.
std::string differencesFromTruth(const FrameRead& read, const sim::render::FrameTruth& truth) {
    std::ostringstream d;
    if (read.kind != truth.screenKind)
        d << " kind " << screenKindName(read.kind) << " != " << screenKindName(truth.screenKind) << ";";
    if (read.code != truth.code)
        d << " code " << read.code.text() << " != " << truth.code.text() << ";";
    auto cards = [&](const char* name, const std::vector<model::mainType>& got,
                     const std::vector<model::mainType>& want) {
        // The sizes are checked first because three-iterator std::equal reads as many elements of
        // want as got has.
        if (got.size() != want.size() || !std::equal(got.begin(), got.end(), want.begin(), sameCard))
            d << " " << name << " " << listText(got, cardText) << " != " << listText(want, cardText) << ";";
    };
    cards("lower", read.lowerCards, truth.lowerCards);
    cards("upper", read.upperCards, truth.upperCards);
    if (read.lanes != truth.lanes)
        d << " lanes " << listText(read.lanes, laneText) << " != " << listText(truth.lanes, laneText) << ";";
    if (read.candidatePoints != truth.candidatePoints)
        d << " markers " << read.candidatePoints.size() << " != " << truth.candidatePoints.size() << ";";
    return d.str();
}

SimulateReport runSimulation(const SimulateOptions& options, const ProgressFn& progress) {
    // The World lives on the heap and is freed when this run returns.
    auto world = std::make_unique<World>(options);
    return world->run(progress);
}

std::string reportText(const SimulateReport& r) {
    std::ostringstream s;
    char line[160];
    // Win rate as a percentage, or 0 when no game finished.
    const double rate = r.games ? 100.0 * r.wins / r.games : 0;
    std::snprintf(line, sizeof line, "games          %d of %d (practice game finished %d, won %d)\n", r.games,
                  r.gamesRequested, r.siteGames, r.siteWins);
    s << line;
    std::snprintf(line, sizeof line, "wins           %d (%.1f %%)\n", r.wins, rate);
    s << line;
    s << "moves          " << r.moves << " clicks into the game, " << r.clicksOutsideGame << " outside it\n";
    s << "reads          " << r.reads << " compared with the game's truth, " << r.readsDiffering
      << " differed\n";
    for (const auto& d : r.firstDifferences) s << "  " << d << "\n";
    s << "faults         " << r.faultsInjected << " injected, auto-play pressed again " << r.recoveries
      << " times\n";
    std::snprintf(line, sizeof line, "screen read    median %.0f us, 99th percentile %.0f us\n",
                  r.readMedianUs, r.readP99Us);
    s << line;
    std::snprintf(line, sizeof line,
                  "time           %.1f s real (%.2f s a game, %.0f games a minute), %.0f s virtual\n",
                  r.realSeconds, r.realSecondsPerGame, r.gamesPerRealMinute, r.virtualSeconds);
    s << line;
    s << "peak memory    " << r.peakMemoryKb / 1024 << " MB\n";
    s << "decided by:\n";
    // Copied into a vector to sort by count, highest first. stable_sort keeps equal counts in the
    // order r.decisions yields them.
    std::vector<std::pair<std::string, int>> d(r.decisions.begin(), r.decisions.end());
    std::stable_sort(d.begin(), d.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [what, n] : d) {
        std::snprintf(line, sizeof line, "  %6d  %s\n", n, what.c_str());
        s << line;
    }
    if (r.stalled)
        s << "STALLED: " << r.stallReason << "\n";
    s << (r.ok() ? "result         ok\n" : "result         FAILED\n");
    return s.str();
}

std::string reportJson(const SimulateReport& r) {
    std::ostringstream s;
    // win_rate here is a fraction from 0 to 1, unlike the percentage shown by reportText.
    s << "{\"games_requested\":" << r.gamesRequested << ",\"games\":" << r.games << ",\"wins\":" << r.wins
      << ",\"win_rate\":" << (r.games ? static_cast<double>(r.wins) / r.games : 0.0)
      << ",\"practice_games\":" << r.siteGames << ",\"practice_wins\":" << r.siteWins
      << ",\"moves\":" << r.moves << ",\"clicks_outside_game\":" << r.clicksOutsideGame
      << ",\"reads\":" << r.reads << ",\"reads_differing\":" << r.readsDiffering
      << ",\"first_differences\":[";
    for (std::size_t i = 0; i < r.firstDifferences.size(); ++i)
        s << (i ? "," : "") << jsonString(r.firstDifferences[i]);
    s << "],\"faults\":" << r.faultsInjected << ",\"recoveries\":" << r.recoveries << ",\"decisions\":{";
    bool first = true;
    for (const auto& [what, n] : r.decisions) {
        s << (first ? "" : ",") << jsonString(what) << ":" << n;
        first = false;
    }
    s << "},\"read_median_us\":" << r.readMedianUs << ",\"read_p99_us\":" << r.readP99Us
      << ",\"real_seconds\":" << r.realSeconds << ",\"virtual_seconds\":" << r.virtualSeconds
      << ",\"real_seconds_per_game\":" << r.realSecondsPerGame
      << ",\"games_per_real_minute\":" << r.gamesPerRealMinute << ",\"peak_memory_kb\":" << r.peakMemoryKb
      << ",\"stalled\":" << (r.stalled ? "true" : "false")
      << ",\"stall_reason\":" << jsonString(r.stallReason) << ",\"ok\":" << (r.ok() ? "true" : "false")
      << "}";
    return s.str();
}

}  // namespace corvane::cli
