// sim_web_load: the practice server under load and bad input, on 127.0.0.1 only. Not a test:
// it prints figures (requests per second, errors, the server's memory) for the notes.
//
//   sim_web_load [--clients N] [--seconds S]
//
// The server runs in a child process (so its memory is its own): a look at its resident and
// peak memory before anything, after S seconds of N clients each on its own keep-alive
// connection asking for the state, frames, clicks and the status as the page does, and after
// the bad input: malformed request lines and headers, oversized and endless bodies, a header
// flood, and idle and half-open connections while a well-behaved client goes on. Every loop is
// bounded in count and in time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include "raw_client.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "imaging/resources.h"
#include "sim/web/practice_server.h"

using namespace corvane;
using Clock = std::chrono::steady_clock;
using namespace corvane::sim::web::test;

namespace {

// The child: serves until it is sent SIGTERM.
sim::web::PracticeServer* served = nullptr;
// Runs on SIGTERM in the child and stops the server that serve() published in `served`. A signal
// that comes before the pointer is set does nothing.
extern "C" void onTerm(int) {
    if (served)
        served->stop();
}

// Runs only in the forked child and never returns. Binding to port 0 lets the system pick a free
// port, which is sent to the parent through the pipe. The child then serves until onTerm stops it.
// _exit skips the exit handlers and stdio flushing inherited from the parent.
[[noreturn]] void serve(int reportFd) {
    imaging::ResourceStore store;
    sim::game::SiteTimings timings;
    // A 1 ms loading screen lets the start screen come up almost at once.
    timings.loadingMs = 1;
    sim::web::PracticeServer server(store, sim::game::GameConfig{}, 9, timings);
    const int port = server.bind(0);
    // `served` is set and the handler installed before the port is written, so any SIGTERM the
    // parent sends after reading the port finds the server.
    served = &server;
    signal(SIGTERM, onTerm);
    // A failed write exits with 1 and closes the pipe, so the parent's read comes up short and it
    // reports that the server did not start.
    if (write(reportFd, &port, sizeof port) != sizeof port)
        _exit(1);
    close(reportFd);
    server.run();
    _exit(0);
}

// Resident and peak resident memory of a process in KiB.
std::pair<long, long> memoryOf(pid_t pid) {
    // The VmRSS and VmHWM lines look like "VmRSS:    12345 kB". Here stol skips the blanks after
    // the 6-character prefix and stops at " kB", giving 12345. A line that is missing, or a status
    // file that cannot be read, leaves -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    long rss = -1, hwm = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::stol(line.substr(6));
        if (line.rfind("VmHWM:", 0) == 0)
            hwm = std::stol(line.substr(6));
    }
    return {rss, hwm};
}

// Counters shared by every client thread. byKind is indexed by request kind (0 state, 1 frame, 2
// click, 3 status) and counts only 200 replies.
struct Tally {
    std::atomic<long> ok{0}, errors{0};
    std::atomic<long> byKind[4] = {0, 0, 0, 0};
};

// One page-like client on its own keep-alive connection until `until`.
void pageClient(int port, Clock::time_point until, std::uint32_t seed, Tally& tally) {
    // Each thread has its own Client and so its own keep-alive connection. The timeouts are in
    // seconds.
    httplib::Client cli("127.0.0.1", port);
    cli.set_keep_alive(true);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(10);
    const httplib::Headers host{{"Host", "127.0.0.1:" + std::to_string(port)}};
    std::mt19937 rng(seed);
    // Bounded both by a million requests and by the shared deadline.
    for (long n = 0; n < 1000000 && Clock::now() < until; ++n) {
        // The mix is 0–54 state (55 %), 55–64 frames (10 %), 65–94 clicks (30 %) and 95–99 status
        // (5 %). For example, pick 70 posts a click.
        const auto pick = rng() % 100;
        httplib::Result r{nullptr, httplib::Error::Unknown};
        int kind = 0;
        if (pick < 55) {
            r = cli.Get("/state?w=848&h=600&r=1", host);
        } else if (pick < 65) {
            kind = 1;
            r = cli.Get("/frame.png?w=848&h=600", host);
        } else if (pick < 95) {
            kind = 2;
            // Click coordinates fall inside the 848×600 viewport the state requests name, and the
            // body is empty.
            r = cli.Post(
                "/click?x=" + std::to_string(rng() % 848) + "&y=" + std::to_string(rng() % 600) + "&w=848",
                host, "", "text/plain");
        } else {
            kind = 3;
            r = cli.Get("/status", host);
        }
        // A transport failure (false Result) and a non-200 status both count as errors.
        if (r && r->status == 200) {
            ++tally.ok;
            ++tally.byKind[kind];
        } else {
            ++tally.errors;
        }
    }
}

