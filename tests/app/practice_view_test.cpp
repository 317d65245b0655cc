// The practice desktop on the screen: virtual time in step with real time, the live picture
// and playing along with the mouse.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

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

TEST_F(PracticeTest, VirtualTimeKeepsPaceWithRealTime) {
    PracticeLoop loop(desktop.loop());
    std::vector<std::uint64_t> fired;
    loop.setTimerHandler([&](int) { fired.push_back(desktop.loop().now()); });
    loop.setTimer(104, 100);
    const std::uint64_t start = desktop.loop().now();
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(450);
    const auto passed = static_cast<std::int64_t>(desktop.loop().now() - start);
    // Never ahead of real time; behind by at most the frames a busy machine skipped.
    EXPECT_LE(passed, waited.elapsed() + 1);
    EXPECT_GE(passed, waited.elapsed() / 2);
    EXPECT_EQ(fired.size(), static_cast<std::size_t>(passed / 100));

    // A sleep of the program takes as long in real time, and the windows stay live meanwhile.
    QElapsedTimer real;
    real.start();
    bool painted = false;
    QObject scope;  // the timer ends with the test
    QTimer::singleShot(20, &scope, [&] { painted = true; });
    loop.sleep(120);
    EXPECT_GE(real.elapsed(), 119);  // whole milliseconds of two clocks
    EXPECT_TRUE(painted);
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
