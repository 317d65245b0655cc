#pragma once
// A bare TCP client for the practice server's tests and load run: sends bytes exactly as
// given (malformed, cut short, oversized), which no HTTP library would send.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace corvane::sim::web::test {

// A connection to the server on the loopback port, sends and receives bounded by
// `timeoutSeconds`; -1 when none could be made.
inline int connectTo(int port, int timeoutSeconds = 10) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{timeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends what the server takes of `bytes` (then ends the sending side when `halfClose`) and
// reads until the server closes: the reply's first line, "closed" for a connection closed
// without a reply, "timeout" when `timeoutSeconds` passed without one, "no connection".
inline std::string talk(int port, const std::string& bytes, int timeoutSeconds = 10, bool halfClose = true) {
    const int fd = connectTo(port, timeoutSeconds);
    if (fd < 0)
        return "no connection";
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    if (halfClose)
        shutdown(fd, SHUT_WR);
    std::string reply;
    char buf[4096];
    ssize_t n = 0;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0 && reply.size() < (1u << 20))
        reply.append(buf, static_cast<std::size_t>(n));
    const int error = errno;
    close(fd);
    if (reply.empty())
        return n < 0 && (error == EAGAIN || error == EWOULDBLOCK) ? "timeout" : "closed";  // or reset
    return reply.substr(0, reply.find("\r\n"));
}

}  // namespace corvane::sim::web::test
