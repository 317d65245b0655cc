#include "platform/system.h"

#include <windows.h>
// These need <windows.h> first.
#include <psapi.h>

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

}  // namespace corvane::platform
