// The main window: layout at 96 and higher resolutions, status lines, button looks and
// states, collapse geometry, the hint panel, menus, commands and the tray.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

#include "app/about_dlg.h"
#include "app/base_template_dlg.h"
#include "app/program_options.h"
#include "app/qt_image.h"
#include "display/zindle_display.h"
#include "gui_fixture.h"
#include "imaging/resources.h"
#include "model/board_state.h"

namespace corvane::app {
namespace {

using platform::Rect;

// Holds the fakes that every CBaseTemplateDlg in these tests is built on. Members are initialised
// in declaration order, so display must stay declared after run, board and resources, which its
// initialiser uses.
class MainDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { test::application(); }

    // Fills in 96 by 96 only when the caller left dpi empty, so the values from screenAt are kept.
    // The layout getter is a lambda that reads the fixture's layout member each time it is called,
    // so whatever a test assigns to layout is what the dialog sees.
    std::unique_ptr<CBaseTemplateDlg> make(MainDialogOptions options = {}) {
        if (!options.dpi)
            options.dpi = platform::Size{96, 96};
        MainDialogServices services{resources, run, display, shell, settings, [this] { return layout; }};
        return std::make_unique<CBaseTemplateDlg>(services, std::move(options));
    }

    imaging::ResourceStore resources;
    model::RunState run;
    model::BoardState board;
    // Built from run, board and resources, so the panel tests can change the board and run state
    // and then look at what the display draws.
    display::ZindleDisplay display{run, board, resources};
    test::RecordingShell shell;
    test::MemorySettings settings;
    // Read only through the getter lambda in make, never copied into the options.
    GameLayout layout;
};

// Uses the same dpi on both axes and passes tray through as given, including nullopt.
MainDialogOptions screenAt(int dpi, std::optional<bool> tray = std::nullopt) {
    MainDialogOptions options;
    options.dpi = platform::Size{dpi, dpi};
    options.trayAvailable = tray;
    return options;
}

// Position relative to the parent, so control rectangles compare in client pixels.
QRect geometryOf(const QWidget& w) {
    return w.geometry();
}

// At 96 dpi the dpi sum is 96 + 96 = 192, and the client is 227 x 328. The window adds only the
// menu bar's height to that client size.
TEST_F(MainDialogTest, TemplateLayoutAt96Dpi) {
    auto dlg = make();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Corvane 3.7 - Pogo version"));
    EXPECT_EQ(dlg->dpiSum(), 192);
    EXPECT_EQ(dlg->clientSize(), (platform::Size{227, 328}));
    EXPECT_EQ(dlg->size(), QSize(227, 328 + dlg->menuBar().sizeHint().height()));
    EXPECT_EQ(geometryOf(dlg->hintPanel()), QRect(8, 11, 212, 177));  // 5,7 141x109 dialog units
    EXPECT_EQ(geometryOf(dlg->showHintButton()), QRect(7, 237, 102, 30));
    EXPECT_EQ(geometryOf(dlg->playHintButton()), QRect(7, 266, 102, 30));
    EXPECT_EQ(geometryOf(dlg->autoPlayButton()), QRect(114, 236, 102, 30));
    EXPECT_EQ(geometryOf(dlg->collapseButton()), QRect(114, 266, 102, 30));
    // These two controls exist in the client by object name but must stay hidden.
    for (const char* hidden : {"1010", "1011"}) {
        auto* w = dlg->client()->findChild<QWidget*>(QString::fromLatin1(hidden));
        ASSERT_NE(w, nullptr) << hidden;
        EXPECT_TRUE(w->isHidden()) << hidden;
    }
    EXPECT_TRUE(dlg->showHintButton().isDefault());
}

// Each case uses its dpi on both axes, and the cases sit on each side of 120 and 144 so that every
// size step is checked at its boundary. An empty window size marks the 96 case, which must keep
// the default layout.
TEST_F(MainDialogTest, HighResolutionRuleBySumOfDpi) {
    struct Case {
        int dpi;
        QSize window;
    };
    const Case cases[] = {{96, {0, 0}},      {97, {233, 387}},  {120, {233, 387}},
                          {121, {233, 396}}, {144, {233, 396}}, {145, {233, 455}}};
    for (const Case& c : cases) {
        auto dlg = make(screenAt(c.dpi));
        // QSize(0, 0) is empty, so only the 96 case takes this branch.
        if (c.window.isEmpty()) {
            EXPECT_EQ(dlg->clientSize(), (platform::Size{227, 328})) << c.dpi;
            EXPECT_EQ(geometryOf(dlg->hintPanel()), QRect(8, 11, 212, 177)) << c.dpi;
        } else {
            EXPECT_EQ(dlg->frameGeometry().size(), c.window) << c.dpi;
            // Above 96 the hint panel grows to 220 x 180 at the same origin.
            EXPECT_EQ(geometryOf(dlg->hintPanel()), QRect(8, 11, 220, 180)) << c.dpi;
            // The buttons keep their client pixels; the status lines hang from the new bottom.
            EXPECT_EQ(geometryOf(dlg->showHintButton()), QRect(7, 237, 102, 30)) << c.dpi;
            const int h = dlg->clientSize().height;
            EXPECT_EQ(dlg->statusRect(0), (Rect{9, h - 21, dlg->clientSize().width - 75, h - 4})) << c.dpi;
        }
    }
}

TEST_F(MainDialogTest, StatusRectanglesHangFromTheClientBottom) {
    auto dlg = make();
    const Rect expected[] = {{9, 307, 152, 324},   {168, 309, 227, 324}, {9, 190, 111, 203},
                             {112, 190, 222, 203}, {9, 205, 222, 220},   {112, 203, 222, 218}};
    for (int line = 0; line < kStatusLineCount; ++line)
        EXPECT_EQ(dlg->statusRect(line), expected[line]) << "line " << line;
}

TEST_F(MainDialogTest, StatusTextOnlyForLinesZeroToFive) {
    auto dlg = make();
    EXPECT_EQ(dlg->statusText(2), QStringLiteral("Games: 0"));
    EXPECT_EQ(dlg->statusText(4), QStringLiteral("Wins: 0"));
    EXPECT_TRUE(dlg->SetStatusText(5, "five", true));
    EXPECT_FALSE(dlg->SetStatusText(6, "six", true));
    EXPECT_FALSE(dlg->setStatusText(-1, "minus one", true));
    for (int line = 0; line < kStatusLineCount; ++line)
        EXPECT_NE(dlg->statusText(line), QStringLiteral("six"));
    EXPECT_EQ(dlg->statusText(5), QStringLiteral("five"));
}

// Every pixel that a status text changes lies in its rectangle, in its colour.
void expectTextInside(CBaseTemplateDlg& dlg, int line, const std::string& text, bool white) {
    // Blanking the line first makes the before image hold the line without text, so comparing the
    // two grabs isolates the pixels this text changes.
    dlg.SetStatusText(line, "", true);
    const QImage before = test::grab(*dlg.client());
    dlg.SetStatusText(line, text, true);
    const QImage after = test::grab(*dlg.client());
    const Rect r = dlg.statusRect(line);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            ++changed;
            // Right and bottom are exclusive here. Because an ASSERT inside a void helper only
            // leaves the helper, the first stray pixel stops the scan.
            ASSERT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                << "line " << line << " drew at " << x << "," << y;
            // The colour is judged by grey level: white text must be brighter than what it
            // covered, and black text must be darker.
            const int grey = qGray(after.pixel(x, y));
            if (white)
                EXPECT_GT(grey, qGray(before.pixel(x, y))) << x << "," << y;
            else
                EXPECT_LT(grey, qGray(before.pixel(x, y))) << x << "," << y;
        }
    }
    // More than 20 changed pixels are required, so a line that draws nothing, or almost nothing,
    // fails.
    EXPECT_GT(changed, 20) << "line " << line << " drew nothing";
}

