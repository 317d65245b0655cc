#pragma once
// CConfig: the settings file "Tavrin.ini" beside the executable, read and written one key
// or one batch of keys at a time. It caches nothing: every read reads the file, so a
// CConfig may be created wherever it is needed and dropped afterwards.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "settings/file_ops.h"
#include "settings/ini_document.h"

namespace corvane::settings {

inline constexpr std::string_view kSettingsFileName = "Tavrin.ini";

// The executable's full path; empty when the system cannot tell.
std::filesystem::path executablePath();

// The executable's full path (UTF-8) up to, not including, its last separator. When the executable's
// path is unknown, "." (the working folder), so that the settings still have a home.
std::string programFolder();

// One key of a batched write.
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

class CConfig {
  public:
    // The settings file beside the executable: programFolder() + "/Tavrin.ini".
    CConfig();
    // An explicit settings file (tests, the --settings option).
    explicit CConfig(std::filesystem::path path);
    // As above, with the file steps done by `ops`, which must outlive this object.
    CConfig(std::filesystem::path path, FileOps& ops);
    virtual ~CConfig() = default;

    CConfig(const CConfig&) = default;
    CConfig& operator=(const CConfig&) = default;

    const std::filesystem::path& path() const { return path_; }

    // The file as it is now; a missing, unreadable or foreign file reads as empty, so every
    // key takes its default.
    IniDocument load() const;

    std::int32_t readInt(std::string_view section, std::string_view key, std::int32_t def) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;

    // Each write replaces the whole file atomically (see replaceFileAtomically). False when
    // nothing was written: the file is then exactly as before. Writes are const: the object
    // holds only the path, which a write does not change.
    bool writeInt(std::string_view section, std::string_view key, std::int32_t value) const;
    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    // Sets all entries, in order, and saves them in one replacement of the file. Nothing is
    // written when an entry cannot be set, when the existing file cannot be read in full (it
    // would lose what was not read) or when nothing changes (true then).
    bool write(std::span<const IniEntry> entries) const;

  private:
    FileOps& ops() const { return external_ != nullptr ? *external_ : own_; }

    std::filesystem::path path_;
    FileOps* external_ = nullptr;  // not owned; nullptr means own_
    mutable FileOps own_;          // stateless: the POSIX calls
};

}  // namespace corvane::settings
