// Writes pictures of the desktop program's windows as the user sees them, drawn offscreen:
//   QT_QPA_PLATFORM=offscreen build/tests/app/ui_screenshots OUTPUT_FOLDER
// main-expanded.png, main-autoplay.png, tray-menu.png, main-collapsed.png, main-144dpi.png,
// options.png and about.png. The hint panel shows a stand-in board picture (green felt, three lanes, the
// hand) with the marker on a move. Not a test: a tool to look at the artwork and layout.

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

#include "app/about_dlg.h"
#include "app/base_template_dlg.h"
#include "app/program_options.h"
#include "app/qt_image.h"
#include "controller/controller.h"
#include "controller/fakes.h"
#include "gui_fixture.h"
#include "input/fake_devices.h"
#include "model/board_state.h"

using namespace corvane;

namespace {

// Renders the widget into an image of its own size filled white first, so anything the widget
// leaves unpainted comes out white. A failed write is only printed; the run goes on.
void save(QWidget& w, const QDir& folder, const char* name) {
    QImage picture(w.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    w.render(&painter);
    // The painter has to end before the image is saved.
    painter.end();
    const QString path = folder.filePath(QString::fromLatin1(name));
    std::printf("%s %s\n", picture.save(path) ? "wrote" : "could not write", path.toLocal8Bit().constData());
}

// The 848 x 600 picture holds three dark panels whose left edges sit at x = 90, 330 and 570 (90 +
// 240i), each with a light card inside, and three cards along the bottom at x = 200, 350 and 500
// (200 + 150i).
platform::Image standInBoard() {
    QImage b(848, 600, QImage::Format_RGB32);
    b.fill(QColor(30, 110, 70));
    QPainter p(&b);
    for (int i = 0; i < 3; ++i) {
        p.fillRect(90 + i * 240, 60, 180, 260, QColor(20, 80, 50));
        p.fillRect(120 + i * 240, 90, 120, 170, QColor(244, 244, 236));
        p.fillRect(200 + i * 150, 400, 110, 160, QColor(250, 240, 220));
    }
    p.end();
    return app::fromQImage(b);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Without a folder argument it prints the usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the output folder, and any missing parents, if needed.
    folder.mkpath(QStringLiteral("."));

    imaging::ResourceStore resources;
    model::RunState run;
    model::BoardState board;
    board.boardImage = standInBoard();
    // The rectangle's corners are inclusive: 847 and 599 are the last pixels of the 848 x 600
    // picture.
    board.boardImageRect = {0, 0, 847, 599};
    // (420, 200) lies inside the middle panel, which spans x 330 to 510 and y 60 to 320, so the
    // marker lands on a lane.
    run.bestMove.store({420, 200});
    display::ZindleDisplay display(run, board, resources);
    app::test::MemorySettings settings;
    app::test::RecordingShell shell;

    // The 96 and 144 dpi windows share one run state, display and settings store, so they differ
    // only in scale.
    const auto mainWindow = [&](int dpi) {
        app::MainDialogOptions options;
        options.dpi = platform::Size{dpi, dpi};
        return std::make_unique<app::CBaseTemplateDlg>(
            app::MainDialogServices{resources, run, display, shell, settings, {}}, std::move(options));
    };
    auto dlg = mainWindow(96);
    dlg->show();
    dlg->setStatusText(0, "Monitoring game...", true);
    dlg->setStatusText(2, "Games: 12", true);
    dlg->setStatusText(4, "Wins: 9", true);
    dlg->setStatusText(1, "00:12:41", true);
    display.setScreenCode(model::ScreenCode::blank());
    QApplication::processEvents();
    // The move is set again before each later save as well.
    display.setActions({13});  // the next paint shows the marker
    save(*dlg, folder, "main-expanded.png");

    dlg->setAutoPlayLook(true, true);
    dlg->setStatusText(0, "Playing...", true);
    QApplication::processEvents();
    display.setActions({13});
    save(*dlg, folder, "main-autoplay.png");

    dlg->setAutoPlayLook(false, true);
    // The tray menu is never shown on screen, so it is sized to its items before it is rendered.
    dlg->trayMenu().adjustSize();
    save(dlg->trayMenu(), folder, "tray-menu.png");

    // Collapsed by the controller, as the Collapse button does it.
    sim::VirtualEventLoop clock;
    corvane::testing::ScriptedReader reader{clock};
    corvane::testing::FakeChooser chooser{run, clock};
    corvane::testing::FakeScreen screen;
    corvane::testing::FakeInput input{screen};
    corvane::testing::FakeWindows windows;
    // The controller runs only over fakes and a virtual clock; it is built so that collapseExpand
    // takes the same path as the Collapse button.
    controller::Controller controller(run, board, {clock, input, windows}, reader, chooser, display, *dlg);
    controller.collapseExpand();
    dlg->setStatusText(0, "Monitoring game...", true);
    QApplication::processEvents();
    save(*dlg, folder, "main-collapsed.png");

    auto high = mainWindow(144);
    high->show();
    high->setStatusText(0, "Searching for game area", true);
    QApplication::processEvents();
    display.setActions({13});
    save(*high, folder, "main-144dpi.png");

    // The options dialog gets the main window's play and browse icons, as the program passes them.
    app::CProgramOptions options(run, settings, shell, dlg->playIcon(), dlg->browseIcon());
    options.show();
    QApplication::processEvents();
    save(options, folder, "options.png");

    app::CAboutDlg about(resources, shell);
    about.show();
    QApplication::processEvents();
    save(about, folder, "about.png");
    // Returns 0 even when some pictures could not be written; those failures show only in the
    // printed lines.
    return 0;
}
