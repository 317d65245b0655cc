/*
 * Finds helper programs along a search path and starts them detached through a double fork,
 * learning whether their exec succeeded from a close-on-exec pipe. openUrl and playWavAsync build
 * argument vectors for xdg-open, paplay or aplay and pass them to startDetached, which never runs
 * a shell. messageBox only writes to standard error.
 */
#include "platform/x11/x11_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// Handed to execve, so each helper inherits this process's environment as it is at the time of the
// call.
extern char** environ;

namespace corvane::platform::x11 {

namespace {

// The regular-file test rejects directories, which can carry the execute bit too; access checks
// permission for the real user and group ids.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool isReadableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

// A PATH that is set but empty is returned as is, and findExecutable then finds nothing in it.
std::string processSearchPath() {
    const char* p = std::getenv("PATH");
    return p ? p : "/usr/local/bin:/usr/bin:/bin";
}

// Names with a slash are refused so the lookup never leaves the listed folders; entries are taken
// in order and the first match wins.
std::string findExecutable(const std::string& name, const std::string& searchPath) {
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    std::size_t start = 0;
    // The `<=` lets a trailing colon produce one last empty entry: "/usr/bin:" is split into
    // "/usr/bin" and "", and `end` falls back to the string's length when no colon is left.
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string dir = searchPath.substr(start, end - start);
        // An empty entry means the current folder; a helper is never taken from there.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/" + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool startDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return false;
    // Everything the children need is prepared here: between fork and exec only
    // async-signal-safe calls are allowed.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const long openMax = sysconf(_SC_OPEN_MAX);
    // Caps the fallback close loop, which runs after fork and cannot query the limit there, at
    // 65536 descriptors when the limit is unknown or larger.
    const int maxFd = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(status[0]);
        close(status[1]);
        return false;
    }
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        // The first child exits at once so the parent's waitpid returns quickly, leaving the
        // grandchild orphaned and reaped by init; a failed second fork is reported through the
        // pipe.
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int e = errno;
                (void)!write(status[1], &e, sizeof e);
            }
            _exit(0);
        }
        // A clean start: default signal handling, no input, and none of this program's open
        // files (the X connection, sockets of the GUI) beyond the status pipe.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            close(devNull);
        }
        const unsigned keep = static_cast<unsigned>(status[1]);
        // Closes every descriptor from 3 up except the status pipe's write end; with write end 5
        // that is 3–4 and 6 upward. If either call fails, the loop closes them one by one.
        if ((keep > 3 && close_range(3, keep - 1, 0) != 0) || close_range(keep + 1, ~0u, 0) != 0) {
            for (int fd = 3; fd < maxFd; ++fd)
                if (fd != status[1])
                    close(fd);
        }
        execve(args[0], args.data(), environ);
        const int e = errno;
        (void)!write(status[1], &e, sizeof e);
        _exit(127);
    }
    close(status[1]);
    int ignored = 0;
    while (waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without data when exec succeeded (close-on-exec), or carries errno.
    int error = 0;
    ssize_t n = 0;
    do {
        n = read(status[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    close(status[0]);
    // read returns 0 only after every write end is closed: the first child's by its exit and the
    // grandchild's by a successful exec. Any errno written makes n positive, so the result is
    // false.
    return n == 0;
}

bool X11Shell::openUrl(const std::string& url) {
    if (url.empty() || url[0] == '-')
        return false;
    // The opener is looked up on every call in the search path given at construction.
    const std::string opener = findExecutable("xdg-open", searchPath_);
    return !opener.empty() && startDetached({opener, url});
}

void X11Shell::playWavAsync(const std::string& path) {
    if (path.empty() || !isReadableFile(path))
        return;
    // Once paplay is found, aplay is not tried, even if paplay fails to start; "--" stops a path
    // beginning with '-' from being read as an option.
    if (const std::string paplay = findExecutable("paplay", searchPath_); !paplay.empty()) {
        startDetached({paplay, "--", path});
        return;
    }
    if (const std::string aplay = findExecutable("aplay", searchPath_); !aplay.empty())
        startDetached({aplay, "-q", "--", path});
}

void X11Shell::messageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace corvane::platform::x11
