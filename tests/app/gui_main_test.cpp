// The program's entry with the command line's automation: --autoplay presses AutoPlay once the
// game is located, --quit-after-games N closes the program after N counted games.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>

#include "app/base_template_dlg.h"
#include "app/gui_main.h"
#include "app/practice_backend.h"
#include "controller/fakes.h"
#include "gui_fixture.h"
#include "input/fake_devices.h"
#include "sim/render/practice_page.h"

namespace corvane::app {
namespace {

// The program's core in doubles; it outlives the program run, so the test can look at it.
// The program runs in the virtual time of `clock`, which a test::VirtualTime drives.
struct Doubles {
    sim::VirtualEventLoop clock;
    model::RunState run;
    model::BoardState board;
    corvane::testing::ScriptedReader reader{clock};
    corvane::testing::FakeChooser chooser{run, clock};
    corvane::testing::FakeScreen screen;
    corvane::testing::FakeInput input{screen};
    corvane::testing::FakeWindows windows;
};

// The program's options with its settings in a fresh folder, at a fixed dots per inch.
GuiOptions optionsIn(const QTemporaryDir& dir, bool autoPlay, int quitAfterGames = 0) {
    GuiOptions options;
    options.autoPlay = autoPlay;
    options.quitAfterGames = quitAfterGames;
    options.settingsFile = std::filesystem::path(dir.path().toStdString()) / "Tavrin.ini";
    options.dpi = platform::Size{96, 96};
    return options;
}

class FakeBackend final : public GuiBackend {
  public:
    explicit FakeBackend(Doubles& d, QWidget* companion = nullptr) : d_(d), companion_(companion) {}
    GuiCore core() override {
        return {d_.clock, d_.input, d_.windows, d_.run, d_.board, d_.reader, d_.chooser, {}, {}};
    }
    QWidget* companionWindow() override { return companion_; }

