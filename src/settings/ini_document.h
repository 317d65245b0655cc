#pragma once
// An INI file held as its lines, read and edited with private-profile rules.
//
// Reading follows the Windows private-profile reader this file format comes from:
//   - The file's text: a file that starts with the UTF-16LE byte-order mark (FF FE, a
//     "Unicode" file as Notepad saves it) holds UTF-16LE; one that starts with the UTF-8 mark
//     holds the UTF-8 text after it; any other file is its bytes as they are (UTF-8, the
//     program's text, where Windows would decode them in the ANSI code page). Names and
//     values are given and returned as UTF-8 whatever the file holds.
//   - Lines end at CR LF, at LF and at a lone CR. Each line is trimmed of white space
//     (space, \t, \v, \f, \r, \n and the DOS end-of-file byte 0x1A) at both ends.
//   - A line that starts with '[' and holds a ']' is a section header; the name is the text
//     between the '[' and the last ']' on the line, trimmed of white space: "[ S ]" is S.
//   - Any other non-blank line is an entry: the key is the text before the first '=' with
//     trailing white space removed, the value the text after it with leading white space
//     removed. A line "=v" is an entry of the empty key. A line without '=' is a key without
//     a value and reads as missing. Comment lines (';') are entries no real key matches.
//     Entries before the first header belong to no section and are never found.
//   - Section and key names are compared without regard to ASCII letter case, after the
//     requested names are trimmed of white space. The empty section name finds a header
//     "[]". Only the first section of a name is searched, and in it the first entry of the
//     key; a later duplicate is never read.
//   - Nothing is ever rejected: a malformed or binary file simply yields fewer entries.
//
// Editing keeps every line it does not change byte for byte, in the file's own encoding, so
// comments, unknown keys, blank lines and line endings survive a save, and a Unicode file
// stays Unicode.
//
// Where this store differs from Windows, it does so on purpose, to keep the file whole:
//   - a value written is cut at its first line break or NUL (Windows writes it on, so a value
//     could add lines, sections even, to the file);
//   - names that cannot be written as one line are refused (Windows writes them, and stops
//     the program on an empty one);
//   - a string read cut by the reader's buffer ends before a character rather than inside it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::settings {

// The longest string a string read returns, in characters as Windows counts them (UTF-16
// code units): the reader's buffer holds 32767 characters including the terminating NUL.
inline constexpr std::size_t kMaxStringLength = 32766;
// The most characters of a value the integer reader converts: it reads the value into a
// buffer of 30 characters with the NUL, so "000...0001" of 36 characters reads 0.
inline constexpr std::size_t kMaxIntegerLength = 29;

// Converts the text of an integer entry exactly as the private-profile integer reader does
// after it has found a non-empty value:
//   1. skip leading characters up to and including the space (code <= 0x20);
//   2. take one optional '+' or '-';
//   3. take an optional base prefix, lower case only: "0x" hexadecimal, "0o" octal,
//      "0b" binary; otherwise the base is 10;
//   4. take digits of that base (letters count as digits 10..35, either case) up to the
//      first character that is not one; text without any digit gives 0, not the
//      default (the reader falls back to the default only for a missing or empty value);
//   5. accumulate modulo 2^32, negate for '-', and return the 32-bit pattern as signed.
// So "42A7" reads 42, "B42" reads 0, "+1" reads 1, "4294967297" reads 1, "-4294967297"
// reads -1 and "0x1F" reads 31.
std::int32_t parseProfileInt(std::string_view text);

class IniDocument {
  public:
    IniDocument() = default;
    // Takes the whole content of a file; never fails.
    static IniDocument parse(std::string_view content);

    // The raw value of an entry (trimmed, quotes kept); nullopt when the section or key is
    // missing or the entry has no '='.
    std::optional<std::string_view> findValue(std::string_view section, std::string_view key) const;

    // The string reader: the entry's value with one pair of matching enclosing quotes
    // (' or ") removed, cut at its first NUL and to kMaxStringLength characters; when the
    // entry is missing, the default without its trailing spaces, cut the same way. An entry
    // with an empty value reads as empty.
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;

    // The integer reader: the default when the entry is missing or its string value is
    // empty, otherwise parseProfileInt of the string value's first kMaxIntegerLength
    // characters.
    std::int32_t readInt(std::string_view section, std::string_view key, std::int32_t def) const;

    // Sets an entry as the private-profile writer does: leading white space of the value is
    // dropped; an existing entry (the first one, in the first section of that name) has its
    // line rewritten in place as key=value, keeping the key's spelling from the file; a new
    // entry goes after the last non-blank line of its section; a new section is added at
    // the end of the file, right after its last line. The value is cut at its first line
    // break or NUL, so a value can never add lines to the file. Returns false, changing
    // nothing, for a section or key name that cannot be written as one line (empty, a line
    // break, a NUL, ']' in a section name, '=' in a key, or a key that starts with '[').
    // In a Unicode file, bytes of the names and value that are not UTF-8 are written as
    // U+FFFD, the replacement character.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // The file's content with all edits applied, in the file's encoding.
    std::string serialize() const;

  private:
    enum class Encoding {
        Bytes,    // no byte-order mark: the bytes are the text
        Utf8Bom,  // the UTF-8 mark, then the text
        Utf16Le,  // the UTF-16LE mark, then the text in UTF-16LE
    };
    struct Line {
        std::string text;    // the line without its ending (UTF-8, whatever the encoding)
        std::string ending;  // "\r\n", "\n", "\r" or "" (last line without a line break)
    };
    enum class Kind { Blank, Section, Entry };
    struct Parsed {
        Kind kind = Kind::Blank;
        std::string_view name;                  // section or key name
        std::optional<std::string_view> value;  // entry value, when the line has an '='
    };

    static Parsed parseLine(std::string_view text);
    // Index of the first header of `section` (trimmed, case-insensitive), or npos.
    std::size_t findSection(std::string_view section) const;
    // Index of the first entry `key` in the section whose header is at `header`, or npos.
    std::size_t findEntry(std::size_t header, std::string_view key) const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    Encoding encoding_ = Encoding::Bytes;
    // A Unicode file's last byte when its length is odd: half a character, kept at the end.
    std::string oddByte_;
    std::string ending_ = "\r\n";  // ending for new lines: the file's own, CRLF when it has none
};

}  // namespace corvane::settings
