#pragma once
// The report of `corvane read`: one screenshot's reading as text for a person or as JSON.

#include <string>

#include "sim/screenshot/screenshot_read.h"

namespace corvane::cli {

std::string readingText(const std::string& file, const sim::ScreenshotReading& r);
std::string readingJson(const std::string& file, const sim::ScreenshotReading& r);

}  // namespace corvane::cli