TEST_F(MainDialogTest, StatusLinesDrawInTheirRectanglesLineZeroWhiteOthersBlack) {
    auto dlg = make();
    expectTextInside(*dlg, 0, "Monitoring game... and a text too long for its line", true);
    expectTextInside(*dlg, 2, "Games: 12", false);
    expectTextInside(*dlg, 4, "Wins: 7", false);
    expectTextInside(*dlg, 1, "00:01:05", false);
}

// One dialog is reused, so each case must bring the buttons from the previous case's state. With
// auto play on, both hint buttons are off. With it off, Play Hint is on and Show Hint is on only
// when expanded. Auto play and collapse stay enabled in all four cases.
TEST_F(MainDialogTest, AutoPlayLookSetsPicturesAndEnabledStates) {
    auto dlg = make();
    struct Case {
        bool on, expanded;
        std::array<int, 4> autoPlayIds;
        bool showHint, playHint;
    };
    const Case cases[] = {{true, true, {153, 154, 155, 159}, false, false},
                          {false, true, {150, 151, 152, 164}, true, true},
                          {true, false, {153, 154, 155, 159}, false, false},
                          {false, false, {150, 151, 152, 164}, false, true}};
    for (const Case& c : cases) {
        dlg->setAutoPlayLook(c.on, c.expanded);
        EXPECT_EQ(dlg->autoPlayButton().bitmapIds(), c.autoPlayIds);
        EXPECT_EQ(dlg->showHintButton().isEnabled(), c.showHint) << c.on << c.expanded;
        EXPECT_EQ(dlg->playHintButton().isEnabled(), c.playHint) << c.on << c.expanded;
        EXPECT_TRUE(dlg->autoPlayButton().isEnabled());
        EXPECT_TRUE(dlg->collapseButton().isEnabled());
    }
}

