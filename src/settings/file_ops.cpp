/*
 * Carries out the file steps behind the settings: a bounded read of a regular file, an exclusive
 * temporary beside a target, full writes, sync, rename and removal, through the C runtime on
 * Windows and POSIX calls elsewhere. replaceFileAtomically chains them: it resolves a symlinked
 * target, creates the temporary in the target's folder, writes, copies the old mode and owner,
 * syncs, closes and renames over the target. Any failure removes the temporary and keeps the
 * failing step's errno. UniqueFd owns a descriptor and closes it when destroyed or reassigned
 * unless it was released.
 */
#include "settings/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "platform/system.h"

namespace corvane::settings {

namespace fs = std::filesystem;

namespace {

// The C runtime's descriptors. On Windows paths are wide, files are opened in binary mode
// and not inherited, and a file has no POSIX mode or owner to carry over to its successor.
#ifdef _WIN32
bool writable(const fs::path& path) {
    // Mode 2 asks _waccess about write permission.
    return ::_waccess(path.c_str(), 2) == 0;
}
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT;
int openPath(const fs::path& path, int flags, int mode = 0) {
    return ::_wopen(path.c_str(), flags, mode);
}
int readSome(int fd, char* out, std::size_t n) {
    // The count is clamped to 1 GiB because _read takes an unsigned count and returns int; the
    // callers' loops ask again for the rest.
    return ::_read(fd, out, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int writeSome(int fd, const char* data, std::size_t n) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
bool syncFd(int fd) {
    return ::_commit(fd) == 0;
}
bool keepModeAndOwner(const fs::path&, int) {
    return true;
}
#else
bool writable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}
// O_NONBLOCK keeps a FIFO at the path from stalling the open; anything that is not a
// regular file is refused right after.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
// With O_EXCL an existing name, a symlink included, fails with EEXIST instead of being opened.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
int openPath(const fs::path& path, int flags, int mode = 0) {
    return ::open(path.c_str(), flags, mode);
}
ssize_t readSome(int fd, char* out, std::size_t n) {
    return ::read(fd, out, n);
}
ssize_t writeSome(int fd, const char* data, std::size_t n) {
    return ::write(fd, data, n);
}
bool syncFd(int fd) {
    return ::fsync(fd) == 0;
}
// Keeps the old file's permissions, and its owner when we are allowed to.
bool keepModeAndOwner(const fs::path& old, int fd) {
    struct stat st {};
    if (::stat(old.c_str(), &st) != 0)
        return true;  // no old file
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits;
    // failing here fails the whole replacement.
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        return false;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Handing the file to its old owner needs privileges; without them it stays ours.
    }
    return true;
}
#endif

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        // release leaves other at -1, so its destructor does not close the descriptor now held
        // here.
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
    UniqueFd fd(openPath(path, kReadFlags));
    if (!fd) {
        // ENOENT, which also covers a missing folder on the way, is the only error that reads as
        // Missing.
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat st {};
    // S_ISREG rejects the directories, FIFOs and devices that the non-blocking open lets through.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return ReadStatus::Failed;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    const bool tooLarge = size > kMaxSettingsFileBytes;
    // A file larger than the cap is read only up to kMaxSettingsFileBytes bytes and reported as
    // TooLarge.
    content.resize(tooLarge ? kMaxSettingsFileBytes : size);
    std::size_t got = 0;
    while (got < content.size()) {
        const auto n = readSome(fd.get(), content.data() + got, content.size() - got);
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
    // When the file shrank, got is below the planned size and the text ends at the last byte
    // actually read.
    content.resize(got);
    return tooLarge ? ReadStatus::TooLarge : ReadStatus::Ok;
}

UniqueFd FileOps::createTemp(const fs::path& dir, std::string_view stem, fs::path& created) {
    // The pid plus a clock-derived number makes clashes unlikely: for stem "Tavrin.ini" and pid
    // 1234 the name is ".Tavrin.ini.tmp-1234-<salt+attempt>", and EEXIST moves on to the next
    // number, at most 16 times.
    const auto salt =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = dir / ("." + std::string(stem) + ".tmp-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(salt + attempt));
        // 0666 is narrowed by the umask; keepModeAndOwner later sets the old file's mode when one
        // exists.
        UniqueFd fd(openPath(candidate, kCreateFlags, 0666));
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
        const auto n = writeSome(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure so the loop cannot spin forever.
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool FileOps::sync(int fd) {
    return syncFd(fd);
}

bool FileOps::rename(const fs::path& from, const fs::path& to) {
    return platform::replaceFile(from, to);
}

void FileOps::remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

bool FileOps::canWrite(const fs::path& path) {
    // Replacement creates a temporary in the folder and renames it, so the folder must be
    // writable, and an existing file must be writable too.
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    std::error_code ec;
    if (fs::exists(path, ec) && !writable(path))
        return false;
    return writable(dir);
}

bool replaceFileAtomically(const fs::path& path, std::string_view content, FileOps& ops) {
    fs::path target = path;
    std::error_code ec;
    // Resolving the link puts the temporary beside the real file, so the rename replaces the file
    // rather than the link.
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
    fs::path temp;
    UniqueFd fd = ops.createTemp(dir, target.filename().string(), temp);
    if (!fd) {
        return false;
    }
    bool ok = ops.writeAll(fd.get(), content);
    ok = ok && keepModeAndOwner(target, fd.get());
    // Syncing before the rename keeps a crash from leaving the target name on a file whose content
    // never reached the disk.
    ok = ok && ops.sync(fd.get());
    // close is evaluated first, so it runs even after a failed step, and a close error fails the
    // replacement.
    ok = ::close(fd.release()) == 0 && ok;
    ok = ok && ops.rename(temp, target);
    if (!ok) {
        // errno is saved because remove may overwrite it.
        const int err = errno;  // the failed step's reason, for the user
        ops.remove(temp);
        errno = err;
    }
    return ok;
}

}  // namespace corvane::settings
