#pragma once
// The settings file as Windows reads and writes it: hand-made files, each showing one rule of
// the private-profile functions, with Windows' answer. The unit tests check the store against
// these answers on every build; under Wine the differential test checks the answers themselves
// against GetPrivateProfileStringW and WritePrivateProfileStringW.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::settings::testing {

// The bytes of a file saved as "Unicode" (UTF-16LE with its byte-order mark) holding `utf8`.
inline std::string unicodeFile(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    const auto unit = [&out](unsigned u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        i += n;
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// The default a read case passes unless it says otherwise.
inline constexpr std::string_view kDefault = "default";

struct ReadCase {
    const char* rule;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> windows;  // what Windows reads; nullopt: the default
    // Wine's own tests mark Windows' answer as one Wine does not give (todo_wine), so the
    // differential under Wine leaves the case out.
    bool wineDiffers = false;
    std::string def = std::string(kDefault);
};

struct IntegerCase {
    const char* rule;
    std::string file;
    std::int32_t def;
    std::int32_t windows;  // what Windows reads for [S] k
};

struct Write {
    std::string section;
    std::string key;
    std::string value;
};

struct WriteCase {
    const char* rule;
    std::optional<std::string> before;  // nullopt: no file yet
    std::vector<Write> writes;
    std::string after;  // the file the store leaves, every line it did not change kept as it was
    // Whether Windows leaves these very bytes. It rewrites the whole file in its own spelling
    // (CRLF endings, no blank lines, trimmed lines), so only for a file already spelt so.
    bool windowsBytes;
    std::vector<Write> reads;  // then each key reads its value, from either file, by either reader
};

inline std::vector<ReadCase> profileReadCases() {
    const std::string longRun(32765, 'a');
    return {
        {"a lone CR ends a line", "[S]\rk=v\r", "S", "k", "v"},
        {"a lone CR ends a header line", "[S]\rk=1\r[T]\rk=2\r", "T", "k", "2"},
        {"CR, LF and both mixed", "[S]\n\rk=1\r\r\nj=2", "S", "j", "2"},
        {"spaces inside the brackets are not the name's", "[ S ]\nk=1\n[S]\nk=2\n", "S", "k", "1"},
        {"tabs inside the brackets neither", "[\t S\t]\nk=1\n", "S", "k", "1"},
        {"a name's inner spaces must be asked for", "[a  b]\nk=1\n", "a b", "k", std::nullopt},
        {"a name's inner spaces are kept", "[a  b]\nk=1\n", "a  b", "k", "1"},
        {"the empty key finds a line that starts with '='", "[S]\nk=1\n=v\n", "S", "", "v"},
        {"the empty key, asked as blanks, finds one with blanks", "[S]\n k = 1\n  = v \n", "S", "  ", "v"},
        {"the empty key finds nothing else", "[S]\nk=1\n", "S", "", std::nullopt},
        // Wine's profile tests (test_profile_string) mark this todo_wine: Wine gives the
        // default.
        {"the empty section is \"[]\"", "k=0\n[]\nk=v\n", "", "k", "v", true},
        {"the read is cut at 32766 characters, not bytes",
         "\xEF\xBB\xBF[S]\nk=" + longRun + "\xC3\xA9" + "bc\n", "S", "k", longRun + "\xC3\xA9"},
        {"a Unicode file is read", unicodeFile("[S]\r\nk=v\r\n"), "S", "k", "v"},
        {"a Unicode file's names and values are Unicode",
         unicodeFile("[\xC3\x84]\r\nk=\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"), "\xC3\x84", "k",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a Unicode file is cut at 32766 characters too",
         unicodeFile("[S]\r\nk=" + longRun + "\xE2\x82\xAC" + "x\r\n"), "S", "k", longRun + "\xE2\x82\xAC"},
        {"a Unicode file with lone CRs", unicodeFile("[S]\rk=v\r"), "S", "k", "v"},
        {"the default loses its trailing spaces", "[S]\n", "S", "k", "d  e", false, "d  e  "},
    };
}

inline std::vector<IntegerCase> profileIntegerCases() {
    return {
        {"a lone CR ends a line", "[S]\rk=12\r", 5, 12},
        {"only the first 29 characters count", "[S]\nk=" + std::string(35, '0') + "1\n", 5, 0},
        {"29 characters are read", "[S]\nk=" + std::string(28, '0') + "1\n", 5, 1},
        {"an empty quoted value is the default", "[S]\nk=\"\"\n", 5, 5},
    };
}

inline std::vector<WriteCase> profileWriteCases() {
    return {
        {"an edit after a lone CR lands on the line Windows reads",
         "[S]\rk=v\r",
         {{"S", "k", "new"}},
         "[S]\rk=new\r",
         false,
         {{"S", "k", "new"}}},
        {"an edit of a section spelt with spaces lands in it",
         "[ S ]\nk=1\n[S]\nk=2\n",
         {{"S", "k", "3"}, {"S", "j", "4"}},
         "[ S ]\nk=3\nj=4\n[S]\nk=2\n",
         false,
         {{"S", "k", "3"}, {"S", "j", "4"}}},
        {"new sections follow without a blank line",
         std::nullopt,
         {{"A", "x", "1"}, {"B", "y", "2"}, {"a", "z", "3"}},
         "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n",
         true,
         {{"A", "z", "3"}, {"B", "y", "2"}}},
        {"a new section after a file's own lines",
         "[A]\nx=1\n",
         {{"B", "y", "2"}},
         "[A]\nx=1\n[B]\ny=2\n",
         false,
         {{"A", "x", "1"}, {"B", "y", "2"}}},
        {"a Unicode file stays Unicode",
         unicodeFile("[S]\r\nk=v\r\n"),
         {{"S", "k", "w"}, {"T", "j", "\xC3\xA9\xF0\x9F\x98\x80"}},
         unicodeFile("[S]\r\nk=w\r\n[T]\r\nj=\xC3\xA9\xF0\x9F\x98\x80\r\n"),
         true,
         {{"S", "k", "w"}, {"T", "j", "\xC3\xA9\xF0\x9F\x98\x80"}}},
        {"an empty Unicode file takes Unicode lines",
         unicodeFile(""),
         {{"S", "k", "v"}},
         unicodeFile("[S]\r\nk=v\r\n"),
         true,
         {{"S", "k", "v"}}},
    };
}

}  // namespace corvane::settings::testing