TEST_F(MainDialogTest, ButtonsShowTheirFourPictures) {
    auto dlg = make();
    dlg->show();
    CBitmapBtn& showHint = dlg->showHintButton();
    // The default button starts hovered until the pointer has passed over it.
    EXPECT_EQ(showHint.currentPicture(), CBitmapBtn::Picture::Hover);
    // Only a Leave event ends the default button's initial hover picture.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&showHint, &leave);
    EXPECT_EQ(showHint.currentPicture(), CBitmapBtn::Picture::Normal);

    CBitmapBtn& autoPlay = dlg->autoPlayButton();
    EXPECT_EQ(autoPlay.cursor().shape(), Qt::PointingHandCursor);
    // The local, scene and global positions are all (5, 5).
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&autoPlay, &enter);
    EXPECT_EQ(autoPlay.currentPicture(), CBitmapBtn::Picture::Hover);
    // While held down, the button shows the pressed picture rather than the hover one.
    autoPlay.setDown(true);
    EXPECT_EQ(autoPlay.currentPicture(), CBitmapBtn::Picture::Pressed);
    autoPlay.setDown(false);
    QCoreApplication::sendEvent(&autoPlay, &leave);
    EXPECT_EQ(autoPlay.currentPicture(), CBitmapBtn::Picture::Normal);

    // A hovered button that is switched off shows its disabled picture, not the hover one.
    QCoreApplication::sendEvent(&showHint, &enter);
    showHint.setEnabled(false);
    EXPECT_EQ(showHint.currentPicture(), CBitmapBtn::Picture::Disabled);

    // The pixels are the pictures', 1:1.
    const struct {
        CBitmapBtn* button;
        int id;
    } shown[] = {{&autoPlay, 150}, {&showHint, 163}};
    for (const auto& s : shown) {
        const platform::Image shownPixels = fromQImage(test::grab(*s.button));
        const platform::Image& picture = *resources.bitmap(s.id);
        ASSERT_EQ(shownPixels.size(), picture.size());
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (shownPixels.pixel(x, y) != picture.pixel(x, y) && differing++ == 0)
                    ADD_FAILURE() << s.id << " differs at " << x << "," << y << ": " << std::hex
                                  << shownPixels.pixel(x, y) << " " << picture.pixel(x, y);
        EXPECT_EQ(differing, 0) << s.id;
    }
}

