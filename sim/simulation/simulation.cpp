#include "sim/simulation/simulation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

#include "controller/controller.h"
#include "controller/view.h"
#include "engine/decision.h"
#include "imaging/png.h"
#include "imaging/resources.h"
#include "input/mouse.h"
#include "log/log.h"
#include "model/board_text.h"
#include "platform/system.h"
#include "program/program.h"
#include "reading/resource_pack.h"
#include "sim/desktop/faults.h"
#include "sim/desktop/sim_desktop.h"
#include "sim/render/frame_label.h"
#include "sim/render/practice_page.h"
#include "sim/render/truth.h"
#include "version/version.h"

namespace corvane::sim {

namespace {

using Clock = std::chrono::steady_clock;
using model::cardText;
using model::laneText;
using model::listText;
using model::ScreenKind;
using model::screenKindName;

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

std::string compareWithTruth(const model::ScreenCode& code, const model::BoardState& board,
                             const render::FrameTruth& truth) {
    return render::differencesFromTruth(
        {board.screenKind, code, board.lowerCards, board.upperCards, board.lanes, board.candidatePoints},
        truth);
}

// Read times in a fixed number of buckets, each 0.05 % wider than the one before, so a long
// run keeps no per-read record; a percentile comes back within 0.025 % of the exact one.
class TimeHistogram {
  public:
    void add(double us) {
        ++counts_[bucketOf(us)];
        ++total_;
    }
    // The value of rank round(p * (n - 1)) among the sorted times (the middle of its bucket).
    double percentile(double p) const {
        if (total_ == 0)
            return 0;
        const auto rank = static_cast<std::uint64_t>(p * static_cast<double>(total_ - 1) + 0.5);
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            seen += counts_[i];
            if (seen > rank)
                return i == 0 ? kLowestUs
                              : nanoseconds(kLowestUs * std::exp((static_cast<double>(i) - 0.5) * kStep));
        }
        return kLowestUs * std::exp(static_cast<double>(kBuckets) * kStep);
    }

  private:
    static double nanoseconds(double us) { return std::round(us * 1000.0) / 1000.0; }
    static constexpr double kLowestUs = 0.1;
    static constexpr double kStep = 0.0005;          // natural log of a bucket's width ratio
    static constexpr std::size_t kBuckets = 46'000;  // up to about 1000 s
    static std::size_t bucketOf(double us) {
        if (!(us > kLowestUs))
            return 0;
        const double i = std::ceil(std::log(us / kLowestUs) / kStep);
        return i >= static_cast<double>(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(i);
    }
    std::vector<std::uint32_t> counts_ = std::vector<std::uint32_t>(kBuckets, 0);
    std::uint64_t total_ = 0;
};

long peakMemoryKb() {
    return static_cast<long>(platform::peakResidentKb());
}

// The whole program on one simulated desktop.
class World {
  public:
    explicit World(const SimulateOptions& o)
        : options_(o),
          desktop_(desktopOptions(o)),
          program_(desktop_.platform(), withFolder(resources_, o.resourcesFolder)),
          checker_(*this),
          controller_(program_.connect(view_, {.reader = &checker_})),
          run_(program_.run()),
          board_(program_.board()),
          screen_(program_.core()->screen()),
          engine_(program_.core()->engine()) {
        run_.settings.PlaySpeed = o.speed;
        run_.settings.AlwaysPlayAgain = o.alwaysPlayAgain;
        run_.settings.PlayTime = o.playTime;
        sim::game::GameConfig config;
        if (o.theme != ThemeChoice::Mixed)
            config.theme = o.theme == ThemeChoice::A   ? sim::game::Theme::A
                           : o.theme == ThemeChoice::B ? sim::game::Theme::B
                           : o.theme == ThemeChoice::C ? sim::game::Theme::C
                                                       : sim::game::Theme::D;
        page_ = std::make_shared<sim::render::PracticePage>(
            o.resourcesFolder.empty() ? resources_ : siteResources_, config, o.seed, desktop_.loop().now());
        faults_.emplace(desktop_, desktop_.addBrowser(page_, {{16, 16}, o.pageSize, o.zoom, false, true}));
        const Rect b = desktop_.windowRect(browser());
        dialog_ = desktop_.addWindow({"#32770",
                                      version::kMainCaption,
                                      {b.right + 8, b.top, b.right + 8 + 233, b.top + 387},
                                      0x443628,
                                      true,
                                      false});
        desktop_.setForegroundWindow(browser());
    }

