#pragma once
// The files under resources/, built into the program (see cmake/EmbedResources.cmake).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace corvane::imaging {

struct EmbeddedFile {
    std::string_view path;  // relative to resources/, with '/' separators: "templates/157.png"
    std::span<const unsigned char> bytes;
};

// Every embedded file, sorted by path.
std::vector<EmbeddedFile> embeddedFiles();

}  // namespace corvane::imaging
