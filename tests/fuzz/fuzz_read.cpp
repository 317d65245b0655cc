// The whole of `corvane read` on any file: decoded as a PNG picture (any size, any content,
// cut short), located, read, handed to the engine and reported as text and JSON. The last
// byte of the file chooses a normal browser window or one in app mode (a PNG file ignores
// bytes after its end).

#include <cstdint>
#include <cstdlib>
#include <span>

#include "cli/reading_report.h"
#include "imaging/png.h"
#include "sim/screenshot/screenshot_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = corvane::imaging::decodePng(std::span<const unsigned char>(data, size));
    if (!picture)
        return 0;
    const bool appMode = size > 0 && (data[size - 1] & 1) != 0;
    corvane::sim::ScreenshotReader reader(appMode);
    const auto reading = reader.read(*picture);
    const auto text = corvane::cli::readingText("fuzz.png", reading);
    const auto json = corvane::cli::readingJson("fuzz.png", reading);
    if (text.empty() || json.empty())
        std::abort();  // every reading is reported
    return 0;
}
