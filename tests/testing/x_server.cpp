/*
 * Starts Xvfb, and optionally openbox, as child processes for tests and ends them by pid. The
 * constructor runs startServer, which spawns Xvfb with -displayfd and reads the display number it
 * picked from a pipe, then startManager, which spawns openbox on that display and waits until a
 * probe window is managed and then dropped from the client list. A failing step records error_ and
 * skips the rest. The destructor closes the probe connection, then stops the manager and then the
 * server. Every wait is bounded by kStartTimeout or kStopTimeout.
 */
#include "testing/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// Read by spawn to copy this process's environment, minus DISPLAY, into the child's.
extern char** environ;

namespace corvane::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(15);
constexpr auto kStopTimeout = std::chrono::seconds(5);

// Returns the first executable "dir/name" over the PATH entries, or an empty string. Empty entries
// are skipped by end > start; for "/a::/b" the loop tries "/a", skips the empty entry and tries
// "/b", then stops once start passes the end.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= p.size()) {
        const std::size_t end = std::min(p.find(':', start), p.size());
        const std::string candidate = p.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Starts `argv` with DISPLAY set to `display` (when given) and standard output and error
// going to /dev/null; `keepFd` stays open in the child.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, int keepFd = -1) {
    // The argument and environment arrays are built before fork, so the child only has to
    // redirect, close and exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    if (!display.empty())
        env.push_back("DISPLAY=" + display);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // Own process group, so a terminal's signals reach the test, not the server; and
        // ended with the test even when the test dies without cleaning up.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Closes inherited descriptors 3 to 255 except keepFd, which for Xvfb is the pipe's write
        // end named by -displayfd.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                close(fd);
        execve(args[0], args.data(), envp.data());
        // A failed execve is not reported to the parent; it shows later as a start that times out.
        _exit(127);
    }
    return pid;
}

// Sends SIGTERM and polls every 5 ms for up to kStopTimeout, then forces SIGKILL and a blocking
// wait. Setting pid to -1 makes a second call do nothing, as when the destructor follows a failed
// start.
void stop(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + kStopTimeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
}

}  // namespace

bool XServer::xvfbInstalled() {
    return !onPath("Xvfb").empty();
}

XServer::XServer(const Options& options) {
    if (!startServer(options))
        return;
    if (options.windowManager && !startManager())
        return;
}

XServer::~XServer() {
    if (probe_)
        XCloseDisplay(probe_);
    stop(manager_);
    stop(server_);
}

bool XServer::startServer(const Options& options) {
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    std::vector<std::string> argv{xvfb,        "-displayfd", std::to_string(fds[1]),
                                  "-screen",   "0",          options.screen,
                                  "-nolisten", "tcp",        "-noreset"};
    if (options.dpi > 0) {
        argv.push_back("-dpi");
        argv.push_back(std::to_string(options.dpi));
    }
    server_ = spawn(argv, "", fds[1]);
    // With the parent's copy of the write end closed, an Xvfb that exits without writing makes
    // read return 0, which ends the loop at once rather than at the deadline.
    close(fds[1]);
    // Xvfb writes the display number and a newline once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + kStartTimeout;
    // Partial reads are appended until a newline arrives; "5\n" becomes the display ":5".
    while (number.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        // poll waits only for the milliseconds left; a timeout or error ends the loop.
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start";
        stop(server_);
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool XServer::startManager() {
    const std::string openbox = onPath("openbox");
    if (openbox.empty()) {
        error_ = "openbox is not installed (scripts/setup installs it)";
        return false;
    }
    manager_ = spawn({openbox, "--sm-disable"}, display_);
    // Ready once the manager manages a new window: a probe window gets WM_STATE.
    Display* d = XOpenDisplay(display_.c_str());
    if (!d) {
        error_ = "cannot connect to " + display_;
        return false;
    }
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    auto hasProperty = [&](Window w, Atom property, Atom type) {
        Atom actual = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format, &items,
                                              &after, &data) == Success &&
                           items >= 1;
        if (data)
            XFree(data);
        return found;
    };
    bool ready = false;
    const auto deadline = Clock::now() + kStartTimeout;
    // _NET_SUPPORTING_WM_CHECK on the root is how a running manager announces itself. This wait
    // and the two loops below share one deadline, so the whole start takes at most kStartTimeout.
    while (!hasProperty(DefaultRootWindow(d), check, XA_WINDOW) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A window mapped while the manager is still starting may be mapped before the manager
    // redirects maps, and stay unmanaged: the probe is mapped again until it is managed.
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    while (!ready && Clock::now() < deadline) {
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XSync(d, False);
        // Each unmap and remap gets 300 ms to gain WM_STATE before the probe is mapped again.
        const auto retry = Clock::now() + std::chrono::milliseconds(300);
        while (!ready && Clock::now() < retry) {
            ready = hasProperty(probe, wmState, wmState);
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    // The X server hands the probe's id to the next client that connects; the manager must
    // have let go of it before then, or it would take that client's first window for the probe.
    const Atom clients = XInternAtom(d, "_NET_CLIENT_LIST", False);
    auto listed = [&] {
        Atom actual = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        // Xlib returns 32-bit format data as an array of long, hence the unsigned long reading; up
        // to 1024 ids are read.
        if (XGetWindowProperty(d, DefaultRootWindow(d), clients, 0, 1024, False, XA_WINDOW, &actual, &format,
                               &items, &after, &data) == Success &&
            data) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < items; ++i) found = found || ids[i] == probe;
        }
        if (data)
            XFree(data);
        return found;
    };
    // Waits only when the probe was managed. If the probe is still listed at the deadline, the
    // result stays true.
    while (ready && listed() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The probe connection stays open while the server runs, so the probe's window id is not
    // handed to the next client.
    probe_ = d;
    if (!ready)
        error_ = "openbox did not start on " + display_;
    return ready;
}

}  // namespace corvane::testing
