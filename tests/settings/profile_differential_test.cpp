// The settings store against Windows' own private-profile functions (GetPrivateProfileStringW,
// GetPrivateProfileIntW, WritePrivateProfileStringW), on files of our own: the hand-made cases
// of profile_cases.h and a corpus generated from a seed. Every read is asked of both, as a
// string and as an integer; every write is made by both, each on a copy of the file, and then
// both files are read by both readers. Each test prints its figures and fails on any
// difference, showing the first few.
//
// What is left out, and why:
//   - the empty section name: Windows finds "[]" with it, Wine does not (Wine's own profile
//     tests mark Windows' answer todo_wine); the hand-made case keeps Windows' answer for the
//     unit tests;
//   - bytes above 0x7F in a file without a byte-order mark: the store reads such a file as
//     UTF-8, the program's text, where Windows decodes it in the ANSI code page;
//   - section and key names that differ only in the case of a letter beyond ASCII: the store
//     compares names without regard to ASCII case only;
//   - writes the store refuses on purpose (names that cannot be written as one line, names
//     with ']' in a section or '=' in a key, the empty name) and values with a line break or
//     NUL, which the store cuts there so that a value never adds lines to the file;
//   - the one read the store answers differently on purpose, a cut inside a surrogate pair,
//     has a test of its own (TheCutNeverSplitsACharacter).
//
// Windows rewrites the whole file at every write, in its own spelling, so the bytes of the
// two files are compared only where the hand-made cases say Windows leaves the same bytes.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config.h"
#include "settings/ini_document.h"
#include "settings/profile_cases.h"

using namespace corvane::settings;
using namespace corvane::settings::testing;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// The buffer the store's string reader stands for: 32767 characters with the NUL.
constexpr DWORD kBuffer = static_cast<DWORD>(kMaxStringLength + 1);

std::wstring windowsRaw(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view def) {
    static std::wstring buffer(kBuffer, L'\0');
    const DWORD n = GetPrivateProfileStringW(wide(section).c_str(), wide(key).c_str(), wide(def).c_str(),
                                             buffer.data(), kBuffer, file.c_str());
    return buffer.substr(0, n);
}

std::string windowsString(const fs::path& file, std::string_view section, std::string_view key,
                          std::string_view def) {
    return narrow(windowsRaw(file, section, key, def));
}

std::int32_t windowsInt(const fs::path& file, std::string_view section, std::string_view key,
                        std::int32_t def) {
    return static_cast<std::int32_t>(
        GetPrivateProfileIntW(wide(section).c_str(), wide(key).c_str(), def, file.c_str()));
}

