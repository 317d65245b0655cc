/*
 * Turns SIGTERM and SIGINT into a call on the UI thread. The handler writes the signal number as
 * one byte into a non-blocking pipe; a QSocketNotifier on the read end calls readPipe, which
 * drains the pipe and calls quit. The constructor publishes the write end before installing the
 * handlers, and the destructor restores the saved dispositions before it clears that end and
 * closes the pipe.
 */
#include "app/quit_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace corvane::app {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

std::atomic<int> gWriteFd{-1};
struct sigaction gPrevious[std::size(kSignals)];

void onSignal(int signal) {
    // write() may change errno under the code the signal interrupted, so errno is put back.
    const int saved = errno;
    const int fd = gWriteFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // a full pipe already holds a quit
    }
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> quit) : quit_(std::move(quit)) {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    gWriteFd.store(fds_[1]);
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    active_ = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        active_ = ::sigaction(kSignals[i], &action, &gPrevious[i]) == 0 && active_;
}

QuitSignals::~QuitSignals() {
    // Handlers were installed only if the pipe was created, so only then are the saved
    // dispositions restored.
    if (fds_[0] >= 0)
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    gWriteFd.store(-1);
    notifier_.reset();
    for (int fd : fds_)
        if (fd >= 0)
            ::close(fd);
}

void QuitSignals::readPipe() {
    unsigned char bytes[16];
    int signal = 0;
    ssize_t n = 0;
    while ((n = ::read(fds_[0], bytes, sizeof bytes)) > 0) signal = bytes[n - 1];
    if (signal != 0 && quit_)
        quit_(signal);
}

}  // namespace corvane::app
