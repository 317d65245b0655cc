/*
 * Holds an INI file's bytes as a list of lines and edits them in place. parse strips a byte-order
 * mark, decodes a UTF-16LE file to UTF-8 and splits the text at each line break, keeping every
 * ending. The readers and set rescan those lines, classifying each with parseLine on every lookup,
 * so no index is kept that an edit could make stale. set rewrites one line or inserts new ones.
 * serialize joins the lines and re-encodes them with the mark, and any odd trailing byte, that
 * parse found. The helpers decode UTF-8 by hand, so a byte that is not UTF-8 still counts as one
 * character instead of stopping a read.
 */
#include "settings/ini_document.h"

#include <algorithm>

namespace corvane::settings {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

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
    // Only ASCII letters are folded, so bytes of multi-byte UTF-8 characters, and the names they
    // spell, compare exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The size test comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// What the string reader makes of a raw value: cut at NUL, one pair of enclosing quotes
// removed.
std::string_view stringValue(std::string_view raw) {
    // With no NUL, find gives npos and substr keeps the whole value.
    raw = raw.substr(0, raw.find('\0'));
    // At least two characters are needed, so a lone quote is kept. Only a matching pair is
    // stripped: "a b" with double quotes gives a b, while "x' is returned unchanged.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    return raw;
}

// One character of UTF-8 text: its code point and its length in bytes. A byte that starts no
// well-formed character is one character of its own (valid false). Surrogate code points
// written as three bytes are taken, as the UTF-8 form of half a UTF-16 pair that a Unicode
// file may hold.
struct Character {
    std::uint32_t code;
    std::size_t length;
    bool valid;
};

// Precondition: i < s.size(). Each result's length is at least 1, so a loop advancing by it always
// ends.
Character characterAt(std::string_view s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = byte(i);
    if (c < 0x80) {
        return {c, 1, true};
    }
    std::size_t n = 0;
    std::uint32_t code = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 could only start overlong forms, and F5 and above only code points beyond
    // U+10FFFF, so they fall to the invalid branch.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, code = c & 0x1Fu, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, code = c & 0x0Fu, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, code = c & 0x07u, lowest = 0x10000;
    } else {
        return {c, 1, false};
    }
    // A sequence cut off by the end of the text is one invalid byte, not a read past the end.
    if (i + n > s.size()) {
        return {c, 1, false};
    }
    for (std::size_t k = 1; k < n; ++k) {
        // Every following byte must have the form 10xxxxxx; each one adds six bits to the code.
        if ((byte(i + k) & 0xC0) != 0x80) {
            return {c, 1, false};
        }
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Rejects overlong forms and code points past Unicode: E0 80 80 decodes to 0, below 0x800, and
    // F4 90 80 80 to 0x110000.
    if (code < lowest || code > 0x10FFFF) {
        return {c, 1, false};
    }
    return {code, n, true};
}

// Takes any code up to 0x10FFFF, surrogates included. For example, 0xE9 gives 0xC0|3 = C3 and
// 0x80|0x29 = A9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE (without its mark, an even number of bytes) as UTF-8. Half a surrogate pair,
// which is no text, becomes its three-byte form, so that toUtf16Le gives back the very same
// bytes: a Unicode file that is only read, or edited elsewhere, is saved unchanged.
std::string fromUtf16Le(std::string_view bytes) {
    const auto unit = [&bytes](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[2 * k])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[2 * k + 1])) << 8;
    };
    // A trailing odd byte is ignored here; parse has already moved it into oddByte_.
    const std::size_t units = bytes.size() / 2;
    std::string out;
    out.reserve(units + units / 2);
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t code = unit(k);
        // A high surrogate is paired only when a low one follows: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600. A lone half, or a high surrogate in the last unit, falls
        // through and is written as its own three-byte form.
        if (code >= 0xD800 && code < 0xDC00 && k + 1 < units) {
            const std::uint32_t low = unit(k + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++k;
            }
        }
        appendUtf8(out, code);
    }
    return out;
}

// UTF-8 as UTF-16LE; a byte that starts no character becomes U+FFFD.
std::string toUtf16Le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    const auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < text.size();) {
        const Character ch = characterAt(text, i);
        i += ch.length;
        // Each invalid byte becomes one U+FFFD unit.
        if (!ch.valid) {
            unit(0xFFFD);
        } else if (ch.code >= 0x10000) {
            // 0x1F600 - 0x10000 = 0xF600, which splits into D800 + 0x3D = D83D and DC00 + 0x200 =
            // DE00. A surrogate read from its three-byte form is below 0x10000 and goes out as the
            // single unit it came from.
            unit(0xD800 + ((ch.code - 0x10000) >> 10));
            unit(0xDC00 + ((ch.code - 0x10000) & 0x3FF));
        } else {
            unit(ch.code);
        }
    }
    return out;
}

