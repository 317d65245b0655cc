/*
 * Keeps one process-wide log destination in a function-static State guarded by a mutex, beside an
 * atomic bit mask that lets enabled() skip the lock. Each open goes through openWith, which
 * releases the old destination, installs the new one and enables every category. write tests the
 * mask, trims trailing newlines, then under the lock hands the text to the sink or prints a
 * prefixed, optionally timestamped line and flushes it.
 */
#include "log/log.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace corvane::log {

namespace {

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;  // owned unless it is stderr
    bool ownsFile = false;
    Sink sink;
    Options options;
    std::chrono::steady_clock::time_point opened;
};

State& state() {
    static State s;
    return s;
}

// One bit per category; zero while the log is closed, so enabled() is one atomic load.
std::atomic<std::uint32_t> enabledMask{0};
// With 8 categories this is 0xFF.
constexpr std::uint32_t kAll = (1u << kCategoryCount) - 1;

std::uint32_t bit(Category c) {
    return 1u << static_cast<unsigned>(c);
}

// With the state's mutex held.
void release(State& s) {
    // Standard error is never closed because it is stored with ownsFile false.
    if (s.ownsFile && s.file)
        std::fclose(s.file);
    s.file = nullptr;
    s.ownsFile = false;
    s.sink = nullptr;
}

void openWith(std::FILE* file, bool owns, Sink sink, const Options& options) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    release(s);
    s.file = file;
    s.ownsFile = owns;
    s.sink = std::move(sink);
    s.options = options;
    s.opened = std::chrono::steady_clock::now();
    // Every open re-enables all categories, dropping earlier setEnabled choices.
    enabledMask.store(kAll, std::memory_order_release);
}

}  // namespace

const char* categoryName(Category c) {
    static constexpr std::array<const char*, kCategoryCount> kNames{"backend",  "locator", "reader", "input",
                                                                    "settings", "x11",     "win32",  "trace"};
    const auto i = static_cast<std::size_t>(c);
    // Values outside the eight categories come back as "?".
    return i < kNames.size() ? kNames[i] : "?";
}

void openStandardError(const Options& options) {
    openWith(stderr, false, nullptr, options);
}

bool openFile(const std::string& path, std::string& error, const Options& options) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        // errno is read right after fopen fails, and the current destination is left untouched.
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    openWith(f, true, nullptr, options);
    return true;
}

void openSink(Sink sink) {
    // A sink never gets timestamps; write returns in its sink branch before the timestamp step
    // anyway.
    openWith(nullptr, false, std::move(sink), Options{false});
}

void close() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The mask is cleared first, so new writes stop at the lock-free check; a writer already past
    // it finds no file or sink and returns.
    enabledMask.store(0, std::memory_order_release);
    release(s);
}

bool enabled(Category category) {
    return (enabledMask.load(std::memory_order_acquire) & bit(category)) != 0;
}

void setEnabled(Category category, bool on) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // While closed, the mask stays zero so no category can be switched on.
    if (!s.file && !s.sink)
        return;
    if (on)
        enabledMask.fetch_or(bit(category), std::memory_order_acq_rel);
    else
        enabledMask.fetch_and(~bit(category), std::memory_order_acq_rel);
}

void write(Category category, std::string_view text) {
    if (!enabled(category))
        return;
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        s.sink(category, text);
        return;
    }
    if (!s.file)
        return;
    if (s.options.timestamps) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - s.opened).count();
        std::fprintf(s.file, "%8.3f ", seconds);
    }
    // %.*s bounds the output because a string_view need not end in a null character.
    std::fprintf(s.file, "[%s] %.*s\n", categoryName(category), static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
}

}  // namespace corvane::log
