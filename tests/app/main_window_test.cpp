// The main window with the real controller: the buttons' commands, looks and enabled states,
// collapse and expand, the tray, the status lines, and the main tick's pause while the bug
// report is open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

#include "app/main_window.h"
#include "app/qt_event_loop.h"
#include "controller/fakes.h"
#include "controller/timers.h"
#include "gui_fixture.h"
#include "input/fake_devices.h"

namespace corvane::app {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { test::application(); }

    std::unique_ptr<MainWindow> make(platform::EventLoop& loop, std::function<std::string()> reason = {}) {
        MainDialogOptions options;
        options.dpi = platform::Size{96, 96};
        options.trayAvailable = true;
        MainWindowParts parts{run,     board,     loop,     input, windows,           reader,
                              chooser, resources, settings, shell, std::move(reason), {}};
        return std::make_unique<MainWindow>(parts, std::move(options));
    }

    sim::VirtualEventLoop vloop;
    model::RunState run;
    model::BoardState board;
    corvane::testing::ScriptedReader reader{vloop};
    corvane::testing::FakeChooser chooser{run, vloop};
    corvane::testing::FakeScreen screen;
    corvane::testing::FakeInput input{screen};
    corvane::testing::FakeWindows windows;
    imaging::ResourceStore resources;
    test::MemorySettings settings;
    test::RecordingShell shell;
};

TEST_F(MainWindowTest, ButtonsDriveTheControllerWithTheirLooksAndStates) {
    auto w = make(vloop);
    w->start();
    CBaseTemplateDlg& dlg = w->dialog();
    const QSize expandedSize = dlg.size();
    const auto buttons = [&] {
        return std::array<QRect, 4>{dlg.autoPlayButton().geometry(), dlg.showHintButton().geometry(),
                                    dlg.playHintButton().geometry(), dlg.collapseButton().geometry()};
    };
    const auto expandedButtons = buttons();

    dlg.collapseButton().click();
    EXPECT_EQ(dlg.size(), expandedSize - QSize(0, 232));
    EXPECT_EQ(dlg.collapseButton().text(), QStringLiteral("Expand"));
    EXPECT_FALSE(dlg.showHintButton().isEnabled());
    EXPECT_FALSE(dlg.hintPanel().isVisible());
    EXPECT_EQ(dlg.expanded(), 0);

    input.cursor = {500, 400};
    dlg.autoPlayButton().click();
    EXPECT_TRUE(run.autoPlayOn);
    EXPECT_EQ(input.cursor, (platform::Point{500, 375}));
    EXPECT_EQ(dlg.autoPlayButton().bitmapIds(), (std::array<int, 4>{153, 154, 155, 159}));
    EXPECT_FALSE(dlg.showHintButton().isEnabled());
    EXPECT_FALSE(dlg.playHintButton().isEnabled());
    EXPECT_TRUE(dlg.collapseButton().isEnabled());

    dlg.autoPlayButton().click();
    EXPECT_FALSE(run.autoPlayOn);
    EXPECT_EQ(dlg.autoPlayButton().bitmapIds(), (std::array<int, 4>{150, 151, 152, 164}));
    EXPECT_FALSE(dlg.showHintButton().isEnabled()) << "still collapsed";
    EXPECT_TRUE(dlg.playHintButton().isEnabled());

    dlg.collapseButton().click();
    EXPECT_EQ(buttons(), expandedButtons);
    EXPECT_EQ(dlg.size(), expandedSize);
    EXPECT_TRUE(dlg.showHintButton().isEnabled());
    EXPECT_TRUE(dlg.hintPanel().isVisible());
    EXPECT_EQ(dlg.collapseButton().text(), QStringLiteral("Collapse"));
    EXPECT_EQ(dlg.collapseButton().bitmapIds(), (std::array<int, 4>{138, 139, 140, 160}));
}

