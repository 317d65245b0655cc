#pragma once
// System: the few facts about this process and steps on files that the C++ library does not
// offer portably. One implementation per operating system (posix/, win32/); the rest of the
// program stays free of system headers.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace corvane::platform {

// The running program's full path; empty when the system cannot tell.
std::filesystem::path executablePath();

// The largest resident memory of this process so far, in KiB; 0 when unknown.
std::int64_t peakResidentKb();

// Replaces `to` by `from` in one step: `to` names either its old file or the whole of `from`,
// never nothing, and the change is on the device when this returns true. `from` and `to` are
// in the same folder.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The user's requests to stop a command that runs until told (Ctrl+C in its console; SIGTERM
// on POSIX; Ctrl+Break or closing the console on Windows), taken by a waiting thread instead
// of ending the process. Make one before starting any thread, in the thread that waits; one
// at a time.
class StopRequests {
  public:
    StopRequests();
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // Blocks until the user asks to stop or someone calls raise().
    void wait();
    // Ends wait() as a request would, from any thread.
    void raise();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace corvane::platform