bool windowsWrite(const fs::path& file, const Write& w) {
    return WritePrivateProfileStringW(wide(w.section).c_str(), wide(w.key).c_str(), wide(w.value).c_str(),
                                      file.c_str()) != FALSE;
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Dates a file an hour back. Windows may then keep what it parsed of the file from one read to
// the next (a file changed within the last two seconds it parses at every read), which keeps
// the many reads of one file quick; every file has a name of its own and is not changed again.
void settle(const fs::path& path) {
    std::error_code ec;  // no file: nothing to date
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1), ec);
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Text for a message: printable ASCII as it is, the rest escaped, long runs shortened.
std::string shown(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (out.size() > 160) {
            out += "...(" + std::to_string(s.size()) + " bytes)";
            break;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return '"' + out + '"';
}

// The store's file steps without the flush to the disk: the files here are thrown away, and
// a flush per write would make the writes most of the test's time.
class Unflushed : public FileOps {
  public:
    bool sync(int) override { return true; }
};

// The store on `file`, as the program has it but for the flush.
CConfig store(const fs::path& file) {
    static Unflushed ops;
    return CConfig(file, ops);
}

// A folder of its own in the temporary folder, removed afterwards.
class Folder {
  public:
    Folder() {
        const fs::path base = fs::temp_directory_path();
        for (unsigned attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = base / ("corvane-profile-" + std::to_string(GetCurrentProcessId()) +
                                               "-" + std::to_string(GetTickCount64() + attempt));
            if (fs::create_directory(candidate))
                path_ = candidate;
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // A new file name in the folder: every file is read by Windows under a name of its own,
    // so no answer can come from a copy it keeps of another file.
    fs::path next() { return path_ / ("f" + std::to_string(count_++) + ".ini"); }
    bool ok() const { return !path_.empty(); }

  private:
    fs::path path_;
    unsigned count_ = 0;
};

struct Tally {
    long files = 0;
    long reads = 0;
    long writes = 0;
    long differences = 0;
    std::vector<std::string> first;

    void differ(std::string what) {
        ++differences;
        if (first.size() < 12)
            first.push_back(std::move(what));
    }
    void report(const char* name) const {
        std::printf("%s: %ld files, %ld reads, %ld writes, %ld differences\n", name, files, reads, writes,
                    differences);
        for (const std::string& s : first) std::printf("  %s\n", s.c_str());
        std::fflush(stdout);
    }
};

struct Query {
    std::string section;
    std::string key;
};

// Reads every query from `file` with both readers, string and integer, and counts what differs.
void compareReads(const fs::path& file, std::string_view bytes, const std::vector<Query>& queries,
                  const std::string& stringDefault, std::int32_t intDefault, Tally& tally) {
    const IniDocument doc = store(file).load();
    for (const Query& q : queries) {
        const std::string ours = doc.readString(q.section, q.key, stringDefault);
        const std::string theirs = windowsString(file, q.section, q.key, stringDefault);
        const std::int32_t ourInt = doc.readInt(q.section, q.key, intDefault);
        const std::int32_t theirInt = windowsInt(file, q.section, q.key, intDefault);
        tally.reads += 2;
        if (ours != theirs)
            tally.differ("file " + shown(bytes) + " [" + shown(q.section) + "] " + shown(q.key) + ": store " +
                         shown(ours) + ", Windows " + shown(theirs));
        if (ourInt != theirInt)
            tally.differ("file " + shown(bytes) + " [" + shown(q.section) + "] " + shown(q.key) +
                         " as integer: store " + std::to_string(ourInt) + ", Windows " +
                         std::to_string(theirInt));
    }
}

// Makes the writes on two copies of `before`, one by each writer, then reads both files with
// both readers: all four answers must agree, and a Unicode file must stay Unicode.
void compareWrites(Folder& folder, std::string_view before, const std::vector<Write>& writes,
                   const std::vector<Query>& queries, Tally& tally) {
    const fs::path ours = folder.next(), theirs = folder.next();
    writeBytes(ours, before);
    writeBytes(theirs, before);
    std::string done;
    for (const Write& w : writes) {
        const bool a = store(ours).writeString(w.section, w.key, w.value);
        const bool b = windowsWrite(theirs, w);
        ++tally.writes;
        done += " [" + shown(w.section) + "] " + shown(w.key) + "=" + shown(w.value);
        if (a != b)
            tally.differ("file " + shown(before) + " write" + done + ": store " + (a ? "wrote" : "refused") +
                         ", Windows " + (b ? "wrote" : "refused"));
    }
    settle(ours);
    settle(theirs);
    const std::string ourBytes = readBytes(ours), theirBytes = readBytes(theirs);
    const auto unicode = [](std::string_view b) { return b.substr(0, 2) == "\xFF\xFE"; };
    if (unicode(before) && (!unicode(ourBytes) || !unicode(theirBytes)))
        tally.differ("file " + shown(before) + " write" + done + ": Unicode kept by the store " +
                     (unicode(ourBytes) ? "yes" : "no") + ", by Windows " +
                     (unicode(theirBytes) ? "yes" : "no"));
    const IniDocument ourDoc = store(ours).load(), theirDoc = store(theirs).load();
    for (const Query& q : queries) {
        const std::string answers[] = {
            ourDoc.readString(q.section, q.key, "dflt"), windowsString(ours, q.section, q.key, "dflt"),
            theirDoc.readString(q.section, q.key, "dflt"), windowsString(theirs, q.section, q.key, "dflt")};
        tally.reads += 4;
        if (answers[1] != answers[0] || answers[2] != answers[0] || answers[3] != answers[0])
            tally.differ("file " + shown(before) + " write" + done + ", then [" + shown(q.section) + "] " +
                         shown(q.key) + ": the store's file reads " + shown(answers[0]) + " / " +
                         shown(answers[1]) + " (store / Windows), Windows' file " + shown(answers[2]) +
                         " / " + shown(answers[3]) + "; files " + shown(ourBytes) + " and " +
                         shown(theirBytes));
    }
}

// Files from a seed: sections, entries, comments and blank lines in the spellings the rules
// are about (blanks around and inside names, CR, LF and both, '=' lines without a key, quoted
// values, numbers in every form the integer reader knows), as 8-bit text, as UTF-8 with its
// byte-order mark and as Unicode (UTF-16LE).
class Corpus {
  public:
    explicit Corpus(std::uint32_t seed) : rng_(seed) {}

    enum class Encoding { Plain, Utf8Bom, Unicode };

    struct File {
        Encoding encoding;
        std::string bytes;
        std::vector<Query> queries;  // reads to compare
        std::vector<Write> writes;   // writes to compare
        std::string stringDefault;
        std::int32_t intDefault;
    };

    File next() {
        File f;
        f.encoding = static_cast<Encoding>(pick(3));
        wide_ = f.encoding != Encoding::Plain;
        usedSections_.clear();
        usedKeys_.clear();
        std::string text;
        const std::size_t lines = 1 + pick(12);
        for (std::size_t i = 0; i < lines; ++i) {
            text += line();
            if (i + 1 < lines || pick(5) != 0)
                text += separator();
        }
        f.bytes = f.encoding == Encoding::Plain     ? text
                  : f.encoding == Encoding::Utf8Bom ? "\xEF\xBB\xBF" + text
                                                    : unicodeFile(text);
        // Reads: names the file spells, a few it does not, the empty key, and names asked
        // with blanks around them and in another case (trimmed and matched without regard
        // to case). Windows opens the file at every read, so the reads are chosen, not all.
        usedSections_.push_back(any(sections()));
        usedKeys_.push_back(any(keys()));
        usedKeys_.push_back("");
        for (auto* names : {&usedSections_, &usedKeys_}) {
            std::sort(names->begin(), names->end());
            names->erase(std::unique(names->begin(), names->end()), names->end());
        }
        for (const std::string& section : usedSections_) {
            for (const std::string& key : usedKeys_) f.queries.push_back({section, key});
        }
        std::shuffle(f.queries.begin(), f.queries.end(), rng_);
        f.queries.resize(std::min<std::size_t>(f.queries.size(), 16));
        for (int i = 0; i < 4; ++i)
            f.queries.push_back(
                {pad() + flipCase(any(usedSections_)) + pad(), pad() + flipCase(any(usedKeys_)) + pad()});
        const char* const stringDefaults[] = {"dflt", "", "d f  "};  // Windows drops trailing spaces
        f.stringDefault = stringDefaults[pick(3)];
        const std::int32_t intDefaults[] = {-7, 0, 1, 2147483647};
        f.intDefault = intDefaults[pick(4)];
        const std::size_t writes = 1 + pick(3);
        for (std::size_t i = 0; i < writes; ++i) {
            std::string section, key;
            do section = flipCase(pick(2) == 0 ? any(usedSections_) : any(sections()));
            while (section.find(']') != std::string::npos);
            do key = flipCase(pick(2) == 0 ? any(usedKeys_) : any(keys()));
            while (key.empty());
            std::string value;
            do value = (pick(4) == 0 ? " " : "") + any(values());
            while (value.find('\0') != std::string::npos);
            f.writes.push_back({section, key, value});
        }
        return f;
    }

  private:
    std::size_t pick(std::size_t n) { return rng_() % n; }
    template <class T>
    const T& any(const std::vector<T>& v) {
        return v[pick(v.size())];
    }

    std::vector<std::string> sections() const {
        std::vector<std::string> s{"S", "Speed", "SOUND", "a b", "x:y", "AUTO-PLAY", "[n]", "T"};
        if (wide_)
            s.insert(s.end(), {"Gr\xC3\xB6\xC3\x9F"
                               "e",
                               "\xE2\x82\xAC"});
        return s;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> k{"k", "PlaySpeed:", "a b", "SoundFile:", ";c", "n", "K2", ""};
        if (wide_)
            k.push_back("cl\xC3\xA9");
        return k;
    }
    std::vector<std::string> values() const {
        std::vector<std::string> v{"",
                                   "v",
                                   "12",
                                   "-5",
                                   "0x1F",
                                   "0X1F",
                                   "+7",
                                   "4294967297",
                                   "-4294967297",
                                   "42abc",
                                   "B42",
                                   "\"q\"",
                                   "'7'",
                                   "\"half",
                                   "a=b",
                                   "x ; y",
                                   "0b101",
                                   "0o17",
                                   "-",
                                   "010",
                                   "\" 5 \"",
                                   "''",
                                   "\"",
                                   "0x10  ",
                                   "ab\0cd"s,
                                   "000000000000000000000000000000000001",
                                   "                              7"};
        if (wide_)
            v.insert(v.end(), {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                               "\xC3\xBC"
                               "12"});
        return v;
    }

    std::string pad() {
        static const char* const pads[] = {"", "", "", " ", "\t", "  ", "\x1A", "\v"};
        return pads[pick(8)];
    }
    std::string flipCase(std::string s) {
        for (char& c : s) {
            if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && pick(3) == 0)
                c = static_cast<char>(c ^ 0x20);
        }
        return s;
    }
    std::string separator() {
        static const char* const seps[] = {"\r\n", "\r\n", "\r\n", "\n", "\n", "\r", "\r", "\n\r", "\r\r\n"};
        return seps[pick(9)];
    }
    std::string section() {
        usedSections_.push_back(any(sections()));
        return flipCase(usedSections_.back());
    }
    std::string key() {
        usedKeys_.push_back(any(keys()));
        return flipCase(usedKeys_.back());
    }
    std::string line() {
        switch (pick(12)) {
            case 0:
            case 1:
            case 2:
                return pad() + "[" + pad() + section() + pad() + "]" + (pick(6) == 0 ? " ; tail" : "");
            case 3:
                return pad() + "[" + section();  // no ']': an entry
            case 4:
                return pad();  // blank
            case 5:
                return ";" + any(values());
            case 6:
                return key();  // no '='
            default:
                return pad() + key() + pad() + "=" + pad() + any(values()) + pad();
        }
    }

    std::mt19937 rng_;
    bool wide_ = false;
    std::vector<std::string> usedSections_;  // as the pools spell them
    std::vector<std::string> usedKeys_;
};

TEST(ProfileDifferential, HandMadeReadsAreWindowsAnswers) {
    Folder folder;
    ASSERT_TRUE(folder.ok());
    Tally tally;
    for (const ReadCase& c : profileReadCases()) {
        if (c.wineDiffers)
            continue;
        const fs::path file = folder.next();
        writeBytes(file, c.file);
        ++tally.files;
        const std::string expected = c.windows.value_or(c.def);
        const std::string theirs = windowsString(file, c.section, c.key, c.def);
        const std::string ours = store(file).load().readString(c.section, c.key, c.def);
        tally.reads += 2;
        if (theirs != expected)
            tally.differ(std::string(c.rule) + ": Windows reads " + shown(theirs) + ", the table says " +
                         shown(expected));
        if (ours != theirs)
            tally.differ(std::string(c.rule) + ": the store reads " + shown(ours) + ", Windows " +
                         shown(theirs));
    }
    for (const IntegerCase& c : profileIntegerCases()) {
        const fs::path file = folder.next();
        writeBytes(file, c.file);
        ++tally.files;
        const std::int32_t theirs = windowsInt(file, "S", "k", c.def);
        const std::int32_t ours = store(file).load().readInt("S", "k", c.def);
        tally.reads += 2;
        if (theirs != c.windows)
            tally.differ(std::string(c.rule) + ": Windows reads " + std::to_string(theirs) +
                         ", the table says " + std::to_string(c.windows));
        if (ours != theirs)
            tally.differ(std::string(c.rule) + ": the store reads " + std::to_string(ours) + ", Windows " +
                         std::to_string(theirs));
    }
    tally.report("hand-made reads");
    EXPECT_EQ(tally.differences, 0);
}

TEST(ProfileDifferential, HandMadeWritesAreWindowsAnswers) {
    Folder folder;
    ASSERT_TRUE(folder.ok());
    Tally tally;
    for (const WriteCase& c : profileWriteCases()) {
        const fs::path ours = folder.next(), theirs = folder.next();
        if (c.before) {
            writeBytes(ours, *c.before);
            writeBytes(theirs, *c.before);
        }
        ++tally.files;
        for (const Write& w : c.writes) {
            ++tally.writes;
            if (!store(ours).writeString(w.section, w.key, w.value))
                tally.differ(std::string(c.rule) + ": the store refused a write");
            if (!windowsWrite(theirs, w))
                tally.differ(std::string(c.rule) + ": Windows refused a write");
        }
        if (readBytes(ours) != c.after)
            tally.differ(std::string(c.rule) + ": the store wrote " + shown(readBytes(ours)));
        if (c.windowsBytes && readBytes(theirs) != c.after)
            tally.differ(std::string(c.rule) + ": Windows wrote " + shown(readBytes(theirs)) +
                         ", the table says " + shown(c.after));
        for (const Write& r : c.reads) {
            for (const fs::path& file : {ours, theirs}) {
                const std::string answers[] = {store(file).load().readString(r.section, r.key, kDefault),
                                               windowsString(file, r.section, r.key, kDefault)};
                tally.reads += 2;
                for (const std::string& a : answers) {
                    if (a != r.value)
                        tally.differ(std::string(c.rule) + ": [" + r.section + "] " + r.key + " reads " +
                                     shown(a) + " from " + (file == ours ? "the store's" : "Windows'") +
                                     " file");
                }
            }
        }
    }
    tally.report("hand-made writes");
    EXPECT_EQ(tally.differences, 0);
}

// The one answer the store gives on purpose differently: where the reader's buffer ends inside
// a character (a surrogate pair of UTF-16), Windows returns its first half, which is no text;
// the store ends before the character.
TEST(ProfileDifferential, TheCutNeverSplitsACharacter) {
    Folder folder;
    ASSERT_TRUE(folder.ok());
    const std::string run(kMaxStringLength - 1, 'a');
    const fs::path file = folder.next();
    writeBytes(file, unicodeFile("[S]\r\nk=" + run + "\xF0\x9F\x98\x80\r\n"));
    const std::wstring theirs = windowsRaw(file, "S", "k", kDefault);
    ASSERT_EQ(theirs.size(), kMaxStringLength);
    EXPECT_EQ(theirs.back(), L'\xD83D');
    const std::string ours = store(file).load().readString("S", "k", kDefault);
    EXPECT_TRUE(ours == run) << "the store reads " << ours.size() << " bytes";
}

TEST(ProfileDifferential, GeneratedFilesReadAndWriteAsOnWindows) {
    Folder folder;
    ASSERT_TRUE(folder.ok());
    Corpus corpus(20260612);
    Tally reads, writes;
    for (int i = 0; i < 100; ++i) {
        const Corpus::File f = corpus.next();
        const fs::path file = folder.next();
        writeBytes(file, f.bytes);
        settle(file);
        ++reads.files;
        compareReads(file, f.bytes, f.queries, f.stringDefault, f.intDefault, reads);
        ++writes.files;
        // Read back: what was written and a few of the file's other entries.
        std::vector<Query> back(f.queries.begin(),
                                f.queries.begin() + std::min<std::ptrdiff_t>(6, std::ssize(f.queries)));
        for (const Write& w : f.writes) back.push_back({w.section, w.key});
        compareWrites(folder, f.bytes, f.writes, back, writes);
    }
    reads.report("generated reads");
    writes.report("generated writes");
    EXPECT_EQ(reads.differences, 0);
    EXPECT_EQ(writes.differences, 0);
}

}  // namespace
