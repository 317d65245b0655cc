#include "reading/glyph_table.h"

#include <algorithm>

namespace corvane::reading {

std::optional<FontSection> findFontSection(std::span<const std::int32_t> table, std::int32_t fontId) {
    if (fontId <= kSectionEnd)
        return std::nullopt;
    const auto header = std::find(table.begin(), table.end(), fontId);
    if (table.end() - header < 3)
        return std::nullopt;
    const auto first = header + 3;
    const auto end = std::find(first, table.end(), kSectionEnd);
    return FontSection{fontId, *(header + 1), std::span<const std::int32_t>(first, end)};
}

char characterOfCode(std::int32_t code) {
    if (code == kZeroCode)
        return '0';
    if (code >= -9 && code <= -1)
        return static_cast<char>('0' - code);
    if (code <= -32 && code >= -126)
        return static_cast<char>(-code);
    return '.';
}

bool GlyphCursor::next(std::span<const std::int32_t>& rows, std::int32_t& code) {
    const auto end = std::find_if(rest_.begin(), rest_.end(), [](std::int32_t v) { return v < 0; });
    if (end == rest_.end()) {
        rest_ = {};
        return false;
    }
    rows = std::span<const std::int32_t>(rest_.begin(), end);
    code = *end;
    rest_ = std::span<const std::int32_t>(end + 1, rest_.end());
    return true;
}

}  // namespace corvane::reading