// The longest head of `s` of at most `limit` characters as Windows counts them (UTF-16 code
// units: two for a character beyond U+FFFF), ending between characters. A byte that starts
// no character counts as one, as it would in an 8-bit code page.
std::string_view headOfCharacters(std::string_view s, std::size_t limit) {
    // A character is at least one byte and counts as at most two units only when it takes four
    // bytes, so a text of no more bytes than the limit always fits.
    if (s.size() <= limit) {
        return s;  // never more characters than bytes
    }
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const Character ch = characterAt(s, i);
        const std::size_t width = ch.valid && ch.code >= 0x10000 ? 2 : 1;
        // A character is never split. With limit 3 and "ab" followed by a four-byte emoji, a and b
        // use 2 units; the emoji needs 2 more, making 4 > 3, so the result is "ab".
        if (units + width > limit) {
            break;
        }
        units += width;
        i += ch.length;
    }
    return s.substr(0, i);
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
    // 99 is at least every base used, so any other byte ends the digits.
    return 99;
}

}  // namespace

std::int32_t parseProfileInt(std::string_view text) {
    std::size_t i = 0;
    // Bytes are compared as unsigned, so control bytes and NUL are skipped, but bytes of 0x80 and
    // above are not.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // A prefix is taken only when a character follows the '0'. "0X1F" stays base 10 and reads 0,
    // since 'X' is 33. A bare "0x" reads 0.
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
        // "0x1F": 1 gives 1, then 1*16 + 15 = 31.
        total = total * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    if (negative) {
        // Negation in unsigned arithmetic: "-4294967297" wraps to 1 and becomes 0xFFFFFFFF, which
        // the cast returns as -1.
        total = 0u - total;
    }
    return static_cast<std::int32_t>(total);
}

