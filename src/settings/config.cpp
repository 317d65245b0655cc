/*
 * Finds the settings file beside the executable and turns every read and write into a whole-file
 * round trip through IniDocument, with no state but the path and the FileOps in use. A read parses
 * whatever ops().readFile returned. A write reads the current text, applies each entry to the
 * parsed document, serializes it and passes the result to replaceFileAtomically only when the text
 * differs.
 */
#include "settings/config.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/system.h"

namespace corvane::settings {

namespace fs = std::filesystem;

namespace {

fs::path utf8Path(const std::string& text) {
    // Building from a u8string makes the bytes count as UTF-8 rather than the system's narrow
    // encoding, so non-ASCII folder names survive.
    return fs::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

fs::path executablePath() {
    return platform::executablePath();
}

std::string programFolder() {
    // UTF-8 on every system, with the system's own separators.
    const auto u8 = executablePath().u8string();
    const std::string exe(u8.begin(), u8.end());
    // On Windows both '\\' and '/' end a folder, elsewhere only '/'; "C:\\Games\\app.exe" gives
    // "C:\\Games", and an empty path gives ".".
    const std::size_t slash = exe.find_last_of(fs::path::preferred_separator == '\\' ? "\\/" : "/");
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// Textual, like the path it mirrors: the file name replaces everything after the last '/',
// so an executable in "/" still gets "/Tavrin.ini".
CConfig::CConfig() : path_(utf8Path(programFolder() + "/" + std::string(kSettingsFileName))) {}

CConfig::CConfig(fs::path path) : path_(std::move(path)) {}

CConfig::CConfig(fs::path path, FileOps& ops) : path_(std::move(path)), external_(&ops) {}

IniDocument CConfig::load() const {
    std::string content;
    const ReadStatus status = ops().readFile(path_, content);
    // A TooLarge read holds only the first kMaxSettingsFileBytes bytes; reading still parses that
    // prefix, whereas write refuses it.
    if (status == ReadStatus::Ok || status == ReadStatus::TooLarge) {
        return IniDocument::parse(content);
    }
    return IniDocument();
}

std::int32_t CConfig::readInt(std::string_view section, std::string_view key, std::int32_t def) const {
    return load().readInt(section, key, def);
}

std::string CConfig::readString(std::string_view section, std::string_view key, std::string_view def) const {
    return load().readString(section, key, def);
}

bool CConfig::writeInt(std::string_view section, std::string_view key, std::int32_t value) const {
    return writeString(section, key, std::to_string(value));
}

bool CConfig::writeString(std::string_view section, std::string_view key, std::string_view value) const {
    const IniEntry entry{std::string(section), std::string(key), std::string(value)};
    return write(std::span<const IniEntry>(&entry, 1));
}

bool CConfig::write(std::span<const IniEntry> entries) const {
    std::string content;
    const ReadStatus status = ops().readFile(path_, content);
    // Missing counts as empty so the first write creates the file; rewriting from a truncated or
    // failed read would drop the unread part, and EFBIG tells an errno reporter why.
    if (status != ReadStatus::Ok && status != ReadStatus::Missing) {
        if (status == ReadStatus::TooLarge)
            errno = EFBIG;
        return false;
    }
    IniDocument doc = IniDocument::parse(content);
    for (const IniEntry& e : entries) {
        // One rejected entry stops the batch before anything is written, so earlier entries are
        // not saved either.
        if (!doc.set(e.section, e.key, e.value)) {
            return false;
        }
    }
    std::string updated = doc.serialize();
    // Equal text leaves the file and its timestamps untouched; an empty batch on a missing file
    // creates nothing.
    if (updated == content) {
        return true;
    }
    return replaceFileAtomically(path_, updated, ops());
}

}  // namespace corvane::settings
