#pragma once
// A resource pack: a folder that replaces what the program recognises the game by.
//
//   <pack>/templates/157.png (or <pack>/157.png)   templates and pictures by resource id
//   <pack>/fonts/2010.txt, 2011.txt, 2012.txt      the digit fonts (glyph_font_text.h)
//
// Whatever the pack leaves out stays built in. A pack with a damaged file is not used at
// all: the errors name the file (and the line, for a font) and the built-in pack stays.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/resources.h"

namespace corvane::reading {

// The fonts a pack may replace, in the order of the built-in table.
inline constexpr std::int32_t kPackFontIds[] = {2012, 2011, 2010};

// The file of font `id` in a pack folder.
std::filesystem::path packFontFile(const std::filesystem::path& folder, std::int32_t id);

// Checks the pack in `folder` and, when it has no fault, makes `store` use it (pictures and
// fonts; set it before the first read). Returns the faults, each "FILE[:LINE]: what"; when
// there are any, `store` is left as it was.
std::vector<std::string> loadPack(imaging::ResourceStore& store, const std::filesystem::path& folder);

// The glyph table of the pack in `folder` (its fonts, the built-in ones for those it lacks),
// or an empty table with `errors` filled.
std::vector<std::int32_t> packGlyphTable(const std::filesystem::path& folder,
                                         std::vector<std::string>& errors);

}  // namespace corvane::reading