    ~World() { program_.disconnect(); }

    SimulateReport run(const ProgressFn& progress);

  private:
    static imaging::ResourceStore& withFolder(imaging::ResourceStore& store,
                                              const std::filesystem::path& folder) {
        // A pack with faults leaves the built-in one in use (the command has said so).
        if (!folder.empty())
            reading::loadPack(store, folder);
        return store;
    }
    // Whether the practice game shows the screen a fault step waits for.
    bool siteShows(const std::string& screen) const {
        using sim::game::Screen;
        static const std::map<std::string, Screen> screens = {{"board", Screen::Board},
                                                              {"tally", Screen::Tally},
                                                              {"prize", Screen::Prize},
                                                              {"results", Screen::Results},
                                                              {"break", Screen::Break}};
        const auto it = screens.find(screen);
        return it != screens.end() && page_->site().screen() == it->second;
    }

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
        Notices notices() const override { return w_.screen_.notices(); }
        model::ScreenCode readScreen() override {
            // The read time is the program's: the practice page is drawn first, as a browser
            // has drawn it before anyone captures the screen (theme C's drawing alone costs
            // more than a read).
            w_.desktop_.drawPending();
            const auto t0 = Clock::now();
            model::ScreenCode code = w_.screen_.readScreen();
            w_.readTimesUs_.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            w_.checkRead(code);
            w_.noteRecognised(code);
            w_.lastCode_ = code;
            return code;
        }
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
    void noteRecognised(const model::ScreenCode& code);
    std::string unrecognisedTooLong();
    void countClicks();
    void helpPastBreakPage();
    void writeFrame(const model::ScreenCode& code, const sim::render::FrameTruth& truth,
                    const std::string& diff);
    Point pageOrigin() const {
        const Rect b = desktop_.windowRect(browser());
        const Rect v = desktop_.pageViewRect(browser());
        return {v.left - b.left, v.top - b.top};
    }
    // The game's browser window (another one after a fault closed and opened it again).
    platform::WindowId browser() const { return faults_->browser(); }

    SimulateOptions options_;
    sim::SimDesktop desktop_;
    imaging::ResourceStore resources_;      // the program's
    imaging::ResourceStore siteResources_;  // the practice game's, when the program's are replaced
    program::Program program_;
    HeadlessView view_;
    CheckingReader checker_;
    controller::Controller& controller_;
    model::RunState& run_;
    model::BoardState& board_;
    reading::GameScreen& screen_;
    engine::Engine& engine_;
    std::shared_ptr<sim::render::PracticePage> page_;
    // The faults on the game's browser window; a fault changes what the window shows, so
    // while one is on (and for a moment after) there is no truth to compare with.
    std::optional<FaultInjector> faults_;
    platform::WindowId dialog_ = 0;