void printMemory(const char* when, pid_t pid) {
    const auto [rss, hwm] = memoryOf(pid);
    std::printf("  server memory %-34s resident %6ld KiB, peak %6ld KiB\n", when, rss, hwm);
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 200, seconds = 10;
    // Arguments are read in flag/value pairs. An unknown flag is skipped along with its value, and
    // a lone trailing argument is ignored. atoi turns non-numbers into 0, which clamps to 1, and
    // "--clients 5000" clamps to 1000.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--clients"))
            clients = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::clamp(std::atoi(argv[i + 1]), 1, 600);
    }
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    // The child never comes back from serve(), so only the parent goes past this block.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        serve(fds[1]);
    }
    // Closing the parent's write end is what lets the read below return 0, instead of blocking
    // forever, if the child dies before reporting.
    close(fds[1]);
    int port = -1;
    if (read(fds[0], &port, sizeof port) != sizeof port || port <= 0) {
        std::fprintf(stderr, "sim_web_load: the server did not start\n");
        return 1;
    }
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    std::printf("practice server on 127.0.0.1:%d (pid %d)\n", port, static_cast<int>(child));
    // Gives the child time to get from writing the port into run().
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Sent without half-closing; talk returns only the reply's first line, or "closed", "timeout"
    // or "no connection".
    std::printf("  first request: %s\n",
                talk(port, "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 5, false).c_str());
    printMemory("at start", child);

    // The load.
    {
        Tally tally;
        const auto start = Clock::now();
        const auto until = start + std::chrono::seconds(seconds);
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back(pageClient, port, until, static_cast<std::uint32_t>(i + 1), std::ref(tally));
        for (auto& t : threads) t.join();
        // The rate divides by the measured time, joins included, not by the requested seconds.
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("load: %d clients for %.1f s: %ld requests answered (%.0f/s), %ld errors\n", clients,
                    took, tally.ok.load(), static_cast<double>(tally.ok.load()) / took, tally.errors.load());
        std::printf("  state %ld, frames %ld, clicks %ld, status %ld\n", tally.byKind[0].load(),
                    tally.byKind[1].load(), tally.byKind[2].load(), tally.byKind[3].load());
        printMemory("after the load", child);
    }

    // Bad input, one connection each.
    {
        struct Case {
            const char* name;
            std::string bytes;
        };
        // Each case goes over a fresh connection with a 5 s timeout. The reply's first line is
        // printed, not checked.
        const std::string longLine(100000, 'a');
        std::string manyHeaders = "GET /state HTTP/1.1\r\n" + host;
        for (int i = 0; i < 20000; ++i)
            manyHeaders += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'b') + "\r\n";
        manyHeaders += "\r\n";
        const std::string megabyte(1 << 20, 'c');
        const std::vector<Case> cases{
            {"garbage request line", "\x01\x02\xff garbage\r\n\r\n"},
            {"no version", "GET /\r\n\r\n"},
            {"unknown version", "GET / HTTP/7.3\r\n" + host + "\r\n"},
            {"100 KB request line", "GET /" + longLine + " HTTP/1.1\r\n" + host + "\r\n"},
            {"100 KB header", "GET / HTTP/1.1\r\n" + host + "X-Long: " + longLine + "\r\n\r\n"},
            {"header without colon", "GET / HTTP/1.1\r\n" + host + "no colon here\r\n\r\n"},
            {"20000 headers (1 MB)", manyHeaders},
            {"1 GB body announced, 1 MB sent",
             "POST /click?x=1&y=1 HTTP/1.1\r\n" + host + "Content-Length: 1000000000\r\n\r\n" + megabyte},
            {"chunked body, 1 MB", "POST /click?x=1&y=1 HTTP/1.1\r\n" + host +
                                       "Transfer-Encoding: chunked\r\n\r\n100000\r\n" + megabyte +
                                       "\r\n0\r\n\r\n"},
            {"form body with a click", "POST /click HTTP/1.1\r\n" + host +
                                           "Content-Type: application/x-www-form-urlencoded\r\n"
                                           "Content-Length: 17\r\n\r\nx=424&y=340&w=848"},
            {"negative length", "POST /click?x=1&y=1 HTTP/1.1\r\n" + host + "Content-Length: -5\r\n\r\n"},
        };
        std::printf("bad input:\n");
        for (const Case& c : cases)
            std::printf("  %-32s -> %s\n", c.name, talk(port, c.bytes, 5, false).c_str());
        printMemory("after the bad input", child);

        // A header flood: header lines sent as fast as the server takes them, for at most
        // 4 s and 256 MB.
        const int fd = connectTo(port, 5);
        std::size_t sent = 0;
        if (fd >= 0) {
            const std::string start = "GET /state HTTP/1.1\r\n" + host;
            std::string chunk;
            // Each line is 61 bytes, so one chunk is 61,000 bytes.
            for (int i = 0; i < 1000; ++i) chunk += "X-Flood: " + std::string(50, 'f') + "\r\n";
            (void)send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            const auto until = Clock::now() + std::chrono::seconds(4);
            // The byte cap is 256 << 20 = 268,435,456 bytes.
            while (Clock::now() < until && sent < (256u << 20)) {
                const ssize_t n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                // n ≤ 0 means the server closed or reset the connection, or the send timed out.
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            close(fd);
        }
        // `sent >> 10` turns bytes into whole KiB.
        std::printf("  %-32s -> %zu KiB taken before the server stopped reading or 4 s passed\n",
                    "header flood", sent >> 10);
        printMemory("after the header flood", child);
    }

    // Idle and half-open connections while a well-behaved client goes on.
    {
        std::vector<int> idle;
        // Connections that fail are skipped, so idle.size() can be under 300. Odd i sends a
        // partial request line, even i sends nothing.
        for (int i = 0; i < 300; ++i) {
            const int fd = connectTo(port, 5);
            if (fd < 0)
                continue;
            if (i % 2) {  // half a request line, then nothing
                const char* part = "GET /sta";
                (void)send(fd, part, std::strlen(part), MSG_NOSIGNAL);
            }
            idle.push_back(fd);
        }
        Tally tally;
        const auto start = Clock::now();
        std::vector<double> waits;
        // At most 20 requests or 60 s. Each talk can take up to its 5 s timeout.
        for (int i = 0; i < 20 && Clock::now() - start < std::chrono::seconds(60); ++i) {
            const auto t0 = Clock::now();
            const auto r =
                talk(port, "GET /state HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 5, false);
            waits.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            // Only a status line containing " 200 " counts as answered; "timeout", "closed" and
            // other statuses count as errors.
            ++(r.find(" 200 ") != std::string::npos ? tally.ok : tally.errors);
        }
        std::size_t closedByServer = 0;
        for (int fd : idle) {
            char b;
            // With MSG_DONTWAIT, 0 means the server has closed. A -1 (nothing to read yet) or a
            // byte read counts as still open.
            if (recv(fd, &b, 1, MSG_DONTWAIT) == 0)
                ++closedByServer;
            close(fd);
        }
        // Sorting makes waits.back() the longest wait.
        std::sort(waits.begin(), waits.end());
        std::printf(
            "idle: %zu idle or half-open connections; a client meanwhile: %ld answered, %ld errors, "
            "longest wait %.2f s; %zu of the idle ones closed by the server by then\n",
            idle.size(), tally.ok.load(), tally.errors.load(), waits.empty() ? 0.0 : waits.back(),
            closedByServer);
        printMemory("after the idle connections", child);
    }

    // A last status request shows whether the server still answers after everything above.
    std::printf(
        "end: %s\n",
        talk(port, "GET /status HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 5, false).c_str());
    // SIGTERM reaches onTerm, which stops run(), and the child exits with 0. The tool returns 0
    // only for that normal zero exit; death by signal or exit code 1 gives 1.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("server ended %s\n", WIFEXITED(status) ? "normally" : "abnormally");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
