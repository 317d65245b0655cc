// The settings file on any bytes: read, saved unchanged, read again, then edited once and read
// again. Nothing read may be lost or changed by a save, and an accepted edit reads back.
//
// Input: section, key and value of the edit (each a length byte and its bytes), then the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "settings/ini_document.h"

using corvane::settings::IniDocument;

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Every section name and key the file spells, as a reader could ask for them (names are
// matched without regard to case, so duplicates in any spelling are asked for too).
struct Names {
    std::vector<std::string> sections;
    std::vector<std::pair<std::string, std::string>> entries;
};

Names namesIn(std::string_view file) {
    Names n;
    std::string section;
    bool inSection = false;
    while (!file.empty()) {
        const std::size_t nl = file.find('\n');
        const std::string_view line = trim(file.substr(0, nl));
        file.remove_prefix(nl == std::string_view::npos ? file.size() : nl + 1);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.rfind(']') != std::string_view::npos) {
            section = std::string(line.substr(1, line.rfind(']') - 1));
            n.sections.push_back(section);
            inSection = true;
        } else if (inSection) {
            n.entries.emplace_back(section, std::string(line.substr(0, line.find('='))));
        }
    }
    return n;
}

void expectSameReads(const IniDocument& a, const IniDocument& b, const Names& names) {
    for (const auto& [section, key] : names.entries) {
        if (a.findValue(section, key) != b.findValue(section, key))
            fail("a value changed across save and reload");
        if (a.readString(section, key, "?") != b.readString(section, key, "?"))
            fail("a string changed across save and reload");
        if (a.readInt(section, key, -7) != b.readInt(section, key, -7))
            fail("a number changed across save and reload");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::Input in(data, size);
    const std::string section = in.text(), key = in.text(), value = in.text();
    const std::string file = in.rest();

    IniDocument doc = IniDocument::parse(file);
    const std::string saved = doc.serialize();
    if (saved != file)
        fail("an unedited file did not save byte for byte");
    const IniDocument reloaded = IniDocument::parse(saved);
    const Names names = namesIn(file);
    expectSameReads(doc, reloaded, names);

    // One edit: every other entry reads as before, and the edited one reads back as written
    // (leading white space dropped, cut at a line break or NUL, trailing white space trimmed).
    if (!doc.set(section, key, value)) {
        if (doc.serialize() != file)
            fail("a refused edit changed the file");
        return 0;
    }
    const std::string edited = doc.serialize();
    const IniDocument after = IniDocument::parse(edited);
    std::string_view expected = value;
    while (!expected.empty() && isSpace(expected.front())) expected.remove_prefix(1);
    expected = expected.substr(0, expected.find_first_of(std::string_view("\r\n\0", 3)));
    expected = trim(expected);
    const auto got = after.findValue(section, key);
    if (!got || *got != expected)
        fail("an edit did not read back");
    const IniDocument original = IniDocument::parse(file);
    for (const auto& [s, k] : names.entries) {
        if (sameName(s, section) && sameName(k, key))
            continue;  // the entry edited
        if (original.findValue(s, k) != after.findValue(s, k))
            fail("an edit changed the reading of another entry");
    }
    return 0;
}
