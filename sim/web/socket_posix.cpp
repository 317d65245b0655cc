/*
 * POSIX forms of the practice server's socket steps: a loopback listener, accepting with small
 * writes sent at once, raw receive and send, address lookup, a poll-based wait and a pipe-based
 * waker. Descriptors travel as Socket and are narrowed back to int by fd(). Every descriptor is
 * opened close-on-exec.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "sim/web/socket.h"

namespace corvane::sim::web::net {

namespace {
int fd(Socket s) {
    return static_cast<int>(s);
}
}  // namespace

Socket listenOnLoopback(int port, int& bound) {
    bound = -1;
    if (port < 0 || port > 65535)
        return kNoSocket;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return kNoSocket;
    const int yes = 1;
    // Lets a restarted server bind the same port while old connections to it still linger in
    // TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // getsockname reads back the port really bound, which for port 0 is the one the system chose;
    // any failing step closes the socket.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 128) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(s);
        return kNoSocket;
    }
    bound = ntohs(a.sin_port);
    return s;
}

Socket acceptConnection(Socket listening) {
    const int s = accept4(fd(listening), nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0)
        return kNoSocket;
    const int yes = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return s;
}

void closeSocket(Socket s) {
    if (s != kNoSocket)
        close(fd(s));
}

std::ptrdiff_t receiveSome(Socket s, char* buffer, std::size_t size) {
    return recv(fd(s), buffer, size, 0);
}

std::ptrdiff_t sendSome(Socket s, const char* data, std::size_t size) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
    return send(fd(s), data, size, MSG_NOSIGNAL);
}

bool address(Socket s, bool peer, std::string& ip, int& port) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const int r = peer ? getpeername(fd(s), reinterpret_cast<sockaddr*>(&a), &len)
                       : getsockname(fd(s), reinterpret_cast<sockaddr*>(&a), &len);
    // Only IPv4 addresses are reported.
    if (r != 0 || a.sin_family != AF_INET)
        return false;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(a.sin_port);
    return true;
}

bool waitFor(std::vector<Watch>& watches, std::chrono::milliseconds timeout) {
    std::vector<pollfd> fds;
    fds.reserve(watches.size());
    for (const Watch& w : watches)
        fds.push_back({fd(w.socket), static_cast<short>(w.forWriting ? POLLOUT : POLLIN), 0});
    // Clamped to 0..60000 ms so a negative timeout cannot make poll wait forever and the count
    // fits an int.
    const int ms = static_cast<int>(std::clamp<std::int64_t>(timeout.count(), 0, 60000));
    const int r = poll(fds.data(), fds.size(), ms);
    // On timeout or error r is not positive, so nothing is marked ready; any revents, hang-up or
    // error included, counts as ready.
    for (std::size_t i = 0; i < watches.size(); ++i) watches[i].ready = r > 0 && fds[i].revents != 0;
    // An interrupted poll counts as success with nothing ready.
    return r >= 0 || errno == EINTR;
}

Waker::Waker() {
    int ends[2];
    // Non-blocking ends keep wake from blocking on a full pipe and let drain stop once empty; if
    // pipe2 fails both ends stay kNoSocket and ok() is false.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
    }
}

Waker::~Waker() {
    closeSocket(readEnd_);
    closeSocket(writeEnd_);
}

void Waker::wake() {
    const char c = 0;
    [[maybe_unused]] const ssize_t n =
        ::write(fd(writeEnd_), &c, 1);  // full pipe: a wake-up is pending anyway
}

void Waker::drain() {
    char bytes[64];
    // Reads until the pipe is empty, so many wakes collapse into one.
    while (::read(fd(readEnd_), bytes, sizeof bytes) > 0) {
    }
}

}  // namespace corvane::sim::web::net
