// `corvane.exe serve-practice` as a user starts it: the program in a process of its own on
// 127.0.0.1, and a browser's requests over Winsock.

#include <httplib.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "imaging/png.h"
#include "model/board.h"
#include "platform/system.h"
#include "sim/render/layout.h"

using namespace corvane;

namespace {

// corvane.exe of the same build: build/src/cli beside build/tests/win32.
std::filesystem::path corvaneExe() {
    return platform::executablePath().parent_path().parent_path().parent_path() / "src" / "cli" /
           "corvane.exe";
}

// The program with its standard output on a pipe; ended at the latest when this goes.
class ServerProcess {
  public:
    explicit ServerProcess(const std::wstring& args) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        if (!CreatePipe(&out_, &writeEnd, &inherit, 0))
            return;
        SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = writeEnd;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring line = L"\"" + corvaneExe().wstring() + L"\" " + args;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            process_ = pi.hProcess;
            CloseHandle(pi.hThread);
        }
        CloseHandle(writeEnd);
    }
    ~ServerProcess() {
        if (process_) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, 5000);
            CloseHandle(process_);
        }
        if (out_)
            CloseHandle(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return process_ != nullptr; }

    // The output up to the next line end (without it); empty at its end.
    std::string readLine() {
        std::string line;
        char c = 0;
        DWORD n = 0;
        while (ReadFile(out_, &c, 1, &n, nullptr) && n == 1 && c != '\n')
            if (c != '\r')
                line += c;
        return line;
    }
    // The exit code once it has ended within `ms`; -1 if it is still running.
    long exitCodeWithin(DWORD ms) {
        if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return static_cast<long>(code);
    }

  private:
    HANDLE process_ = nullptr;
    HANDLE out_ = nullptr;
};

// The port in "Practice game on http://127.0.0.1:PORT/ ..."; -1 when the line is not that.
int portOf(const std::string& line) {
    const std::string prefix = "Practice game on http://127.0.0.1:";
    if (!line.starts_with(prefix))
        return -1;
    return std::atoi(line.c_str() + prefix.size());
}

TEST(ServePractice, ABrowsersRequestsReachTheGameOnLoopback) {
    ServerProcess server(L"serve-practice --port 0 --seed 3");
    ASSERT_TRUE(server.started()) << corvaneExe();
    const std::string first = server.readLine();
    const int port = portOf(first);
    ASSERT_GT(port, 0) << first;

    httplib::Client cli("127.0.0.1", port);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(5);
    const auto html = cli.Get("/");
    ASSERT_TRUE(html);
    EXPECT_EQ(html->status, 200);
    EXPECT_NE(html->body.find("/frame.png"), std::string::npos);

    // The site's loading page gives way to its start screen in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string state;
    do {
        const auto r = cli.Get("/state?w=848&h=600&r=1");
        ASSERT_TRUE(r);
        state = r->body;
        if (state.find("Loading") == std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    ASSERT_EQ(state.find("Loading"), std::string::npos) << state;

    const auto frame = cli.Get("/frame.png?w=848&h=600");
    ASSERT_TRUE(frame);
    const auto picture =
        imaging::decodePng({reinterpret_cast<const unsigned char*>(frame->body.data()), frame->body.size()});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (platform::Size{848, 600}));

    // New game, clicked as the page posts it.
    const auto c = model::centreOf(sim::render::kNewGameButton);
    const auto click = cli.Post("/click?x=" + std::to_string(c.x) + "&y=" + std::to_string(c.y) + "&w=848");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->body, "1");
    const auto status = cli.Get("/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->body.find("\"screen\":\"Board\""), std::string::npos) << status->body;
    EXPECT_NE(status->body.find("\"clicks\":1,"), std::string::npos) << status->body;

    // Another site's page is refused.
    const auto foreign = cli.Get("/status", {{"Origin", "http://attacker.example"}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);

    // (Ending it with Ctrl+Break is not tried: under ctest and Wine the test has no console
    // to send the event through. The server is ended with its process.)
}

TEST(ServePractice, APortInUseIsRefusedWithAMessage) {
    ServerProcess first(L"serve-practice --port 0");
    ASSERT_TRUE(first.started());
    const int port = portOf(first.readLine());
    ASSERT_GT(port, 0);
    ServerProcess second(L"serve-practice --port " + std::to_wstring(port));
    ASSERT_TRUE(second.started());
    EXPECT_NE(second.readLine().find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos);
    EXPECT_EQ(second.exitCodeWithin(10000), 1);
}

}  // namespace
