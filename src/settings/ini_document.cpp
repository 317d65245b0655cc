#include "settings/ini_document.h"

#include <algorithm>

namespace corvane::settings {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// White space as the private-profile reader sees it: C white space plus the DOS
// end-of-file byte that old files carry.
bool isProfileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view trimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isProfileSpace(s[i])) {
        ++i;
    }
    return s.substr(i);
}

std::string_view trimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isProfileSpace(s[n - 1])) {
        --n;
    }
    return s.substr(0, n);
}

std::string_view trim(std::string_view s) {
    return trimRight(trimLeft(s));
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// What the string reader makes of a raw value: cut at NUL, one pair of enclosing quotes
// removed.
std::string_view stringValue(std::string_view raw) {
    raw = raw.substr(0, raw.find('\0'));
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    return raw;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

}  // namespace

std::int32_t parseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char p = text[i + 1];
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10) {
            i += 2;
        }
    }
    std::uint32_t total = 0;  // unsigned: overflow wraps modulo 2^32 as the reader's does
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base) {
            break;
        }
        total = total * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    if (negative) {
        total = 0u - total;
    }
    return static_cast<std::int32_t>(total);
}

IniDocument IniDocument::parse(std::string_view content) {
    IniDocument doc;
    if (content.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        doc.utf8Bom_ = true;
        content.remove_prefix(kUtf8Bom.size());
    }
    bool endingKnown = false;
    while (!content.empty()) {
        const std::size_t nl = content.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.text = std::string(content);
            content = {};
        } else {
            const bool crlf = nl > 0 && content[nl - 1] == '\r';
            line.text = std::string(content.substr(0, crlf ? nl - 1 : nl));
            line.ending = crlf ? "\r\n" : "\n";
            content.remove_prefix(nl + 1);
            if (!endingKnown) {
                doc.ending_ = line.ending;
                endingKnown = true;
            }
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

IniDocument::Parsed IniDocument::parseLine(std::string_view text) {
    Parsed p;
    const std::string_view t = trim(text);
    if (t.empty()) {
        return p;
    }
    if (t.front() == '[') {
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos) {
            p.kind = Kind::Section;
            p.name = t.substr(1, close - 1);
            return p;
        }
        // A header without its ']' is read as an entry, as the reader it mirrors does.
    }
    p.kind = Kind::Entry;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        p.name = t;
    } else {
        p.name = trimRight(t.substr(0, eq));
        p.value = trimLeft(t.substr(eq + 1));
    }
    return p;
}

std::size_t IniDocument::findSection(std::string_view section) const {
    section = trim(section);
    if (section.empty()) {
        return std::string::npos;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed p = parseLine(lines_[i].text);
        if (p.kind == Kind::Section && equalsNoCase(p.name, section)) {
            return i;
        }
    }
    return std::string::npos;
}

std::size_t IniDocument::findEntry(std::size_t header, std::string_view key) const {
    key = trim(key);
    if (key.empty()) {
        return std::string::npos;
    }
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const Parsed p = parseLine(lines_[i].text);
        if (p.kind == Kind::Section) {
            break;
        }
        if (p.kind == Kind::Entry && equalsNoCase(p.name, key)) {
            return i;
        }
    }
    return std::string::npos;
}

std::optional<std::string_view> IniDocument::findValue(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t entry = findEntry(header, key);
    if (entry == std::string::npos) {
        return std::nullopt;
    }
    return parseLine(lines_[entry].text).value;
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const auto raw = findValue(section, key);
    if (!raw) {
        return std::string(def);
    }
    const std::string_view s = stringValue(*raw);
    return std::string(s.substr(0, kMaxStringLength));
}

std::int32_t IniDocument::readInt(std::string_view section, std::string_view key, std::int32_t def) const {
    const auto raw = findValue(section, key);
    if (!raw) {
        return def;
    }
    const std::string_view s = stringValue(*raw);
    return s.empty() ? def : parseProfileInt(s.substr(0, kMaxStringLength));
}

const std::string& IniDocument::newLineEnding() const {
    return ending_;
}

void IniDocument::insertLine(std::size_t at, std::string text) {
    if (at > 0 && lines_[at - 1].ending.empty()) {
        lines_[at - 1].ending = newLineEnding();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newLineEnding()});
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    constexpr std::string_view kLineBreaks("\r\n\0", 3);
    if (section.empty() || key.empty() || section.find_first_of(kLineBreaks) != std::string_view::npos ||
        section.find(']') != std::string_view::npos ||
        key.find_first_of(kLineBreaks) != std::string_view::npos || key.find('=') != std::string_view::npos ||
        key.front() == '[') {
        return false;
    }
    value = trimLeft(value);
    value = value.substr(0, value.find_first_of(kLineBreaks));

    const std::size_t header = findSection(section);
    if (header == std::string::npos) {
        if (!lines_.empty() && parseLine(lines_.back().text).kind != Kind::Blank) {
            insertLine(lines_.size(), "");
        }
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        insertLine(lines_.size(), std::string(key) + "=" + std::string(value));
        return true;
    }
    const std::size_t entry = findEntry(header, key);
    if (entry != std::string::npos) {
        const Parsed p = parseLine(lines_[entry].text);
        if (p.value && *p.value == value) {
            return true;  // unchanged: the line keeps its exact spelling
        }
        lines_[entry].text = std::string(p.name) + "=" + std::string(value);
        return true;
    }
    std::size_t last = header;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const Kind kind = parseLine(lines_[i].text).kind;
        if (kind == Kind::Section) {
            break;
        }
        if (kind == Kind::Entry) {
            last = i;
        }
    }
    insertLine(last + 1, std::string(key) + "=" + std::string(value));
    return true;
}

std::string IniDocument::serialize() const {
    std::size_t size = utf8Bom_ ? kUtf8Bom.size() : 0;
    for (const Line& l : lines_) {
        size += l.text.size() + l.ending.size();
    }
    std::string out;
    out.reserve(size);
    if (utf8Bom_) {
        out += kUtf8Bom;
    }
    for (const Line& l : lines_) {
        out += l.text;
        out += l.ending;
    }
    return out;
}

}  // namespace corvane::settings
