#pragma once
// The program's diagnostic log: one line per event, each under a category, written to
// standard error or to a file. Off until a front end switches it on (`--verbose`, `--log
// FILE`, `simulate --trace`), and then cheap to ask about: call sites test enabled() before
// they build a message. Any thread may write; lines never interleave.
//
// Lines read "  12.345 [x11] text" with the seconds since the log was opened, or "[x11] text"
// where the caller gives its own times (the simulated desktop's virtual clock).

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace corvane::log {

enum class Category : std::uint8_t { Backend, Locator, Reader, Input, Settings, X11, Win32, Trace };
inline constexpr int kCategoryCount = 8;

// "backend", "locator", "reader", "input", "settings", "x11", "win32", "trace".
const char* categoryName(Category c);

// Where the lines go. A sink receives the category and the text without its prefix.
using Sink = std::function<void(Category, std::string_view)>;

struct Options {
    bool timestamps = true;  // prefix each line with the seconds since open()
};

// Switches the log on, writing to standard error. Every category is enabled.
void openStandardError(const Options& options = {});
// Switches the log on, writing to the file at `path` (replaced). False, with the log left as
// it was, when the file cannot be opened; `error` then says why.
bool openFile(const std::string& path, std::string& error, const Options& options = {});
// Switches the log on with `sink` as its destination (tests, and front ends that show it).
void openSink(Sink sink);
// Switches the log off and closes its file.
void close();

// Whether lines of `category` are written now.
bool enabled(Category category);
// Turns one category on or off while the log is open.
void setEnabled(Category category, bool on);

// Writes one line (a trailing newline in `text` is not needed).
void write(Category category, std::string_view text);

// Writes the parts streamed one after another, when `category` is enabled.
template <typename... Parts>
void line(Category category, const Parts&... parts) {
    if (!enabled(category))
        return;
    std::ostringstream s;
    (s << ... << parts);
    write(category, s.str());
}

}  // namespace corvane::log
