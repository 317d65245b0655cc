#pragma once
// Keeps the main window from covering the game it plays: a window in front of the game hides
// what the reader must see, and takes the clicks meant for the game. When the game's browser
// window is found, or moves or changes size, and the main window overlaps it, the main window
// is moved beside it (program::placementClearOf). A user who then puts the main window over the
// game is left alone until the game window changes again.

#include <QObject>
#include <QTimer>

#include <functional>

#include "platform/types.h"
#include "platform/window_system.h"
#include "program/keep_clear.h"

class QWidget;

namespace corvane::app {

class KeepClearOfGame final : public QObject {
  public:
    static constexpr int kCheckMs = 500;
    static constexpr int kGap = 8;

    // `gameWindow` names the game's window (platform::kNoWindow while there is none); its
    // rectangle comes from `windows`, in device pixels like every backend's.
    KeepClearOfGame(QWidget& window, const platform::WindowSystem& windows,
                    std::function<platform::WindowId()> gameWindow);

    // One look, as the timer takes it.
    void check();

  private:
    QWidget& window_;
    program::GamePlacementWatch watch_;
    QTimer timer_;
};

}  // namespace corvane::app