TEST_F(MainWindowTest, PlayHintPlaysOneMoveThroughAutoPlay) {
    auto w = make(vloop);
    w->start();
    chooser.answer = {3};
    input.cursor = {500, 400};
    w->dialog().playHintButton().click();
    EXPECT_TRUE(run.autoPlayOn);
    EXPECT_EQ(input.cursor, (platform::Point{500, 400})) << "Play Hint does not move the pointer";
    vloop.advance(600);
    EXPECT_EQ(reader.played, (std::vector<model::ActionList>{{3}}));
    EXPECT_FALSE(run.autoPlayOn);
    EXPECT_TRUE(w->dialog().showHintButton().isEnabled());
}

TEST_F(MainWindowTest, TheMainTickWritesTheStatusAndFeedsThePanel) {
    chooser.answer = {2};
    auto w = make(vloop);
    w->start();
    EXPECT_EQ(w->dialog().statusText(2), QStringLiteral("Games: 0"));
    vloop.advance(510);
    EXPECT_EQ(w->dialog().statusText(0), QStringLiteral("Monitoring game..."));
    EXPECT_EQ(w->display().screenCode(), corvane::testing::runningCode());
    EXPECT_EQ(w->display().marker(0), display::ZindleDisplay::preset(2));

    reader.areaKnown = reader.windowKnown = reader.locatable = false;
    vloop.advance(500);
    EXPECT_EQ(w->dialog().statusText(0), QStringLiteral("Game Not Found"));
}

TEST_F(MainWindowTest, MinimiseGoesToTheTrayAfter100MsOnlyWhenAsked) {
    for (const bool toTray : {true, false}) {
        settings.stored.MinimizeToTray = toTray;
        auto w = make(vloop);
        w->start();
        w->dialog().showMinimized();
        EXPECT_EQ(vloop.isTimerActive(controller::TIMER_TO_TRAY), toTray);
        vloop.advance(99);
        EXPECT_FALSE(w->dialog().inTray());
        vloop.advance(1);
        EXPECT_EQ(w->dialog().inTray(), toTray);
        EXPECT_EQ(w->dialog().isVisible(), !toTray);
        w->dialog().restoreFromTray();
        vloop.killTimer(controller::TIMER_TO_TRAY);
    }
}

TEST_F(MainWindowTest, HintPanelTooltipSaysWhyTheHintWasChosen) {
    auto w = make(vloop, [] { return std::string("rule 7: play the bonus card on the lowest lane"); });
    w->start();
    HintPanel& panel = w->dialog().hintPanel();
    QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), panel.mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(&panel, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("rule 7: play the bonus card on the lowest lane"));
    QToolTip::hideText();
}

TEST_F(MainWindowTest, TheMainTickRestsWhileTheBugReportIsOpen) {
    QtEventLoop loop;
    reader.windowKnown = reader.areaKnown = reader.locatable = false;
    auto w = make(loop);
    w->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.locateCalls >= 1; }, 5000));
    ASSERT_GE(reader.locateCalls, 1);
    EXPECT_EQ(w->dialog().statusText(0), QStringLiteral("Game Not Found"));

    int callsWhenOpened = -1;
    int callsBeforeClosing = -1;
    QObject scope;  // the test's timers end with it
    QTimer::singleShot(100, &scope, [&] { callsWhenOpened = reader.locateCalls; });
    QTimer::singleShot(1300, &scope, [&] {
        callsBeforeClosing = reader.locateCalls;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(support::kBugReportClass))
                top->close();
    });
    w->dialog().onCommand(ID_BUG_REPORT);  // modal until the timer above closes it
    EXPECT_GE(callsWhenOpened, 1);
    EXPECT_EQ(callsBeforeClosing, callsWhenOpened) << "the main tick located while the report was open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.locateCalls > callsBeforeClosing; }, 5000));
    EXPECT_GT(reader.locateCalls, callsBeforeClosing);
}

}  // namespace
}  // namespace corvane::app