  private:
    Doubles& d_;
    QWidget* companion_;
};

GuiBackendFactory backendOf(Doubles& d, QWidget* companion = nullptr) {
    return [&d, companion](GuiServices&) { return std::make_unique<FakeBackend>(d, companion); };
}

TEST(GuiMainTest, AutoPlayUntilTheCountedGamesThenQuit) {
    test::application();
    QTemporaryDir dir;
    const GuiOptions options = optionsIn(dir, true, 1);

    Doubles d;
    d.reader.areaKnown = d.reader.windowKnown = false;  // found by the first main tick
    // Monitoring ticks while the program waits for the browser to be prepared (AutoPlay is
    // pressed once the window has kept its size for a while), then the game and its panel.
    d.reader.script.assign(6, corvane::testing::runningCode());
    d.reader.script.push_back(corvane::testing::runningCode());
    d.reader.script.push_back(corvane::testing::panelCode());
    d.chooser.answer = {3};
    bool made = false;
    test::SafetyNet net;  // the program should have ended long before
    test::VirtualTime time(d.clock);
    const GuiResult result = runGui(options, [&](GuiServices&) {
        made = true;
        return std::make_unique<FakeBackend>(d);
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.gamesPlayed, 1);
    EXPECT_FALSE(net.fired());
    EXPECT_TRUE(made);
    EXPECT_FALSE(d.run.autoPlayOn);      // auto-play ended with the program
    EXPECT_EQ(d.reader.locateCalls, 2);  // the main tick found it; switching auto-play on looked again
    EXPECT_FALSE(d.reader.played.empty());
}

// The zoom reset and the page sizing happen only while auto-play is off: AutoPlay waits until
// the browser has been prepared for a while, however long the window has kept its rectangle.
TEST(GuiMainTest, AutoPlayWaitsForThePreparedBrowser) {
    test::application();
    QTemporaryDir dir;
    const GuiOptions options = optionsIn(dir, true);

    Doubles d;
    d.reader.settling = true;
    d.reader.script.assign(1, corvane::testing::runningCode());
    d.chooser.answer = {3};
    d.clock.schedule(2450, [&] { d.reader.settling = false; });
    std::optional<std::uint64_t> pressedAt;
    test::SafetyNet net;
    test::VirtualTime time(d.clock, [&] {
        if (d.run.autoPlayOn && !pressedAt) {
            pressedAt = d.clock.now();
            test::closeAllWindows();
        }
    });
    runGui(options, backendOf(d));
    EXPECT_FALSE(net.fired());
    // The automation checks every 100 ms from the start; the last check that saw the browser
    // unprepared was at 2400 ms, and the browser must then stay prepared for 1600 ms.
    EXPECT_EQ(pressedAt, 4000u);
}

TEST(GuiMainTest, ClosedBeforeTheCountedGamesFails) {
    test::application();
    QTemporaryDir dir;
    const GuiOptions options = optionsIn(dir, true, 2);

    Doubles d;
    d.reader.script = {corvane::testing::runningCode(), corvane::testing::panelCode()};
    d.chooser.answer = {3};
    // The user closes the program once the one game the script shows has been played.
    test::SafetyNet net;
    test::VirtualTime time(d.clock, [&] {
        if (d.reader.script.empty() && !d.reader.played.empty())
            test::closeAllWindows();
    });
    const GuiResult result = runGui(options, backendOf(d));
    EXPECT_FALSE(net.fired());
    EXPECT_EQ(result.gamesPlayed, 1);
    EXPECT_EQ(result.exitCode, 1);
}

// The main window must see the game in the companion window: they are placed side by side,
// the companion made smaller when the screen is too narrow for both.
TEST(GuiMainTest, TheCompanionWindowAndTheMainWindowDoNotOverlap) {
    test::application();
    QTemporaryDir dir;
    const GuiOptions options = optionsIn(dir, false);
    Doubles d;
    QWidget companion;
    companion.resize(1600, 1280);  // wider than the screen on its own
    QRect companionRect, mainRect, screenRect;
    // Measured as soon as both windows show.
    const auto mainDialog = [&]() -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &companion && top->isVisible() && top->inherits("QDialog"))
                return top;
        return nullptr;
    };
    test::SafetyNet net;
    test::VirtualTime time(d.clock, [&] {
        QWidget* main = mainDialog();
        if (main == nullptr || !companion.isVisible() || !mainRect.isEmpty())
            return;
        companionRect = companion.frameGeometry();
        mainRect = main->frameGeometry();
        screenRect = main->screen()->availableGeometry();
        test::closeAllWindows();
    });
    runGui(options, backendOf(d, &companion));
    EXPECT_FALSE(net.fired());
    ASSERT_FALSE(mainRect.isEmpty());
    EXPECT_FALSE(companionRect.intersects(mainRect)) << companionRect.right() << " " << mainRect.left();
    EXPECT_TRUE(screenRect.contains(companionRect));
    EXPECT_TRUE(screenRect.contains(mainRect));
    EXPECT_NEAR(companionRect.width() * 1280.0 / 1600.0, companionRect.height(), 1.0);  // proportions kept
}

CBaseTemplateDlg* mainDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CBaseTemplateDlg*>(top))
            return dialog;
    return nullptr;
}

void trigger(QMenu& menu, int command) {
    for (QAction* action : menu.actions())
        if (action->data().toInt() == command)
            action->trigger();
}

