// `corvane`, `corvane gui` and `corvane practice` as the user starts them: the executable in a
// child process, with its environment, output and a time bound (the child is ended by its pid
// when the bound passes).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef CORVANE_HAVE_X11
#include "platform/x11/x11_platform.h"
#include "sim/desktop/virtual_event_loop.h"
#include "x11/x_server.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary folder for one test, removed at the end.
struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "corvane-cli-gui-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The corvane executable running in a child process, its output going to files.
class Program {
  public:
    // `env`: variables to set (a value) or remove (nullopt) on top of this process's.
    Program(const std::vector<std::string>& args,
            const std::map<std::string, std::optional<std::string>>& env, const fs::path& folder)
        : out_(folder / "stdout"), err_(folder / "stderr") {
        std::vector<std::string> argv{CORVANE_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : env) {
                if (value)
                    ::setenv(name.c_str(), value->c_str(), 1);
                else
                    ::unsetenv(name.c_str());
            }
            const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
                ::_exit(127);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }
    ~Program() {
        if (running())
            end(SIGKILL);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() const { return pid_ > 0 && !status_; }

    // The exit status, or nothing when the child was still running after `limit` (it is then
    // ended) or ended by a signal.
    std::optional<int> wait(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < until) {
            poll();
            if (running())
                std::this_thread::sleep_for(20ms);
        }
        if (running()) {
            end(SIGKILL);
            return std::nullopt;
        }
        if (!WIFEXITED(*status_))
            return std::nullopt;
        return WEXITSTATUS(*status_);
    }

    // Waits, at most `limit`, until `done` holds or the child has ended; true when `done` held.
    template <typename Done>
    bool waitFor(Done done, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (done())
                return true;
            poll();
            if (!running())
                return done();
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Whether the child has a handler for `signal` (SigCgt in /proc/PID/status).
    bool catches(int signal) const {
        std::istringstream status(readFile("/proc/" + std::to_string(pid_) + "/status"));
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1u) != 0;
        return false;
    }

    // Sends `signal` and returns at once.
    void signal(int signal) {
        if (running())
            ::kill(pid_, signal);
    }

    void end(int signal) {
        if (!running())
            return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
    }

    std::string out() const { return readFile(out_); }
    std::string err() const { return readFile(err_); }

  private:
    void poll() {
        int status = 0;
        if (running() && ::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
    }

    fs::path out_, err_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DesktopCommandsTest, PracticeAutoPlayCountsAGameAndQuits) {
    TempFolder folder;
    // The fastest play speed, so that the one game takes well under a minute of real time.
    std::ofstream(folder.path / "Tavrin.ini") << "[SPEED]\nPlaySpeed:=1\n";
    Program corvane({"practice", "--autoplay", "--quit-after-games", "1", "--settings",
                     (folder.path / "Tavrin.ini").string()},
                    {{"QT_QPA_PLATFORM", "offscreen"}}, folder.path);
    ASSERT_TRUE(corvane.started());
    const std::optional<int> status = corvane.wait(300s);
    ASSERT_TRUE(status.has_value()) << "did not end in time\n" << corvane.err();
    EXPECT_EQ(*status, 0) << corvane.err();
    EXPECT_TRUE(contains(corvane.out(), "Games: 1\n")) << corvane.out();
    EXPECT_TRUE(contains(corvane.err(), "practice desktop with the practice game (seed 1)")) << corvane.err();
}

// SIGTERM and SIGINT end the program as its Exit does: status 0, not death by the signal.
TEST(DesktopCommandsTest, SignalsEndTheProgramCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        Program corvane({"practice", "--autoplay", "--settings", (folder.path / "Tavrin.ini").string()},
                        {{"QT_QPA_PLATFORM", "offscreen"}}, folder.path);
        ASSERT_TRUE(corvane.started());
        // Sent once the program handles it (its window runs), as the system's table tells.
        ASSERT_TRUE(corvane.waitFor([&] { return corvane.catches(signal); }, 30s)) << corvane.err();
        corvane.signal(signal);
        const std::optional<int> status = corvane.wait(20s);
        ASSERT_TRUE(status.has_value()) << "did not exit by itself\n" << corvane.err();
        EXPECT_EQ(*status, 0) << corvane.err();
    }
}

// Refusals end at once with status 2 and a message that says what to do instead.
TEST(DesktopCommandsTest, RefusesClearly) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> messageParts;
    };
    const std::vector<Case> cases{
        // No X display: the message names the fallbacks.
        {{}, {"cannot open the X display", "--platform sim", "corvane practice"}},
        {{"gui", "--platform", "x11", "--autoplay"}, {"cannot open the X display", "--platform sim"}},
        {{"--platform", "x11", "practice"}, {"--platform x11 does not apply"}},
        {{"practice", "--resources", "/nonexistent/corvane-templates"}, {"--resources", "is not a folder"}},
        {{"--platform", "wayland"}, {"--platform"}},
        {{"practice", "--quit-after-games", "-1"}, {"--quit-after-games"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string shown;
        for (const std::string& a : c.args) shown += " " + a;
        Program corvane(c.args, {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "offscreen"}}, folder.path);
        EXPECT_EQ(corvane.wait(30s), 2) << "corvane" << shown;
        const std::string err = corvane.err();
        for (const std::string& part : c.messageParts)
            EXPECT_TRUE(contains(err, part)) << "corvane" << shown << ": " << err;
    }
}

#ifdef CORVANE_HAVE_X11
// The program on an X display: it says which backend it chose and shows its main window there.
TEST(DesktopCommandsTest, StartsOnTheX11Desktop) {
    if (!corvane::testing::XServer::xvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    corvane::testing::XServer server({});
    ASSERT_TRUE(server.ok()) << server.error();
    TempFolder folder;
    Program corvane({"--settings", (folder.path / "Tavrin.ini").string()},
                    {{"DISPLAY", server.display()}, {"QT_QPA_PLATFORM", std::nullopt}}, folder.path);
    EXPECT_TRUE(
        corvane.waitFor([&] { return contains(corvane.err(), "X11 display " + server.display()); }, 20s))
        << corvane.err();

    corvane::sim::VirtualEventLoop loop;
    corvane::platform::x11::X11Options options;
    options.display = server.display();
    corvane::platform::x11::X11Open x = corvane::platform::x11::makeX11Platform(loop, options);
    ASSERT_TRUE(x.platform) << x.error;
    corvane::platform::WindowSystem& windows = x.platform->windows();
    const auto shown = [&] {
        for (corvane::platform::WindowId w : windows.topLevelWindows())
            if (windows.isVisible(w) && windows.title(w) == "Corvane 3.7 - Pogo version")
                return true;
        return false;
    };
    EXPECT_TRUE(corvane.waitFor(shown, 20s)) << corvane.err();
    EXPECT_TRUE(corvane.running()) << corvane.err();
    corvane.end(SIGTERM);
}
#endif

}  // namespace
