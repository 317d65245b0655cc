// The main window with the real controller: the buttons' commands, looks and enabled states,
// collapse and expand, the tray, the status lines, and the main tick's pause while the bug
// report is open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <memory>

#include "app/qt_image.h"
#include "controller/timers.h"
#include "main_window_fixture.h"

namespace corvane::app {
namespace {

using MainWindowTest = test::MainWindowFixture;

// The window is started on the virtual loop. Collapse shrinks it by 232 pixels and keeps Show Hint
// disabled even after auto play turns off. Turning auto play on moves the pointer from (500, 400)
// to (500, 375). Expanding restores the button rectangles and the window size.
TEST_F(MainWindowTest, ButtonsDriveTheControllerWithTheirLooksAndStates) {
    auto w = make(vloop);
    w->start();
    CBaseTemplateDlg& dlg = w->dialog();
    const QSize expandedSize = dlg.size();
    // Reads the four geometries at call time, in a fixed order, so layouts taken before and after
    // can be compared as arrays.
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

// Collapse and Expand as the controller drives them: the window's geometry, the skin's lower
// part, the status lines hanging from the new bottom, and back to the same layout.
TEST_F(MainWindowTest, CollapseShowsTheLowerSkinAndExpandRestoresTheLayout) {
    // Drives collapse through the controller rather than the button.
    auto w = make(vloop);
    w->start();
    CBaseTemplateDlg& dlg = w->dialog();
    const auto buttonRects = [&] {
        return std::array<QRect, 4>{dlg.autoPlayButton().geometry(), dlg.showHintButton().geometry(),
                                    dlg.playHintButton().geometry(), dlg.collapseButton().geometry()};
    };
    const auto firstButtons = buttonRects();
    const QSize firstWindow = dlg.size();

    w->controller().collapseExpand();
    // The client height is 328 - 232 = 96.
    EXPECT_EQ(dlg.clientSize(), (platform::Size{227, 96}));
    EXPECT_EQ(dlg.size(), firstWindow - QSize(0, 232));
    // The button is at y 237 - 232 = 5.
    EXPECT_EQ(dlg.showHintButton().geometry(), QRect(7, 5, 102, 30));
    EXPECT_EQ(dlg.collapseDelta(), 232);
    EXPECT_EQ(dlg.expanded(), 0);
    EXPECT_FALSE(dlg.hintPanel().isVisible());
    EXPECT_EQ(dlg.collapseButton().bitmapIds(), (std::array<int, 4>{141, 142, 143, 161}));
    EXPECT_EQ(dlg.collapseButton().text(), QStringLiteral("Expand"));
    // The top and bottom are 307 - 232 = 75 and 324 - 232 = 92.
    EXPECT_EQ(dlg.statusRect(0), (platform::Rect{9, 75, 152, 92}));

    // Collapsed, the client shows skin rows 232 to 327 (checked where no control covers it).
    const QImage client = test::grab(*dlg.client());
    const QImage skin = toQImage(*resources.bitmap(156));
    // Client pixel (x, y) must equal skin pixel (x, y + 232). The sample points avoid the
    // controls.
    for (const QPoint p : {QPoint(2, 2), QPoint(112, 40), QPoint(220, 90), QPoint(2, 70)})
        EXPECT_EQ(client.pixel(p), skin.pixel(p.x(), p.y() + 232)) << p.x() << "," << p.y();

    w->controller().collapseExpand();
    EXPECT_EQ(buttonRects(), firstButtons);
    EXPECT_EQ(dlg.size(), firstWindow);
    EXPECT_EQ(dlg.expanded(), 1);
    EXPECT_TRUE(dlg.hintPanel().isVisible());
    EXPECT_TRUE(dlg.showHintButton().isEnabled());
    EXPECT_EQ(dlg.statusRect(0), (platform::Rect{9, 307, 152, 324}));
    EXPECT_EQ(dlg.collapseButton().bitmapIds(), (std::array<int, 4>{138, 139, 140, 160}));
    EXPECT_EQ(dlg.collapseButton().text(), QStringLiteral("Collapse"));
}

// Play Hint turns auto play on without moving the pointer. After 600 ms of virtual time, exactly
// one move, the chooser's {3}, has been played. Auto play is then off again and Show Hint is
// enabled.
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

// The timer is started only when the setting asks for it, and the window goes to the tray at
// exactly 100 ms. vloop is shared across both passes, so each pass restores the window and kills
// the timer before the next one starts.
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
    // The text returned by this function becomes the hint panel's tooltip.
    auto w = make(vloop, [] { return std::string("rule 7: play the bonus card on the lowest lane"); });
    w->start();
    HintPanel& panel = w->dialog().hintPanel();
    QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), panel.mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(&panel, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("rule 7: play the bonus card on the lowest lane"));
    // Hides the tooltip so it does not linger into later tests.
    QToolTip::hideText();
}

// The reader cannot find the game, so the first 500 ms make exactly one locate call.
TEST_F(MainWindowTest, TheMainTickRestsWhileTheBugReportIsOpen) {
    reader.windowKnown = reader.areaKnown = reader.locatable = false;
    auto w = make(vloop);
    w->start();
    vloop.advance(500);
    ASSERT_EQ(reader.locateCalls, 1);
    EXPECT_EQ(w->dialog().statusText(0), QStringLiteral("Game Not Found"));

    // While the report is open, two seconds of virtual time pass: four main ticks.
    const auto reportWindow = []() -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(support::kBugReportClass))
                return top;
        return nullptr;
    };
    int callsWhenOpened = -1;
    int callsBeforeClosing = -1;
    std::uint64_t openedAt = 0;
    test::SafetyNet net;
    // Runs while the modal report blocks onCommand. On its first sight of the report, the callback
    // records the locate count and the time. Once 2000 ms have passed, it records the count again
    // and closes the report.
    test::VirtualTime time(vloop, [&] {
        QWidget* report = reportWindow();
        if (report == nullptr)
            return;
        if (callsWhenOpened < 0) {
            callsWhenOpened = reader.locateCalls;
            openedAt = vloop.now();
        } else if (vloop.now() - openedAt >= 2000) {
            callsBeforeClosing = reader.locateCalls;
            report->close();
        }
    });
    w->dialog().onCommand(ID_BUG_REPORT);  // modal until the report is closed above
    time.stop();
    EXPECT_FALSE(net.fired());
    EXPECT_GE(callsWhenOpened, 1);
    // Equal counts mean no main tick located while the report was open. Another 500 ms after
    // closing must make the count grow.
    EXPECT_EQ(callsBeforeClosing, callsWhenOpened) << "the main tick located while the report was open";
    vloop.advance(500);
    EXPECT_GT(reader.locateCalls, callsBeforeClosing);
}

}  // namespace
}  // namespace corvane::app