TEST_F(MainDialogTest, HintPanelShowsTheDisplay) {
    auto dlg = make();
    dlg->show();
    // The expected panel pixel below reads the value's low byte as red, so colourToPixel takes
    // this colour with blue in the high byte.
    board.boardImage = platform::Image(420, 320, platform::colourToPixel(0x00A05020));
    board.boardImageRect = {100, 50, 519, 369};
    // Relative to the board rectangle, the move is at (310 - 100, 210 - 50) = (210, 160), the
    // values that the marker comment below scales.
    run.bestMove.store({310, 210});
    display.setScreenCode(model::ScreenCode::blank());
    display.setActions({13});

    const QImage shown = test::grab(dlg->hintPanel());
    EXPECT_EQ(shown.size(), QSize(212, 177));
    // The grabbed pixels must equal lastFrame, so lastFrame records exactly what was painted.
    EXPECT_EQ(fromQImage(shown), dlg->hintPanel().lastFrame());
    // The board picture, stretched to at most 210 x 160 at (1, 6) ...
    EXPECT_EQ(qRgb(0x20, 0x50, 0xA0), shown.pixel(10, 20));
    EXPECT_EQ(qRgb(0x20, 0x50, 0xA0), shown.pixel(205, 160));
    // ... with the marker centred on the move: (210/420*210+1, 160/320*160+6) = (106, 86).
    const QImage marker = toQImage(*resources.bitmap(158));
    int markerPixels = 0;
    // The marker is 23 x 23. Pixels that are white in their colour bits, with alpha masked off,
    // count as see-through and are skipped. Every other pixel must appear 12 back from the
    // marker's centre.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            if ((marker.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++markerPixels;
                EXPECT_EQ(shown.pixel(106 - 12 + x, 86 - 12 + y), marker.pixel(x, y)) << x << "," << y;
            }
    EXPECT_GT(markerPixels, 20);
    // The skin's block at (8, 11) shows around the board picture.
    const QImage skin = toQImage(*resources.bitmap(156));
    // The panel's bottom-right pixel (211, 176) must match skin pixel (219, 187), which is the
    // panel offset (8, 11) added.
    EXPECT_EQ(shown.pixel(211, 176), skin.pixel(8 + 211, 11 + 176));
}

TEST_F(MainDialogTest, MenusHoldEveryCommand) {
    auto dlg = make();
    // Each action becomes its text and its integer data, and separators become ("-", 0), so order,
    // labels and command ids are compared in one go.
    const auto itemsOf = [](const QMenu& menu) {
        std::vector<std::pair<QString, int>> items;
        for (QAction* a : menu.actions())
            items.emplace_back(a->isSeparator() ? QStringLiteral("-") : a->text(),
                               a->isSeparator() ? 0 : a->data().toInt());
        return items;
    };
    const QList<QAction*> popups = dlg->menuBar().actions();
    ASSERT_EQ(popups.size(), 3);
    EXPECT_EQ(popups[0]->text(), QStringLiteral("Options"));
    EXPECT_EQ(popups[1]->text(), QStringLiteral("Rooms"));
    EXPECT_EQ(popups[2]->text(), QStringLiteral("Help"));
    using Items = std::vector<std::pair<QString, int>>;
    EXPECT_EQ(itemsOf(*popups[0]->menu()),
              (Items{{"Program options", 32771}, {"-", 0}, {"Request a feature", 32772}}));
    EXPECT_EQ(itemsOf(*popups[1]->menu()), (Items{{"Pogo", 32778}}));
    EXPECT_EQ(itemsOf(*popups[2]->menu()), (Items{{"About Corvane", 32774},
                                                  {"-", 0},
                                                  {"Website", 32775},
                                                  {"Instructions", 32781},
                                                  {"-", 0},
                                                  {"&Submit a bug report", 32777}}));
    EXPECT_EQ(itemsOf(dlg->trayMenu()),
              (Items{{"Restore", 32789}, {"-", 0}, {"Options", 32791}, {"-", 0}, {"Exit", 57665}}));
    EXPECT_EQ(dlg->trayIcon().toolTip(), QStringLiteral("Corvane"));
}

// Each handled command returns true and opens one page, in call order. 32773 returns false and
// opens nothing, which is why exactly four pages are recorded.
TEST_F(MainDialogTest, WebCommandsOpenTheirPages) {
    auto dlg = make();
    EXPECT_TRUE(dlg->onCommand(ID_POGO));
    EXPECT_TRUE(dlg->onCommand(ID_WEBSITE));
    EXPECT_TRUE(dlg->onCommand(ID_REQUEST_FEATURE));
    EXPECT_TRUE(dlg->onCommand(ID_INSTRUCTIONS));
    EXPECT_FALSE(dlg->onCommand(32773));
    ASSERT_EQ(shell.opened.size(), 4u);
    EXPECT_EQ(shell.opened[0], kGamePageUrl);
    // The program's own links open sections of the bundled help page (the game's page is the
    // game site's).
    EXPECT_EQ(test::helpSectionProblem(shell.opened[1], support::kHelpAboutSection), "");
    EXPECT_EQ(test::helpSectionProblem(shell.opened[2], support::kHelpFeedbackSection), "");
    // Instructions opens a local file URL. The test reads that file and checks it for the
    // instructions title.
    QFile help(QUrl(QString::fromStdString(shell.opened[3])).toLocalFile());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << shell.opened[3];
    EXPECT_TRUE(help.readAll().contains("Corvane 3.7 - Instructions"));
}

