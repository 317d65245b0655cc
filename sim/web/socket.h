#pragma once
// The few socket steps the practice server's connection loop takes, one form per system
// (socket_posix.cpp: BSD sockets and poll; socket_win32.cpp: Winsock and WSAPoll). The loop
// itself stays the same on both.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::sim::web::net {

// A system socket (a descriptor on POSIX, a SOCKET on Windows); kNoSocket when none.
using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// A TCP socket listening on 127.0.0.1:`port` (any free port for 0). kNoSocket on failure;
// `bound` is the port it listens on.
Socket listenOnLoopback(int port, int& bound);
// The next connection waiting on `listening`, without delay on small writes; kNoSocket if none.
Socket acceptConnection(Socket listening);
void closeSocket(Socket s);

// Up to `size` bytes received: the count, 0 when the peer has closed, < 0 on error.
std::ptrdiff_t receiveSome(Socket s, char* buffer, std::size_t size);
// Some of `size` bytes sent (never raising a signal): the count, < 0 on error.
std::ptrdiff_t sendSome(Socket s, const char* data, std::size_t size);

// The address of the socket's own end (peer false) or of the other end, as dotted text and
// port; false when it has none.
bool address(Socket s, bool peer, std::string& ip, int& port);

// One socket to watch: for bytes to read (or a connection to accept), or for room to write.
struct Watch {
    Socket socket = kNoSocket;
    bool forWriting = false;
    bool ready = false;  // set by waitFor: readable (or closed, or in error) / writable
};
// Waits until one of `watches` is ready, or `timeout` has passed (at most about a second
// per call is usual). False on an error of the wait itself (not of one socket).
bool waitFor(std::vector<Watch>& watches, std::chrono::milliseconds timeout);

// Wakes a thread waiting in waitFor from any other thread: watch socket() for reading.
class Waker {
  public:
    Waker();
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    bool ok() const { return readEnd_ != kNoSocket; }
    Socket socket() const { return readEnd_; }
    void wake();   // any thread
    void drain();  // the waiting thread, once socket() is ready

  private:
    Socket readEnd_ = kNoSocket;
    Socket writeEnd_ = kNoSocket;
};

}  // namespace corvane::sim::web::net