IniDocument IniDocument::parse(std::string_view content) {
    IniDocument doc;
    std::string decoded;
    // The UTF-8 mark is tested first; the two marks share no leading byte.
    if (content.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        doc.encoding_ = Encoding::Utf8Bom;
        content.remove_prefix(kUtf8Bom.size());
    } else if (content.substr(0, kUtf16LeBom.size()) == kUtf16LeBom) {
        doc.encoding_ = Encoding::Utf16Le;
        content.remove_prefix(kUtf16LeBom.size());
        // The odd byte is kept aside and appended again by serialize, so the file's length
        // survives a save.
        if (content.size() % 2 != 0) {
            doc.oddByte_ = std::string(content.substr(content.size() - 1));
            content.remove_suffix(1);
        }
        // content now views decoded, which is declared outside this block so that it outlives the
        // line loop below.
        decoded = fromUtf16Le(content);
        content = decoded;
    }
    // ending_ takes the first line break found; a file with none keeps the CRLF default.
    bool endingKnown = false;
    // An empty file yields no lines. A file ending in a break yields no trailing empty line, since
    // the loop stops once the content is used up.
    while (!content.empty()) {
        const std::size_t end = content.find_first_of("\r\n");
        Line line;
        if (end == std::string_view::npos) {
            line.text = std::string(content);
            content = {};
        } else {
            // CR followed by LF is one ending; any other CR or LF ends the line alone. "a\r\r\nb"
            // gives "a" with "\r", "" with "\r\n" and "b" with "".
            const bool crlf = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
            line.text = std::string(content.substr(0, end));
            line.ending = std::string(content.substr(end, crlf ? 2 : 1));
            content.remove_prefix(end + line.ending.size());
            if (!endingKnown) {
                doc.ending_ = line.ending;
                endingKnown = true;
            }
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

// The returned views point into `text`, so they hold only while that string is alive and
// unchanged.
IniDocument::Parsed IniDocument::parseLine(std::string_view text) {
    Parsed p;
    const std::string_view t = trim(text);
    if (t.empty()) {
        return p;
    }
    if (t.front() == '[') {
        // The last ']' counts, so "[a]b]" names a]b and text after it is dropped. "[]" gives close
        // 1 and an empty name.
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos) {
            p.kind = Kind::Section;
            p.name = trim(t.substr(1, close - 1));
            return p;
        }
        // A header without its ']' is read as an entry, as the reader it mirrors does.
    }
    p.kind = Kind::Entry;
    // The first '=' splits, so a value may itself contain '='. A line without one has no value and
    // reads as missing.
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
    // A linear scan that reparses each line; the first matching header wins.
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
    // The scan starts after a header and stops at the next, so entries before the first header are
    // never reached.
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
    // The view points into lines_ and is invalidated by any later set.
    return parseLine(lines_[entry].text).value;
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const auto raw = findValue(section, key);
    if (!raw) {
        // Only spaces are dropped from the default; tabs stay.
        while (!def.empty() && def.back() == ' ') {
            def.remove_suffix(1);
        }
        return std::string(headOfCharacters(def, kMaxStringLength));
    }
    return std::string(headOfCharacters(stringValue(*raw), kMaxStringLength));
}

std::int32_t IniDocument::readInt(std::string_view section, std::string_view key, std::int32_t def) const {
    const auto raw = findValue(section, key);
    if (!raw) {
        return def;
    }
    const std::string_view s = stringValue(*raw);
    // A value that is empty after its quotes are stripped, such as "", also gives the default.
    return s.empty() ? def : parseProfileInt(headOfCharacters(s, kMaxIntegerLength));
}

void IniDocument::insertLine(std::size_t at, std::string text) {
    // A last line saved without a break gets the file's ending first, so the new line is not
    // joined onto it. Precondition: at <= lines_.size().
    if (at > 0 && lines_[at - 1].ending.empty()) {
        lines_[at - 1].ending = ending_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), ending_});
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    // The explicit length includes the NUL, which a plain string literal would end at.
    constexpr std::string_view kLineBreaks("\r\n\0", 3);
    // Each refused name would read back as something else: ']' moves the header's last bracket,
    // '=' splits the key, and a leading '[' can make the line a header.
    if (section.empty() || key.empty() || section.find_first_of(kLineBreaks) != std::string_view::npos ||
        section.find(']') != std::string_view::npos ||
        key.find_first_of(kLineBreaks) != std::string_view::npos || key.find('=') != std::string_view::npos ||
        key.front() == '[') {
        return false;
    }
    value = trimLeft(value);
    // Trailing white space is written, but parseLine trims it when the line is read.
    value = value.substr(0, value.find_first_of(kLineBreaks));
    std::string sectionText(section), keyText(key), valueText(value);
    if (encoding_ == Encoding::Utf16Le) {
        // A Unicode file holds text only: what is not UTF-8 is replaced here, so that the
        // lines compared and changed are the ones the file will hold.
        for (std::string* text : {&sectionText, &keyText, &valueText}) {
            *text = fromUtf16Le(toUtf16Le(*text));
        }
    }

    const std::size_t header = findSection(sectionText);
    if (header == std::string::npos) {
        insertLine(lines_.size(), "[" + sectionText + "]");
        insertLine(lines_.size(), keyText + "=" + valueText);
        return true;
    }
    const std::size_t entry = findEntry(header, keyText);
    if (entry != std::string::npos) {
        const Parsed p = parseLine(lines_[entry].text);
        // The parsed value has been trimmed at both ends, so a new value with trailing spaces
        // always counts as changed. When it is the same, a line like "Key = 5" keeps its spacing
        // instead of becoming "Key=5".
        if (p.value && *p.value == valueText) {
            return true;  // unchanged: the line keeps its exact spelling
        }
        // The new string is fully built before the assignment, so p.name, which views the old
        // text, is read while it is still valid.
        lines_[entry].text = std::string(p.name) + "=" + valueText;
        return true;
    }
    // Comment lines count as entries too. Blank lines are skipped, so in "[S]", "a=1", "", "[T]"
    // the new entry goes at index 2, before the blank line; a section with no entries gets it
    // right after its header.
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
    insertLine(last + 1, keyText + "=" + valueText);
    return true;
}

std::string IniDocument::serialize() const {
    // The size is summed first so the joined text is allocated once.
    std::size_t size = 0;
    for (const Line& l : lines_) {
        size += l.text.size() + l.ending.size();
    }
    std::string text;
    text.reserve(size);
    for (const Line& l : lines_) {
        text += l.text;
        text += l.ending;
    }
    switch (encoding_) {
        case Encoding::Utf8Bom:
            return std::string(kUtf8Bom) + text;
        case Encoding::Utf16Le:
            // The odd byte goes after the re-encoded text, where parse found it.
            return std::string(kUtf16LeBom) + toUtf16Le(text) + oddByte_;
        case Encoding::Bytes:
            break;
    }
    return text;
}

}  // namespace corvane::settings
