// The program's entry with the command line's automation: --autoplay presses AutoPlay once the
// game is located, --quit-after-games N closes the program after N counted games.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "app/gui_main.h"
#include "controller/fakes.h"
#include "gui_fixture.h"
#include "input/fake_devices.h"

namespace corvane::app {
namespace {

// The program's core in doubles; it outlives the program run, so the test can look at it.
struct Doubles {
    sim::VirtualEventLoop clock;  // time stamps of the doubles only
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
    FakeBackend(platform::EventLoop& loop, Doubles& d, QWidget* companion = nullptr)
        : loop_(loop), d_(d), companion_(companion) {}
    GuiCore core() override {
        return {loop_, d_.input, d_.windows, d_.run, d_.board, d_.reader, d_.chooser, {}, {}};
    }
    QWidget* companionWindow() override { return companion_; }

  private:
    platform::EventLoop& loop_;
    Doubles& d_;
    QWidget* companion_;
};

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
    const GuiResult result = runGui(options, [&](GuiServices& services) {
        made = true;
        return std::make_unique<FakeBackend>(services.loop, d);
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.gamesPlayed, 1);
    EXPECT_FALSE(net.fired());
    EXPECT_TRUE(made);
    EXPECT_TRUE(d.run.autoPlayOn);       // still playing when the count was reached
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
    QElapsedTimer clock;
    qint64 preparedAt = -1;
    qint64 pressedAt = -1;
    QObject scope;  // the test's timers end with it
    QTimer::singleShot(2500, &scope, [&] {
        d.reader.settling = false;
        preparedAt = clock.elapsed();
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (d.run.autoPlayOn && pressedAt < 0) {
            pressedAt = clock.elapsed();
            test::closeAllWindows();
        }
    });
    watch.start(10);
    test::SafetyNet net;
    clock.start();
    runGui(options, [&](GuiServices& services) { return std::make_unique<FakeBackend>(services.loop, d); });
    ASSERT_GE(preparedAt, 0);
    ASSERT_GE(pressedAt, 0);
    EXPECT_GE(pressedAt - preparedAt, 1400);  // the stable time, less a check interval or so
}

TEST(GuiMainTest, ClosedBeforeTheCountedGamesFails) {
    test::application();
    QTemporaryDir dir;
    const GuiOptions options = optionsIn(dir, true, 2);

    Doubles d;
    d.reader.script = {corvane::testing::runningCode(), corvane::testing::panelCode()};
    d.chooser.answer = {3};
    // The user closes the program once the one game the script shows has been played.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (d.reader.script.empty() && !d.reader.played.empty())
            test::closeAllWindows();
    });
    user.start(50);
    test::SafetyNet net;
    const GuiResult result = runGui(
        options, [&](GuiServices& services) { return std::make_unique<FakeBackend>(services.loop, d); });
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
    QObject scope;  // the test's timers end with it
    QTimer::singleShot(300, &scope, [&] {
        companionRect = companion.frameGeometry();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &companion && top->isVisible() && top->inherits("QDialog")) {
                mainRect = top->frameGeometry();
                screenRect = top->screen()->availableGeometry();
            }
        test::closeAllWindows();
    });
    runGui(options, [&](GuiServices& services) {
        return std::make_unique<FakeBackend>(services.loop, d, &companion);
    });
    ASSERT_FALSE(mainRect.isEmpty());
    EXPECT_FALSE(companionRect.intersects(mainRect)) << companionRect.right() << " " << mainRect.left();
    EXPECT_TRUE(screenRect.contains(companionRect));
    EXPECT_TRUE(screenRect.contains(mainRect));
    EXPECT_NEAR(companionRect.width() * 1280.0 / 1600.0, companionRect.height(), 1.0);  // proportions kept
}

}  // namespace
}  // namespace corvane::app
