#include "settings/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace corvane::settings {

namespace fs = std::filesystem;

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

ReadStatus FileOps::readFile(const fs::path& path, std::string& content) {
    content.clear();
    // O_NONBLOCK keeps a FIFO at the path from stalling the open; anything that is not a
    // regular file is refused right after.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return ReadStatus::Failed;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    const bool tooLarge = size > kMaxSettingsFileBytes;
    content.resize(tooLarge ? kMaxSettingsFileBytes : size);
    std::size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd.get(), content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            content.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) {
            break;  // the file shrank while being read: keep what is there
        }
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return tooLarge ? ReadStatus::TooLarge : ReadStatus::Ok;
}

UniqueFd FileOps::createTemp(const fs::path& dir, std::string_view stem, fs::path& created) {
    const auto salt =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = dir / ("." + std::string(stem) + ".tmp-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(salt + attempt));
        UniqueFd fd(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd) {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return UniqueFd();
}

bool FileOps::writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool FileOps::sync(int fd) {
    return ::fsync(fd) == 0;
}

bool FileOps::rename(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void FileOps::remove(const fs::path& path) {
    ::unlink(path.c_str());
}

bool replaceFileAtomically(const fs::path& path, std::string_view content, FileOps& ops) {
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::weakly_canonical(path, ec);
        if (ec) {
            return false;
        }
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;

    fs::path temp;
    UniqueFd fd = ops.createTemp(dir, target.filename().string(), temp);
    if (!fd) {
        return false;
    }
    bool ok = ops.writeAll(fd.get(), content);
    if (ok && hadOld) {
        // Keep the old file's permissions, and its owner when we are allowed to.
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
        if (ok && ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Handing the file to its old owner needs privileges; without them it stays ours.
        }
    }
    ok = ok && ops.sync(fd.get());
    ok = ::close(fd.release()) == 0 && ok;
    ok = ok && ops.rename(temp, target);
    if (!ok) {
        ops.remove(temp);
        return false;
    }
    // Make the rename itself durable; a failure here cannot undo the save any more.
    UniqueFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd) {
        ::fsync(dirFd.get());
    }
    return true;
}

}  // namespace corvane::settings
