#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "sim/web/socket.h"

namespace corvane::sim::web::net {

namespace {

// Casts the portable handle back to a Winsock SOCKET for API calls; no check is made here.
SOCKET sock(Socket s) {
    return static_cast<SOCKET>(s);
}

// Maps INVALID_SOCKET to kNoSocket so callers never see the Winsock sentinel; any other handle is
// cast as it is.
Socket ours(SOCKET s) {
    return s == INVALID_SOCKET ? kNoSocket : static_cast<Socket>(s);
}

// Winsock is started once for the process, before the first socket, and left running.
bool winsockStarted() {
    // A function-local static runs the lambda once, and C++ makes that initialisation thread-safe;
    // a failed start is remembered, so later calls fail at once without retrying.
    static const bool started = [] {
        WSADATA data;
        // Requests Winsock 2.2; WSAStartup returns 0 on success.
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET newSocket(int type, int protocol) {
    if (!winsockStarted())
        return INVALID_SOCKET;
    // Every socket here is IPv4; WSA_FLAG_NO_HANDLE_INHERIT keeps processes started later from
    // inheriting the handle.
    return WSASocketW(AF_INET, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

// Binds `s` to 127.0.0.1:`port`; the port bound, or -1.
int bindLoopback(SOCKET s, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof a;
    // getsockname reads back the port actually bound, so a request for port 0 returns the
    // ephemeral port the system picked, e.g. 0 in, 51234 out.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return -1;
    return ntohs(a.sin_port);
}

int clampedSize(std::size_t size) {
    // recv and send take an int length, so larger sizes are capped at INT_MAX and the caller
    // simply sees a short count.
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

Socket listenOnLoopback(int port, int& bound) {
    // bound stays -1 on every failure path below.
    bound = -1;
    if (port < 0 || port > 65535)
        return kNoSocket;
    const SOCKET s = newSocket(SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    // Windows lets a second program bind a port in use unless it is exclusive.
    const BOOL yes = TRUE;
    // The result is not checked; binding goes ahead even if the option could not be set.
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
    const int p = bindLoopback(s, port);
    // Backlog of 128 pending connections; on a bind or listen failure the socket is closed before
    // returning.
    if (p < 0 || listen(s, 128) != 0) {
        closesocket(s);
        return kNoSocket;
    }
    bound = p;
    return ours(s);
}

Socket acceptConnection(Socket listening) {
    const SOCKET s = accept(sock(listening), nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    const BOOL yes = TRUE;
    // TCP_NODELAY turns off Nagle's algorithm so small writes go out at once; a failure to set it
    // is ignored.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
    return ours(s);
}

void closeSocket(Socket s) {
    if (s != kNoSocket)
        closesocket(sock(s));
}

// Returns the bytes received, 0 once the peer has closed, or -1 on error.
std::ptrdiff_t receiveSome(Socket s, char* buffer, std::size_t size) {
    const int n = recv(sock(s), buffer, clampedSize(size), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

std::ptrdiff_t sendSome(Socket s, const char* data, std::size_t size) {
    const int n = send(sock(s), data, clampedSize(size), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

// Reads the remote end when peer is true, otherwise the local end; fails for non-IPv4 addresses
// and then leaves ip and port untouched.
bool address(Socket s, bool peer, std::string& ip, int& port) {
    sockaddr_in a{};
    int len = sizeof a;
    const int r = peer ? getpeername(sock(s), reinterpret_cast<sockaddr*>(&a), &len)
                       : getsockname(sock(s), reinterpret_cast<sockaddr*>(&a), &len);
    if (r != 0 || a.sin_family != AF_INET)
        return false;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &a.sin_addr, text, sizeof text))
        return false;
    ip = text;
    port = ntohs(a.sin_port);
    return true;
}

bool waitFor(std::vector<Watch>& watches, std::chrono::milliseconds timeout) {
    std::vector<WSAPOLLFD> fds;
    fds.reserve(watches.size());
    for (const Watch& w : watches)
        fds.push_back({sock(w.socket), static_cast<SHORT>(w.forWriting ? POLLWRNORM : POLLRDNORM), 0});
    // Negative timeouts become 0, a single check with no wait, and long ones are capped at 60
    // seconds; e.g. 90000 ms waits 60000, so a longer wait needs a loop.
    const int ms = static_cast<int>(std::clamp<std::int64_t>(timeout.count(), 0, 60000));
    const int r = WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), ms);
    // revents may also hold POLLERR or POLLHUP, which count as ready, so the next read or write
    // reports the error or close; on timeout or error every watch is marked not ready.
    for (std::size_t i = 0; i < watches.size(); ++i) watches[i].ready = r > 0 && fds[i].revents != 0;
    // True on timeout as well as on activity; only a WSAPoll error returns false.
    return r != SOCKET_ERROR;
}

// Windows polls sockets only, so the wake-up is a datagram that a loopback UDP socket sends
// to itself.
Waker::Waker() {
    const SOCKET s = newSocket(SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return;
    sockaddr_in self{};
    int len = sizeof self;
    u_long nonBlocking = 1;
    // Bound to an ephemeral loopback port and connected to its own address, the socket needs no
    // destination for send and accepts only datagrams from itself; non-blocking mode keeps wake
    // and drain from stalling.
    if (bindLoopback(s, 0) < 0 || getsockname(s, reinterpret_cast<sockaddr*>(&self), &len) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&self), len) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        closesocket(s);
        return;
    }
    // One socket serves as both ends, so the destructor closes it once through readEnd_.
    readEnd_ = writeEnd_ = ours(s);
}

Waker::~Waker() {
    closeSocket(readEnd_);
}

void Waker::wake() {
    // A one-byte datagram to itself makes readEnd_ readable for the poll.
    const char c = 0;
    send(sock(writeEnd_), &c, 1, 0);  // a full buffer: a wake-up is pending anyway
}

void Waker::drain() {
    char bytes[64];
    // Each recv takes one whole datagram; the loop stops when the non-blocking socket has none
    // left and recv fails.
    while (recv(sock(readEnd_), bytes, sizeof bytes, 0) > 0) {
    }
}

}  // namespace corvane::sim::web::net
