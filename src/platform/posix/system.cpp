#include "platform/system.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace corvane::platform {

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::int64_t peakResidentKb() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0;
    return static_cast<std::int64_t>(u.ru_maxrss);
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // Make the rename itself durable; a failure here cannot undo the replacement any more.
    std::filesystem::path dir = to.parent_path();
    if (dir.empty())
        dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

}  // namespace corvane::platform
