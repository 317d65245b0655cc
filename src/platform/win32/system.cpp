#include "platform/system.h"

#include <windows.h>
// These need <windows.h> first.
#include <psapi.h>

#include <atomic>
#include <string>

namespace corvane::platform {

std::filesystem::path executablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        if (buffer.size() >= 32768)  // the longest path Windows has
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::int64_t peakResidentKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<std::int64_t>(counters.PeakWorkingSetSize / 1024);
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Write-through: the call returns only once the move is on the device.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The console's control events arrive on a thread of their own: the handler sets an event
// that wait() waits for, and tells the system the event is handled (the process goes on).
namespace {
std::atomic<HANDLE> stopEvent{nullptr};

BOOL WINAPI onConsoleControl(DWORD) {
    const HANDLE event = stopEvent.load();
    if (!event)
        return FALSE;
    SetEvent(event);
    return TRUE;
}
}  // namespace

struct StopRequests::State {
    HANDLE event;
};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
    state_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    stopEvent.store(state_->event);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

StopRequests::~StopRequests() {
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    stopEvent.store(nullptr);
    if (state_->event)
        CloseHandle(state_->event);
}

void StopRequests::wait() {
    if (state_->event)
        WaitForSingleObject(state_->event, INFINITE);
}

void StopRequests::raise() {
    if (state_->event)
        SetEvent(state_->event);
}

}  // namespace corvane::platform
