// The practice desktop on the screen: virtual time in step with real time, the live picture
// and playing along with the mouse.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/practice_backend.h"
#include "app/practice_view.h"
#include "app/qt_event_loop.h"
#include "gui_fixture.h"
#include "sim_desktop/test_page.h"

namespace corvane::app {
namespace {

class PracticeTest : public ::testing::Test {
  protected:
    void SetUp() override { test::application(); }
    sim::SimDesktop desktop{sim::DesktopOptions{}};
};

// Real time comes from a clock the test moves, so every step is exact.
TEST_F(PracticeTest, VirtualTimeFollowsRealTimeAndNeverRacesAhead) {
    std::int64_t real = 5000;
    PracticeLoop loop(desktop.loop(), [&] { return real; });
    std::vector<std::uint64_t> fired;
    loop.setTimerHandler([&](int) { fired.push_back(desktop.loop().now()); });
    loop.setTimer(104, 100);
    const std::uint64_t start = desktop.loop().now();
    for (int frame = 0; frame < 30; ++frame) {
        real += PracticeLoop::kFrameMs;
        loop.catchUp();
    }
    EXPECT_EQ(desktop.loop().now() - start, 450u);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{start + 100, start + 200, start + 300, start + 400}));
    loop.catchUp();  // no real time passed: nothing moves
    EXPECT_EQ(desktop.loop().now() - start, 450u);

    // A stalled machine: one step of at most kMaxStepMs, then real time is followed from there.
    real += 1000;
    loop.catchUp();
    EXPECT_EQ(desktop.loop().now() - start, 450u + PracticeLoop::kMaxStepMs);
    real += 15;
    loop.catchUp();
    EXPECT_EQ(desktop.loop().now() - start, 715u);
}

// A sleep of the program lasts as long in real time, and the windows stay live meanwhile.
TEST_F(PracticeTest, ASleepTakesItsRealTimeWithTheWindowsLive) {
    std::int64_t real = 0;
    PracticeLoop loop(desktop.loop(), [&] { return real; });
    int turns = 0;
    QTimer qtTurn;  // each turn of Qt's loop moves the real clock on by 10 ms
    QObject::connect(&qtTurn, &QTimer::timeout, [&] {
        ++turns;
        real += 10;
    });
    qtTurn.start(0);
    const std::uint64_t start = desktop.loop().now();
    loop.sleep(120);
    EXPECT_EQ(desktop.loop().now() - start, 120u);
    // It returned only once 120 ms of real time had passed, Qt's loop turning meanwhile.
    EXPECT_GE(real, 120);
    EXPECT_EQ(real, 10 * turns);
}

TEST_F(PracticeTest, ShowsTheDesktopAndPlaysAlongWithTheMouse) {
    sim::WindowOptions w;
    w.className = "Notepad";
    w.title = "notes";
    w.rect = {200, 100, 600, 400};
    w.colour = 0x0000FF;  // red
    desktop.addWindow(w);

    PracticeView view(desktop);
    view.resize(640, 512);  // half the 1280 x 1024 desktop
    view.show();
    view.refresh();
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(200, 120)), QColor(255, 0, 0));  // desktop (400, 240)
    EXPECT_EQ(view.toDesktop(QPoint(200, 120)), (platform::Point{400, 240}));

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_TRUE(desktop.isButtonDown(platform::Button::Left));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    ASSERT_EQ(desktop.clicks().size(), 1u);
    EXPECT_EQ(desktop.clicks()[0].screen, (platform::Point{300, 200}));
    EXPECT_TRUE(desktop.clicks()[0].released);
    EXPECT_FALSE(desktop.isButtonDown(platform::Button::Left));
}

TEST_F(PracticeTest, TheMainWindowWatchesThePracticeDesktopInRealTime) {
    QtEventLoop qtLoop;
    test::RecordingShell shell;
    imaging::ResourceStore resources;
    test::MemorySettings settings;
    GuiServices services{qtLoop, shell, resources};
    PracticeBackend backend(std::make_shared<sim::testing::TestPage>(), services);
    GuiCore core = backend.core();
    MainDialogOptions options;
    options.dpi = platform::Size{96, 96};
    MainWindow window({core.run, core.board, core.loop, core.input, core.windows, core.reader, core.chooser,
                       resources, settings, shell, core.hintReason, core.gameWindow},
                      std::move(options));
    backend.companionWindow()->show();
    window.start();
    const std::uint64_t start = backend.desktop().loop().now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.dialog().statusText(0).isEmpty(); }, 5000));
    // The main tick ran on the desktop's paced time (500 ms after the start) and looked for
    // the game, which a page of test patterns does not show.
    EXPECT_GE(backend.desktop().loop().now() - start, 500u);
    const QString status = window.dialog().statusText(0);
    EXPECT_TRUE(status == QStringLiteral("Game Not Found") ||
                status.endsWith(QStringLiteral("earching for game area")))
        << status.toStdString();
    EXPECT_FALSE(backend.view().lastFrame().isNull());
}

}  // namespace
}  // namespace corvane::app