    SimulateReport report_;
    TimeHistogram readTimesUs_;
    model::ScreenCode lastCode_;
    int frameNumber_ = 0;
    static constexpr std::uint64_t kUserHelpsAfterMs = 20'000;
    std::uint64_t lostAtBreakSince_ = 0;  // virtual time the program was first seen lost there
    int screensLocated_ = 0;              // reads that found a game screen's anchor
    // The last read that recognised a screen (see noteRecognised): its kind and virtual time.
    ScreenKind lastRecognised_ = ScreenKind::None;
    std::uint64_t lastRecognisedAt_ = 0;
};

// A read recognises the screen when it finds a game screen's anchor, or a control of the
// site's break page (placed from where the header was last seen). Faults that hide or move
// the window count as recognised too: the program is not lost then, only waiting.
void World::noteRecognised(const model::ScreenCode& code) {
    const ScreenKind kind = board_.screenKind;
    const bool breakControl = kind == ScreenKind::Interstitial && code.size() > model::kPosReturnToGame &&
                              (code.has(model::kPosContinue) || code.has(model::kPosReturnToGame));
    if (kind == ScreenKind::Menu || kind == ScreenKind::Start || kind == ScreenKind::Board || breakControl) {
        lastRecognised_ = kind;
        lastRecognisedAt_ = desktop_.loop().now();
    } else if (faults_->active()) {
        lastRecognisedAt_ = desktop_.loop().now();
    }
}

// Empty while the program recognised a screen recently; otherwise why the run stops: what
// was recognised last, what the game shows now, and where to look.
std::string World::unrecognisedTooLong() {
    const std::uint64_t now = desktop_.loop().now();
    if (lastRecognised_ == ScreenKind::None || now - lastRecognisedAt_ < options_.unrecognisedLimitMs)
        return {};
    static const std::map<sim::game::Screen, const char*> shown = {
        {sim::game::Screen::Loading, "its loading page"}, {sim::game::Screen::Start, "its start screen"},
        {sim::game::Screen::Board, "the board"},          {sim::game::Screen::Tally, "the score tally"},
        {sim::game::Screen::Prize, "the prize pick"},     {sim::game::Screen::Results, "the results"},
        {sim::game::Screen::Break, "the break page"},     {sim::game::Screen::MainMenu, "the main menu"}};
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "nothing recognised for " << (now - lastRecognisedAt_) / 1000
      << " s of virtual time: the screen was last recognised as " << screenKindName(lastRecognised_) << " at "
      << static_cast<double>(lastRecognisedAt_) / 1000.0
      << " s, and no template of the resource pack has matched "
      << "a screen's anchor or control since (status: \"" << view_.lines[0] << "\"; the game shows "
      << shown.at(page_->site().screen())
      << "); a template may be missing from the pack: run `corvane pack check PACK SCREENSHOT` on a "
      << "screenshot of that screen";
    return s.str();
}

// The break page hides the site's header, so a program that lost the game window while it
// showed (minimised, closed) cannot find the game there again; it waits for the next screen.
// A user would press the page's button after a while, and so does this one.
void World::helpPastBreakPage() {
    auto& loop = desktop_.loop();
    if (page_->site().screen() != sim::game::Screen::Break || screen_.isGameAreaKnown() ||
        faults_->active()) {
        lostAtBreakSince_ = 0;
        return;
    }
    if (lostAtBreakSince_ == 0)
        lostAtBreakSince_ = loop.now();
    else if (loop.now() - lostAtBreakSince_ >= kUserHelpsAfterMs && page_->site().pressBreakButton()) {
        ++report_.userPresses;
        lostAtBreakSince_ = 0;
    }
}

void World::checkRead(const model::ScreenCode& code) {
    // Only reads of a located game at 100 % zoom with the user's hands off the mouse have a
    // truth to compare with. A pass without the full search (a re-check around the last
    // anchor, or phases 2 to 6) that finds no anchor falls back to the site's screens by
    // design until the next full search; the truth describes the frame, not that delay.
    if (faults_->unsettled() || !screen_.isGameAreaKnown() || desktop_.zoom(browser()) != 100 ||
        input::primaryButtonDown(desktop_))
        return;
    const sim::render::FrameTruth truth = page_->truth(pageOrigin());
    const int phase = screen_.locator().searchPhase();
    const bool fallbackKind =
        board_.screenKind == ScreenKind::PageOnly || board_.screenKind == ScreenKind::Interstitial;
    if (phase != 1 && fallbackKind && truth.screenKind != board_.screenKind)
        return;
    if (!fallbackKind)
        ++screensLocated_;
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
    if (!options_.framesDir.empty())
        writeFrame(code, truth, diff);
}

void World::writeFrame(const model::ScreenCode& code, const sim::render::FrameTruth& truth,
                       const std::string& diff) {
    std::error_code ec;
    std::filesystem::create_directories(options_.framesDir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d", ++frameNumber_);
    const auto base = options_.framesDir / name;
    imaging::writePngFile(base.string() + ".png", program_.core()->capture().windowCapture);
    std::ofstream out(base.string() + ".json");
    out << sim::render::frameLabelJson(desktop_.loop().now(), code, board_, truth, diff) << "\n";
}

// Counts the presses made since the last call and lets the desktop forget them. A window
// joins the game's windows when it opens, before any press can reach it.
void World::countClicks() {
    for (const auto& c : desktop_.devices().takeClicks()) {
        if (c.button != platform::Button::Left && c.button != platform::Button::Right)
            continue;
        if (options_.trace)
            log::line(log::Category::Trace, std::fixed, std::setprecision(3), std::setw(8),
                      static_cast<double>(c.atMs) / 1000.0, " s  click at page (", c.viewPoint.x, ", ",
                      c.viewPoint.y, ")");
        const auto& gameWindows = faults_->gameWindows();
        if (std::find(gameWindows.begin(), gameWindows.end(), c.topLevel) != gameWindows.end())
            ++report_.moves;
        else
            ++report_.clicksOutsideGame;
    }
}

SimulateReport World::run(const ProgressFn& progress) {
    const auto realStart = Clock::now();
    auto& loop = desktop_.loop();
    report_.gamesRequested = options_.games;
    controller_.start();
    if (options_.faultPlan.empty())
        faults_->schedule(options_.faults, options_.seed);
    else
        faults_->schedule(options_.faultPlan, options_.seed, options_.repeatFaults,
                          [this](const std::string& screen) { return siteShows(screen); });
    const int memoryCheckGame = std::min(options_.games, SimulateReport::kMemoryCheckGame);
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
        if (!run_.autoPlayOn && !faults_->active() && screen_.isGameAreaKnown()) {
            controller_.toggleAutoPlay();
            if (run_.autoPlayOn && pressedOnce)
                ++report_.recoveries;
            pressedOnce = pressedOnce || run_.autoPlayOn;
        }
        const std::uint64_t sliceStart = loop.now();
        loop.runUntil(
            [&] {
                return loop.now() > sliceStart &&
                       (controller_.state().gamesPlayed > lastGames ||
                        (!run_.autoPlayOn && !faults_->active() && screen_.isGameAreaKnown()));
            },
            1000);
        if (options_.trace && log::enabled(log::Category::Trace)) {
            char line[200];
            std::snprintf(
                line, sizeof line, "%8.1f s  %-26s kind %-12s auto %d ready %d games %d  site screen %d",
                static_cast<double>(loop.now()) / 1000.0, view_.lines[0].c_str(),
                screenKindName(board_.screenKind).c_str(), run_.autoPlayOn, controller_.state().readyForMove,
                controller_.state().gamesPlayed, static_cast<int>(page_->site().screen()));
            log::write(log::Category::Trace, line);
        }
        helpPastBreakPage();
        countClicks();
        const int games = controller_.state().gamesPlayed;
        if (games != lastGames) {
            lastGames = games;
            lastGameAt = loop.now();
            if (games >= memoryCheckGame && report_.peakMemoryKbEarly == 0)
                report_.peakMemoryKbEarly = peakMemoryKb();
        }
        if (const std::string why = unrecognisedTooLong(); !why.empty()) {
            report_.stalled = true;
            report_.stallReason = why;
            break;
        }
        if (loop.now() - lastGameAt > options_.virtualBudgetPerGameMs) {
            report_.stalled = true;
            std::ostringstream s;
            s << "no game ended within " << options_.virtualBudgetPerGameMs / 1000
              << " s of virtual time (status: \"" << view_.lines[0] << "\")";
            report_.stallReason = s.str();
            if (screensLocated_ == 0)
                report_.stallReason =
                    "located nothing: no game screen's anchor template matched in any frame "
                    "(a style the resource pack was not made for?); " +
                    report_.stallReason;
            break;
        }
        if (progress && Clock::now() - lastProgress > std::chrono::milliseconds(200)) {
            lastProgress = Clock::now();
            report_.games = games;
            report_.wins = controller_.state().gamesWon;
            report_.faultsInjected = faults_->injected();
            report_.realSeconds = std::chrono::duration<double>(Clock::now() - realStart).count();
            report_.virtualSeconds = static_cast<double>(loop.now()) / 1000.0;
            progress(report_);
        }
    }

    report_.games = controller_.state().gamesPlayed;
    report_.wins = controller_.state().gamesWon;
    report_.faultsInjected = faults_->injected();
    report_.siteGames = page_->site().gamesPlayed();
    report_.siteWins = page_->site().gamesWon();
    countClicks();
    report_.readMedianUs = readTimesUs_.percentile(0.5);
    report_.readP99Us = readTimesUs_.percentile(0.99);
    report_.realSeconds = std::chrono::duration<double>(Clock::now() - realStart).count();
    report_.virtualSeconds = static_cast<double>(loop.now()) / 1000.0;
    report_.realSecondsPerGame = report_.games ? report_.realSeconds / report_.games : 0;
    report_.gamesPerRealMinute = report_.realSeconds > 0 ? report_.games * 60.0 / report_.realSeconds : 0;
    report_.peakMemoryKb = peakMemoryKb();
    if (report_.peakMemoryKbEarly == 0)
        report_.peakMemoryKbEarly = report_.peakMemoryKb;
    return report_;
}

}  // namespace

SimulateReport runSimulation(const SimulateOptions& options, const ProgressFn& progress) {
    auto world = std::make_unique<World>(options);
    return world->run(progress);
}

}  // namespace corvane::sim
