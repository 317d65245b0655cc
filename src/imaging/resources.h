#pragma once
// ResourceStore: the program's pictures by resource id (templates, skin, buttons, icons,
// marker) and by path (sprites of the practice game). Each is decoded from its embedded PNG
// once, on first use. A user may point the store at a folder of their own PNG files, which
// then win over the embedded ones: "<folder>/<id>.png" for a numbered resource, or the same
// relative path as inside resources/ ("<folder>/templates/157.png").

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace corvane::imaging {

class ResourceStore {
  public:
    ResourceStore();

    // Folder whose PNG files replace embedded resources; an empty path turns it off.
    // Clears everything decoded so far.
    void setOverrideFolder(std::filesystem::path folder);
    const std::filesystem::path& overrideFolder() const { return overrideFolder_; }

    // The numbered resource `id` (a file named "<id>.png" anywhere under resources/), or
    // nullptr when there is none. The image lives as long as the store (or until the
    // override folder changes).
    const platform::Image* bitmap(int id);
    // A resource by its path relative to resources/ ("sprites/board.png"), or nullptr.
    const platform::Image* named(std::string_view path);

    // The digit fonts of a resource pack, in the glyph table's layout (reading/glyph_table.h);
    // empty: the built-in fonts. Set it before the first read: readers compile a font once.
    void setGlyphTable(std::vector<std::int32_t> table) { glyphTable_ = std::move(table); }
    const std::vector<std::int32_t>& glyphTable() const { return glyphTable_; }

  private:
    const platform::Image* load(const std::string& key, const std::string& embeddedPath,
                                const std::filesystem::path& overridePath);

    std::map<int, std::string> pathById_;  // numbered embedded files
    std::filesystem::path overrideFolder_;
    std::mutex mutex_;
    std::map<std::string, std::optional<platform::Image>> cache_;
    std::map<int, const platform::Image*> byId_;  // bitmap's answers, pointing into cache_
    std::vector<std::int32_t> glyphTable_;
};

}  // namespace corvane::imaging
