#include "app/gui_main.h"

#include <iostream>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "app/keep_clear.h"
#include "app/main_window.h"
#include "app/qt_event_loop.h"
#include "app/qt_shell.h"
#include "app/quit_signals.h"
#include "imaging/resources.h"
#include "program/automation.h"
#include "program/config_settings.h"
#include "program/pack_choice.h"

namespace corvane::app {

namespace {

// The companion window at the top left of the screen and the main window on its right, so
// that neither covers the other (the main window must see the game it watches); the companion
// is made smaller, keeping its proportions, when both would not fit side by side.
void placeBeside(QWidget& companion, QWidget& dialog) {
    constexpr int kGap = 12;
    constexpr int kFrame = 8;  // the window manager's frame, unknown before the window is shown
    const QScreen* screen = dialog.screen();
    if (screen == nullptr || companion.width() <= 0)
        return;
    const QRect free = screen->availableGeometry();
    const int room = free.width() - dialog.frameGeometry().width() - 3 * kGap - 2 * kFrame;
    if (room < companion.width() && room > 0)
        companion.resize(room, companion.height() * room / companion.width());
    companion.move(free.left() + kGap, free.top() + kGap);
    dialog.move(free.left() + kGap + companion.width() + 2 * kFrame + kGap, free.top() + kGap);
}

}  // namespace

GuiResult runGui(const GuiOptions& options, const GuiBackendFactory& makeBackend) {
    QtEventLoop loop;
    QtShell shell;
    imaging::ResourceStore resources;
    std::unique_ptr<program::SettingsAccess> settings = program::openSettingsFile(options.settingsFile);
    // A damaged pack is not used: the built-in one stays, and the user is told why.
    const program::PackChoice pack = program::loadStartPack(resources, options.resourcesFolder, *settings);
    for (const auto& e : pack.faults) std::cerr << "corvane: pack (" << pack.from << "): " << e << "\n";
    if (!pack.faults.empty())
        std::cerr << "corvane: the pack is not used; reading with the built-in pack\n";

    GuiServices services{loop, shell, resources};
    std::unique_ptr<GuiBackend> backend = makeBackend(services);
    GuiCore core = backend->core();
    MainDialogOptions dialogOptions;
    dialogOptions.dpi = options.dpi;
    MainWindow window({core.run, core.board, core.loop, core.input, core.windows, core.reader, core.chooser,
                       resources, *settings, shell, core.hintReason, core.gameWindow, core.random},
                      std::move(dialogOptions));

    // The command line's automation, on the program's own loop between the controller's steps.
    program::Automation automation({core.loop, core.run, core.board, core.reader, core.windows,
                                    core.gameWindow, [&window] { window.controller().toggleAutoPlay(); },
                                    [&window] { return window.controller().statistics().gamesPlayed(); },
                                    [&window] { window.dialog().close(); }},
                                   {options.autoPlay, options.quitAfterGames});

    std::unique_ptr<KeepClearOfGame> keepClear;
    if (backend->sharesScreenWithGame() && core.gameWindow)
        keepClear = std::make_unique<KeepClearOfGame>(window.dialog(), core.windows, core.gameWindow);

    // Every way of closing ends the program here: the window's close button, the tray's Exit
    // (also while the window is hidden in the tray), --quit-after-games, SIGTERM and SIGINT.
    // Auto-play ends with it, so that a step still pausing between its clicks clicks no more;
    // a search still running is waited for by the backend.
    QEventLoop running;
    QObject::connect(&window.dialog(), &QDialog::finished, &running, [&running, &run = core.run] {
        run.stopPlaying();
        running.quit();
    });
    QuitSignals quitSignals([&window](int) {
        // A modal dialog (options, About, a message) would keep its own loop running.
        for (int i = 0; i < 8 && QApplication::activeModalWidget() != nullptr; ++i)
            QApplication::activeModalWidget()->close();
        window.dialog().close();
    });
    QWidget* companion = backend->companionWindow();
    if (companion != nullptr)
        placeBeside(*companion, window.dialog());  // before either is shown: frames go where placed
    window.start();
    program::tellPackChoice(window.controller(), pack);
    program::routeTimers(core.loop, automation, window.controller());
    automation.start();
    if (companion != nullptr)
        companion->show();
    if (window.dialog().isVisible())
        running.exec();
    automation.stop();
    if (companion != nullptr)
        companion->close();

    GuiResult result;
    result.gamesPlayed = window.controller().statistics().gamesPlayed();
    result.gamesWon = window.controller().statistics().gamesWon();
    if (options.quitAfterGames > 0 && result.gamesPlayed < options.quitAfterGames)
        result.exitCode = 1;
    return result;
}

GuiResult runGuiApplication(int& argc, char** argv, const GuiOptions& options,
                            const GuiBackendFactory& makeBackend) {
    // Qt reads options of its own from the arguments (a separate "--platform x11" would name a
    // Qt platform plugin): it gets the program name only; our options are parsed already.
    (void)argc;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);  // the tray keeps the program alive
    return runGui(options, makeBackend);
}

}  // namespace corvane::app