// Every way of closing ends the program while it plays, also from the tray while the window
// is hidden: runGui returns with status 0, auto-play is off, and nothing is played after.
TEST(GuiMainTest, EveryWayOfClosingEndsTheProgram) {
    struct Case {
        std::string how;
        bool hidden;
        std::function<void(CBaseTemplateDlg&)> close;
    };
    const std::vector<Case> cases = {
        {"close button", false, [](CBaseTemplateDlg& w) { w.close(); }},
        {"tray Exit", false, [](CBaseTemplateDlg& w) { trigger(w.trayMenu(), ID_APP_EXIT); }},
        {"tray Exit while hidden", true, [](CBaseTemplateDlg& w) { trigger(w.trayMenu(), ID_APP_EXIT); }},
        {"SIGTERM", false, [](CBaseTemplateDlg&) { std::raise(SIGTERM); }},
        {"SIGTERM while hidden", true, [](CBaseTemplateDlg&) { std::raise(SIGTERM); }},
        {"SIGINT", false, [](CBaseTemplateDlg&) { std::raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::application();
        QTemporaryDir dir;
        Doubles d;
        d.reader.script.assign(100000, corvane::testing::runningCode());
        d.chooser.answer = {3};
        std::optional<std::size_t> playedAtExit;
        bool trayShownAtExit = true;
        test::SafetyNet net(5000);
        test::VirtualTime time(d.clock, [&] {
            CBaseTemplateDlg* dialog = mainDialog();
            if (playedAtExit || dialog == nullptr || d.reader.played.size() < 3)
                return;
            if (c.hidden) {  // in the tray, as hideToTray leaves it where the desktop has one
                dialog->hide();
                dialog->trayIcon().show();
            }
            playedAtExit = d.reader.played.size();
            QObject::connect(dialog, &QDialog::finished, dialog,
                             [&, dialog] { trayShownAtExit = dialog->trayIcon().isVisible(); });
            c.close(*dialog);
        });
        const GuiResult result = runGui(optionsIn(dir, true), backendOf(d));
        ASSERT_TRUE(playedAtExit);
        EXPECT_FALSE(net.fired());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_FALSE(d.run.autoPlayOn);
        EXPECT_FALSE(trayShownAtExit);
        EXPECT_EQ(d.reader.played.size(), *playedAtExit) << "played after Exit";
    }
}

// The practice backend, counting its desktop's clicks up to the moment it goes.
class CountingBackend final : public GuiBackend {
  public:
    CountingBackend(std::unique_ptr<PracticeBackend> inner, std::size_t& finalClicks)
        : inner_(std::move(inner)), finalClicks_(finalClicks) {}
    ~CountingBackend() override { finalClicks_ = inner_->desktop().clicks().size(); }
    GuiCore core() override { return inner_->core(); }
    QWidget* companionWindow() override { return inner_->companionWindow(); }
    PracticeBackend& practice() { return *inner_; }

  private:
    std::unique_ptr<PracticeBackend> inner_;
    std::size_t& finalClicks_;
};

// The reported case on the real core: the practice game played in real time on the simulated
// desktop, the window hidden in the tray, Exit from the tray. The program ends, and no click
// reaches the game after Exit, not even the rest of an auto-play step pausing between clicks.
TEST(GuiMainTest, NoClickReachesTheGameAfterTrayExit) {
    test::application();
    QTemporaryDir dir;
    std::ofstream(dir.filePath(QStringLiteral("Tavrin.ini")).toStdString()) << "[SPEED]\nPlaySpeed:=1\n";
    GuiOptions options = optionsIn(dir, true);
    PracticeBackend* practice = nullptr;
    std::optional<std::size_t> clicksAtExit;
    test::SafetyNet net(60000);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CBaseTemplateDlg* dialog = mainDialog();
        if (clicksAtExit || practice == nullptr || dialog == nullptr ||
            practice->desktop().clicks().size() < 2)
            return;
        dialog->hide();
        clicksAtExit = practice->desktop().clicks().size();
        trigger(dialog->trayMenu(), ID_APP_EXIT);
    });
    watch.start(5);
    std::size_t finalClicks = 0;
    const GuiResult result = runGui(options, [&](GuiServices& services) {
        auto page =
            std::make_shared<sim::render::PracticePage>(services.resources, sim::game::GameConfig{}, 1);
        auto backend = std::make_unique<CountingBackend>(
            std::make_unique<PracticeBackend>(std::move(page), services), finalClicks);
        practice = &backend->practice();
        return backend;
    });
    watch.stop();
    ASSERT_TRUE(clicksAtExit);
    EXPECT_FALSE(net.fired());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(finalClicks, *clicksAtExit) << "clicks after Exit";
}

}  // namespace
}  // namespace corvane::app
