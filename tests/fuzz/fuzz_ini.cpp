// The settings file on any bytes: read, saved unchanged, read again, then edited once and read
// again. Nothing read may be lost or changed by a save, and an accepted edit reads back. The
// bytes are taken as the file's text, or, after FF FE, as a Unicode file's UTF-16LE.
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

// Whether `s` is UTF-8 a Unicode file can hold as it is (no half surrogate pairs).
bool isText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80                 ? 1
                              : c >= 0xC2 && c <= 0xDF ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        if (n == 0 || i + n > s.size())
            return false;
        std::uint32_t code = n == 1 ? c : c & (0xFFu >> (n + 1));
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            code = code << 6 | (b & 0x3Fu);
        }
        const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < lowest[n] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return false;
        i += n;
    }
    return true;
}

bool isUnicode(std::string_view file) {
    return file.substr(0, 2) == "\xFF\xFE";
}

// The file's text, enough to name its entries: a Unicode file (UTF-16LE after its mark)
// decoded, with '?' for half a surrogate pair; the UTF-8 mark dropped.
std::string textOf(std::string_view file) {
    if (file.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(file.substr(3));
    if (!isUnicode(file))
        return std::string(file);
    std::string out;
    const auto unit = [&file](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(file[2 + 2 * k])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(file[3 + 2 * k])) << 8;
    };
    const std::size_t units = (file.size() - 2) / 2;
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t code = unit(k);
        if (code >= 0xD800 && code < 0xDC00 && k + 1 < units && unit(k + 1) >= 0xDC00 &&
            unit(k + 1) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = '?';
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Every section name and key the file spells, as a reader could ask for them (names are
// matched without regard to case, so duplicates in any spelling are asked for too). Lines
// end at CR, LF or both; a header's name is trimmed.
struct Names {
    std::vector<std::string> sections;
    std::vector<std::pair<std::string, std::string>> entries;
};

Names namesIn(std::string_view file) {
    Names n;
    const std::string text = textOf(file);
    std::string_view rest = text;
    std::string section;
    bool inSection = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = trim(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.rfind(']') != std::string_view::npos) {
            section = std::string(trim(line.substr(1, line.rfind(']') - 1)));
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
    // A Unicode file holds text only: bytes that are not are written as U+FFFD, so such an
    // edit is found only under the names the file holds, and reads back with those in place.
    const bool namesAsGiven = !isUnicode(file) || (isText(section) && isText(key));
    const bool valueAsGiven = !isUnicode(file) || isText(value);
    if (namesAsGiven) {
        const auto got = after.findValue(section, key);
        if (!got || (valueAsGiven && *got != expected))
            fail("an edit did not read back");
    }
    const IniDocument original = IniDocument::parse(file);
    for (const auto& [s, k] : names.entries) {
        if (sameName(s, section) && sameName(k, key))
            continue;  // the entry edited
        if (!namesAsGiven && (s + k).find("\xEF\xBF\xBD") != std::string::npos)
            continue;  // perhaps the entry edited, its name spelt as the file holds it
        if (original.findValue(s, k) != after.findValue(s, k))
            fail("an edit changed the reading of another entry");
    }
    return 0;
}