TEST_F(MainDialogTest, BugReportShowsTheLayoutWhileOpenThenASpace) {
    struct Case {
        int screenKind;
        QString during;
    };
    for (const Case& c : {Case{5, QStringLiteral("Screen: 5:312,208")}, Case{0, QString()}}) {
        // The third value comes back as the window handed to the report callback.
        layout = {c.screenKind, {312, 208}, 0x4a0001};
        CBaseTemplateDlg* self = nullptr;
        QString statusDuring;
        std::string topic;
        platform::WindowId window = 0;
        support::BugReportInfo info;
        MainDialogOptions options;
        // Captures by reference so the results can be checked after onCommand. self is set after
        // make, because the callback reads the dialog's status line only at the moment it is
        // called.
        options.bugReport = [&](const std::string& t, platform::WindowId w, const support::BugReportInfo& i) {
            statusDuring = self->statusText(3);
            topic = t;
            window = w;
            info = i;
        };
        auto dlg = make(std::move(options));
        self = dlg.get();
        EXPECT_TRUE(dlg->onCommand(ID_BUG_REPORT));
        EXPECT_EQ(statusDuring, c.during);
        EXPECT_EQ(topic, "hlpmenu");
        EXPECT_EQ(window, 0x4a0001u);
        EXPECT_NE(info.settings.find("PlaySpeed: 2"), std::string::npos);
        EXPECT_NE(info.screen.find("Anchor: 312,208"), std::string::npos);
        EXPECT_NE(info.version.find("Corvane 3.7"), std::string::npos);
        EXPECT_EQ(dlg->statusText(3), QStringLiteral(" "));
    }
}

// The modal run is replaced by a script that clicks always-on-top, which was stored true and so is
// cleared, sets the speed to 9 and accepts. Start-up loads the settings once. Confirming loads
// them again, sets forceSearch, and drops topmost to match the new value, while the window stays
// shown.
TEST_F(MainDialogTest, OptionsConfirmedReloadTheSettingsAndApplyTopmost) {
    settings.stored.AlwaysOnTop = true;
    MainDialogOptions options;
    int shown = 0;
    options.runModal = [&](QDialog& dialog) {
        ++shown;
        auto& opts = dynamic_cast<CProgramOptions&>(dialog);
        opts.checkBox(IDC_ALWAYS_ON_TOP)->click();
        opts.speedSlider()->setValue(9);
        opts.accept();
        return static_cast<int>(QDialog::Accepted);
    };
    auto dlg = make(std::move(options));
    EXPECT_TRUE(dlg->topmost());
    EXPECT_EQ(settings.loads, 1);
    dlg->show();
    EXPECT_TRUE(dlg->onCommand(ID_TRAY_OPTIONS));  // the tray's "Options" is the same dialog
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(settings.loads, 2);
    EXPECT_FALSE(run.settings.AlwaysOnTop);
    EXPECT_EQ(run.settings.PlaySpeed, 9);
    EXPECT_TRUE(run.forceSearch);
    EXPECT_FALSE(dlg->topmost());
    EXPECT_TRUE(dlg->isVisible());
}

// Even after restoring defaults and clicking a box, rejecting leaves run.settings as loaded.
// Nothing is saved or reloaded, and no search is forced.
TEST_F(MainDialogTest, CancelledOptionsChangeNothing) {
    MainDialogOptions options;
    options.runModal = [](QDialog& dialog) {
        auto& opts = dynamic_cast<CProgramOptions&>(dialog);
        opts.onDefault();
        opts.checkBox(IDC_ALWAYS_HINT)->click();
        opts.reject();
        return static_cast<int>(QDialog::Rejected);
    };
    settings.stored.PlaySpeed = 7;
    settings.stored.AlwaysHint = false;
    auto dlg = make(std::move(options));
    const model::SettingValues before = run.settings;
    dlg->onCommand(ID_PROGRAM_OPTIONS);
    EXPECT_EQ(run.settings, before);
    EXPECT_TRUE(settings.saves.empty());
    EXPECT_EQ(settings.loads, 1);
    EXPECT_FALSE(run.forceSearch);
}

