/*
 * Checks a resource pack folder and installs it. Every PNG below the folder must decode and every
 * font file present must parse. Only when nothing failed does the store get the folder, along with
 * a glyph table built from the pack's fonts and the built-in sections for the rest.
 */
#include "reading/resource_pack.h"

#include <fstream>
#include <sstream>

#include "imaging/png.h"
#include "reading/glyph_font_text.h"
#include "reading/glyph_table.h"

namespace corvane::reading {

namespace {

// Font files above 4 MiB are rejected before they are read into memory.
constexpr std::uintmax_t kMaxFontFileBytes = 4 * 1024 * 1024;

}  // namespace

std::filesystem::path packFontFile(const std::filesystem::path& folder, std::int32_t id) {
    return folder / "fonts" / (std::to_string(id) + ".txt");
}

std::vector<std::int32_t> packGlyphTable(const std::filesystem::path& folder,
                                         std::vector<std::string>& errors) {
    std::vector<std::int32_t> table;
    // Sections are appended in kPackFontIds order, each complete with header and end mark, so
    // findFontSection can find every id in the result.
    for (std::int32_t id : kPackFontIds) {
        const auto file = packFontFile(folder, id);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            const auto builtIn = findFontSection(glyphTable(), id);
            // A font that is neither in the pack nor built in is left out of the table.
            if (!builtIn)
                continue;
            // The built-in section is rebuilt from its parts: id, threshold and N, then the N
            // style entries, the glyphs and the end mark.
            table.insert(table.end(),
                         {id, builtIn->threshold, static_cast<std::int32_t>(builtIn->style.size())});
            table.insert(table.end(), builtIn->style.begin(), builtIn->style.end());
            table.insert(table.end(), builtIn->glyphs.begin(), builtIn->glyphs.end());
            table.push_back(kSectionEnd);
            continue;
        }
        if (std::filesystem::file_size(file, ec) > kMaxFontFileBytes) {
            errors.push_back(file.string() + ": larger than a font file can be");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A read that stopped before the end of the file counts as a fault; reaching the end does
        // not.
        if (!in && !in.eof()) {
            errors.push_back(file.string() + ": cannot be read");
            continue;
        }
        std::string error;
        auto section = parseFontSection(text.str(), id, error);
        if (!section) {
            // error starts with the line number, which gives "FILE:LINE: what".
            errors.push_back(file.string() + ":" + error);
            continue;
        }
        table.insert(table.end(), section->begin(), section->end());
    }
    // Errors passed in, such as PNG faults from loadPack, also empty the table, so a partial table
    // is never returned.
    if (!errors.empty())
        table.clear();
    return table;
}

std::vector<std::string> loadPack(imaging::ResourceStore& store, const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return {folder.string() + ": not a folder"};
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Only files with the lowercase extension ".png" are decoded for this check.
        if (it->is_regular_file(ec) && it->path().extension() == ".png" && !imaging::readPngFile(it->path()))
            errors.push_back(it->path().string() + ": not a readable PNG image");
    }
    // An iteration error ends the walk and is reported once, for the folder.
    if (ec)
        errors.push_back(folder.string() + ": " + ec.message());
    std::vector<std::int32_t> table = packGlyphTable(folder, errors);
    if (!errors.empty())
        return errors;
    // The store is changed only here, after every check has passed.
    store.setOverrideFolder(folder);
    store.setGlyphTable(std::move(table));
    return {};
}

}  // namespace corvane::reading
