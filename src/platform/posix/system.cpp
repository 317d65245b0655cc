#include "platform/system.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <system_error>

namespace corvane::platform {

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::int64_t peakResidentKb() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0;
    return static_cast<std::int64_t>(u.ru_maxrss);
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // Make the rename itself durable; a failure here cannot undo the replacement any more.
    std::filesystem::path dir = to.parent_path();
    if (dir.empty())
        dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

// SIGINT and SIGTERM are blocked from the constructor on (threads started later inherit the
// mask) and taken by sigwait in the waiting thread.
struct StopRequests::State {
    sigset_t signals;
    sigset_t previous;
    pthread_t waiter;
};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
    sigemptyset(&state_->signals);
    sigaddset(&state_->signals, SIGINT);
    sigaddset(&state_->signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &state_->signals, &state_->previous);
    state_->waiter = pthread_self();
}

StopRequests::~StopRequests() {
    pthread_sigmask(SIG_SETMASK, &state_->previous, nullptr);
}

void StopRequests::wait() {
    int signal = 0;
    sigwait(&state_->signals, &signal);
}

void StopRequests::raise() {
    pthread_kill(state_->waiter, SIGTERM);
}

}  // namespace corvane::platform
