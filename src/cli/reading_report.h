#pragma once
// The report of `corvane read`: one screenshot's reading as text for a person or as JSON.

#include <string>
#include <vector>

#include "sim/screenshot/screenshot_read.h"

namespace corvane::cli {

std::string readingText(const std::string& file, const sim::ScreenshotReading& r);
std::string readingJson(const std::string& file, const sim::ScreenshotReading& r);
// The readings of several files, as `corvane read --json` prints them: the one reading's
// object for one file, an array of them for several.
std::string readingJson(const std::vector<std::string>& files,
                        const std::vector<sim::ScreenshotReading>& readings);

}  // namespace corvane::cli
