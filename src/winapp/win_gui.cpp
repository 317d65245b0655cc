#include "winapp/win_gui.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "imaging/resources.h"
#include "platform/win32/win32_event_loop.h"
#include "platform/win32/win32_platform.h"
#include "program/automation.h"
#include "program/config_settings.h"
#include "program/core.h"
#include "program/pack_choice.h"
#include "program/program.h"
#include "winapp/base_template_dlg.h"
#include "winapp/keep_clear.h"

namespace corvane::winapp {

namespace {

// The main window on the program: the window is the controller's view, its buttons and the
// minimise go to the controller.
class MainWindow final {
  public:
    MainWindow(program::Core& core, imaging::ResourceStore& resources, program::SettingsAccess& settings,
               MainDialogOptions options)
        : program_(core.parts(), resources),
          dialog_({program_.run(), program_.display(), core.platform().shell, settings,
                   [&core] {
                       return program::currentGameLayout(core.board(), core.screen(),
                                                         core.screen().gameWindow());
                   },
                   core.parts().hintReason},
                  std::move(options)) {
        program_.useSettings(settings);
    }
    ~MainWindow() {
        dialog_.setCommands(nullptr);
        program_.disconnect();
    }

    bool create() {
        if (!dialog_.create())
            return false;
        program_.connect(dialog_);
        dialog_.setCommands(&program_.commands());
        return true;
    }
    void start() {
        dialog_.show();
        program_.controller().start();
    }
    CBaseTemplateDlg& dialog() { return dialog_; }
    controller::Controller& controller() { return program_.controller(); }

  private:
    program::Program program_;
    CBaseTemplateDlg dialog_;
};

}  // namespace

WinGuiResult runWinGui(const WinGuiOptions& options) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    platform::win32::Win32EventLoop loop;
    platform::win32::Win32Platform backend(loop);
    imaging::ResourceStore resources;
    std::unique_ptr<program::SettingsAccess> settings = program::openSettingsFile(options.settingsFile);
    // A damaged pack is not used: the built-in one stays, the log and the status line say why.
    const program::PackChoice pack = program::loadStartPack(resources, options.resourcesFolder, *settings);

    std::unique_ptr<PracticeCompanion> companion;
    if (options.practice)
        companion = options.practice(resources);

    program::Core core(backend.platform(), resources);
    MainDialogOptions dialogOptions;
    dialogOptions.dpi = options.dpi;
    // Every way of closing ends here (Exit, the close button, the tray's Exit, the end of the
    // session): auto-play stops first, so a step still pausing between its clicks clicks no more.
    dialogOptions.closed = [&run = core.run()] {
        run.stopPlaying();
        PostQuitMessage(0);
    };
    WinGuiResult result;
    {
        MainWindow window(core, resources, *settings, std::move(dialogOptions));
        if (!window.create()) {
            result.exitCode = 2;
            return result;
        }
        if (companion) {
            const platform::Rect f = companion->frame();
            SetWindowPos(window.dialog().hwnd(), nullptr, f.right + 12, f.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        program::Core* corePtr = &core;
        program::Automation automation({loop, core.run(), core.board(), core.screen(), backend.windows(),
                                        [corePtr] { return corePtr->screen().gameWindow(); },
                                        [&window] { window.controller().toggleAutoPlay(); },
                                        [&window] { return window.controller().statistics().gamesPlayed(); },
                                        [&window] { DestroyWindow(window.dialog().hwnd()); }},
                                       {options.autoPlay, options.quitAfterGames});
        window.start();
        program::tellPackChoice(window.controller(), pack);
        // Beside the practice window the main window is placed already; on the user's desktop
        // it must not lie over the browser it plays in.
        std::unique_ptr<KeepClearOfGame> keepClear;
        if (!companion)
            keepClear =
                std::make_unique<KeepClearOfGame>(window.dialog().hwnd(), backend.windows(),
                                                  [corePtr] { return corePtr->screen().gameWindow(); });
        program::routeTimers(loop, automation, window.controller());
        automation.start();

        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            HWND dialog = window.dialog().hwnd();
            if (dialog != nullptr && IsDialogMessageW(dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        automation.stop();
        result.gamesPlayed = window.controller().statistics().gamesPlayed();
        result.gamesWon = window.controller().statistics().gamesWon();
    }
    // The search thread uses the engine and the states, which go with the core.
    core.waitForSearch(std::chrono::milliseconds(5000));
    if (options.quitAfterGames > 0 && result.gamesPlayed < options.quitAfterGames)
        result.exitCode = 1;
    return result;
}

}  // namespace corvane::winapp
