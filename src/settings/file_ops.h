#pragma once
// The file-system steps behind reading and saving the settings file. The default
// implementations are the POSIX calls; tests override single steps to make them fail.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::settings {

// The largest settings file that is read. A larger file is read only up to this size, and
// a save refuses to replace it, since writing back the part that was read would lose the
// rest.
inline constexpr std::size_t kMaxSettingsFileBytes = 4u << 20;

enum class ReadStatus {
    Ok,        // the file was read (perhaps empty)
    Missing,   // there is no file at the path
    TooLarge,  // a regular file larger than kMaxSettingsFileBytes: its head was read
    Failed,    // something is there but cannot be read as a regular file
};

// Owns one open file descriptor.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();

  private:
    int fd_ = -1;
};

class FileOps {
  public:
    virtual ~FileOps() = default;

    // Reads the regular file at `path`, at most kMaxSettingsFileBytes of it, into `content`.
    // Never blocks on a pipe or device: anything but a regular file is Failed.
    virtual ReadStatus readFile(const std::filesystem::path& path, std::string& content);

    // Creates a new, empty file with a fresh name in `dir` (mode 0666 less the umask);
    // sets `created` to its path. An invalid descriptor on failure.
    virtual UniqueFd createTemp(const std::filesystem::path& dir, std::string_view stem,
                                std::filesystem::path& created);
    // Writes all of `data`; false on any error or short write.
    virtual bool writeAll(int fd, std::string_view data);
    // Flushes the file's data to the device.
    virtual bool sync(int fd);
    // Atomically replaces `to` by `from`.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file; errors are ignored.
    virtual void remove(const std::filesystem::path& path);
    // Whether a file at `path` can be replaced: its folder takes new files, and an existing
    // file is not read-only. A permission check only; a full disk shows at the write.
    virtual bool canWrite(const std::filesystem::path& path);
};

// Replaces the file at `path` with `content` so that, whatever fails, the path holds either
// the old file or the complete new one: the content goes to a temporary file in the same
// folder, is flushed, takes over the old file's permissions and owner, and is renamed over
// the old file. On failure the temporary file is removed and false returned (errno tells
// why the failed step failed). A symbolic
// link at `path` is followed: its target is replaced and the link kept.
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view content, FileOps& ops);

}  // namespace corvane::settings