TEST_F(MainDialogTest, StartUpAppliesTheLoadedSettings) {
    settings.stored.AlwaysOnTop = false;
    settings.stored.PlaySoundOnStart = true;
    settings.stored.SoundFile = "ding.wav";
    auto dlg = make();
    EXPECT_FALSE(dlg->topmost());
    // The stored file name is played from under /opt/corvane/.
    EXPECT_EQ(shell.played, (std::vector<std::string>{"/opt/corvane/ding.wav"}));

    settings.stored.SoundFile = "";
    auto quiet = make();
    EXPECT_EQ(shell.played.size(), 1u);  // an empty sound file plays nothing
}

// With a tray, hiding takes a minimised window off screen. Both the restore command and a
// double-click on the icon bring it back, not minimised, and the restore command also hides the
// icon. Without a tray, hideToTray leaves the window visible.
TEST_F(MainDialogTest, TrayHidesAndRestoresOnlyWhereThereIsATray) {
    auto dlg = make(screenAt(96, true));
    dlg->show();
    dlg->showMinimized();
    dlg->hideToTray();
    EXPECT_TRUE(dlg->inTray());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(dlg->onCommand(ID_TRAY_RESTORE));
    EXPECT_FALSE(dlg->inTray());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isMinimized());
    EXPECT_FALSE(dlg->trayIcon().isVisible());

    dlg->hideToTray();  // and back by a double-click on the icon
    emit dlg->trayIcon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(dlg->inTray());
    EXPECT_TRUE(dlg->isVisible());

    auto noTray = make(screenAt(96, false));
    noTray->show();
    noTray->showMinimized();
    noTray->hideToTray();
    EXPECT_FALSE(noTray->inTray());
    EXPECT_TRUE(noTray->isVisible()) << "a window without a tray to come back from must stay reachable";
}

// Exit works from the tray state too: the window closes and the tray icon is removed.
TEST_F(MainDialogTest, ExitClosesTheWindowAndRemovesTheTrayIcon) {
    auto dlg = make(screenAt(96, true));
    dlg->show();
    dlg->hideToTray();
    EXPECT_TRUE(dlg->onCommand(ID_APP_EXIT));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->inTray());
    EXPECT_FALSE(dlg->trayIcon().isVisible());
}

// The About box is 356 x 228. The hand cursor shows only over a link. Clicks on the two link
// rectangles open the two help sections in order, and a click at (5, 5) opens nothing.
TEST_F(MainDialogTest, AboutBoxLinksOpenTheirPagesUnderAHandCursor) {
    CAboutDlg about(resources, shell);
    about.show();
    EXPECT_EQ(about.size(), QSize(356, 228));  // 237 x 140 dialog units
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Corvane"));
    QTest::mouseMove(&about, CAboutDlg::websiteRect().center());
    EXPECT_EQ(about.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&about, QPoint(5, 5));
    EXPECT_NE(about.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, CAboutDlg::websiteRect().center());
    QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, CAboutDlg::contactRect().center());
    QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(test::helpSectionProblem(shell.opened[0], support::kHelpAboutSection), "");
    EXPECT_EQ(test::helpSectionProblem(shell.opened[1], support::kHelpFeedbackSection), "");
    // The link texts are painted in blue inside their areas.
    const QImage shown = test::grab(about);
    int blue = 0;
    const QRect area = CAboutDlg::websiteRect();
    // QRect's right() and bottom() are the last pixels inside, so the loops use <=. A blue pixel
    // needs a blue channel above 200 and a red channel below 120.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qBlue(shown.pixel(x, y)) > 200 && qRed(shown.pixel(x, y)) < 120)
                ++blue;
    EXPECT_GT(blue, 20);
}

}  // namespace
}  // namespace corvane::app
