#pragma once
// QuitSignals: SIGTERM and SIGINT end the program the way its Exit command does, instead of
// killing it on the spot (status 143) with the tray icon left behind and a search running.
//
// The signal handler only writes one byte to a pipe (a self-pipe: write() is async-signal-
// safe); Qt's loop watches the other end and calls `quit` there, on the UI thread. While the
// object lives it owns both signals; it gives back the dispositions it found when it goes.
// One object at a time per process.
//
// On Windows the same role falls to WM_ENDSESSION and the console's control handler, in the
// Win32 front end.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace corvane::app {

class QuitSignals final : public QObject {
    Q_OBJECT
  public:
    explicit QuitSignals(std::function<void(int signal)> quit);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then keep their
    // default action).
    bool active() const { return active_; }

  private:
    void readPipe();

    std::function<void(int)> quit_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool active_ = false;
};

}  // namespace corvane::app
