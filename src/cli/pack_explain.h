#pragma once
// What `corvane pack check` and `corvane read --explain` print about one screenshot: which
// anchor matched where (each anchor's best score against the score it needs), which
// detector templates matched, and each number read with the score of each of its glyphs.

#include <filesystem>
#include <string>

#include "platform/image.h"

namespace corvane::cli {

// The explanation of `picture` (a browser window as the program captures it) read with the
// pack in `pack` (empty: the built-in pack). `name` heads it.
std::string explainScreenshot(const std::string& name, const platform::Image& picture,
                              const std::filesystem::path& pack);

}  // namespace corvane::cli
