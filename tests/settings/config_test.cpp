/*
 * Tests the settings file layer. CConfig reads and writes an ini file of section headers and
 * "Key:=value" lines, and loadSettings and saveSettings map it to SettingValues, repairing bad
 * values only in memory. Every test gets a fresh temporary folder. FaultyOps, passed to CConfig,
 * counts temp files and renames and can make one file step fail, which shows that a failed save
 * leaves the old file and nothing else behind. Further tests cover malformed, binary, oversized
 * and non-file inputs, unusual paths, and the pack folder key.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/config.h"
#include "settings/settings_store.h"

using namespace corvane;
using namespace corvane::settings;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class SettingsFolder : public ::testing::Test {
  protected:
    // The steady-clock count plus an attempt number names the folder; create_directory returns
    // false for a name already taken, so up to 100 names are tried.
    void SetUp() override {
        const auto salt = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("corvane-settings-" + std::to_string(salt + attempt));
            if (fs::create_directory(candidate))
                dir_ = candidate;
        }
        // An ASSERT in SetUp ends the test before it can run without a folder.
        ASSERT_FALSE(dir_.empty());
        ini_ = dir_ / "Tavrin.ini";
    }
    // The error_code overload keeps a failed removal from throwing during teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Binary mode writes the bytes as given, with no newline translation, so the exact \r\n checks
    // below hold on every platform.
    void writeFile(const std::string& content) const { std::ofstream(ini_, std::ios::binary) << content; }
    std::string readFile() const {
        std::ifstream in(ini_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists the folder so tests can see that no temp file is left over.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
    fs::path ini_;
};

// File steps that count the saves and can fail one step.
class FaultyOps : public FileOps {
  public:
    // Which file step fails; None lets every step go to the real FileOps.
    enum class Fail { None, CreateTemp, HalfWrite, Sync, Rename };
    Fail fail = Fail::None;
    // Counts createTemp calls, failing ones included.
    int temps = 0;
    // Counts rename calls, failing ones included; an unchanged save must not rename at all.
    int renames = 0;

    UniqueFd createTemp(const fs::path& dir, std::string_view stem, fs::path& created) override {
        ++temps;
        if (fail == Fail::CreateTemp) {
            // errno is set so the caller sees a real error code along with the empty descriptor.
            errno = EACCES;  // as a read-only folder answers
            return UniqueFd();
        }
        return FileOps::createTemp(dir, stem, created);
    }
    bool writeAll(int fd, std::string_view data) override {
        if (fail == Fail::HalfWrite) {
            // Half the data really reaches the temp file before failure is reported, so the save
            // must clean up a partial file.
            FileOps::writeAll(fd, data.substr(0, data.size() / 2));
            return false;  // as a full disk answers
        }
        return FileOps::writeAll(fd, data);
    }
    // When Sync is set the real sync is not called at all.
    bool sync(int fd) override { return fail != Fail::Sync && FileOps::sync(fd); }
    bool rename(const fs::path& from, const fs::path& to) override {
        ++renames;
        // On failure the real rename is skipped, so the temp file remains for the save to remove.
        return fail != Fail::Rename && FileOps::rename(from, to);
    }
};

}  // namespace

// With no file, every value is its default.
TEST_F(SettingsFolder, NoFileGivesTheDefaults) {
    const model::SettingValues v = loadSettings(CConfig(ini_));
    EXPECT_EQ(v.PlaySpeed, 2);
    EXPECT_TRUE(v.AlwaysHint);
    EXPECT_FALSE(v.MinimizeToTray);
    EXPECT_TRUE(v.AlwaysOnTop);
    EXPECT_TRUE(v.AlwaysPlayAgain);
    EXPECT_EQ(v.PlayTime, 6);
    EXPECT_FALSE(v.PlaySoundOnStart);
    EXPECT_EQ(v.SoundFile, "Tavrin.wav");
    // A key that is missing gives the caller's default, here -3.
    EXPECT_EQ(CConfig(ini_).readInt("SPEED", "PlaySpeed:", -3), -3);
    EXPECT_EQ(CConfig(ini_).readString("SOUND", "SoundFile:", "d"), "d");
    EXPECT_TRUE(folderEntries().empty());  // reading creates nothing
}

TEST_F(SettingsFolder, LoadRepairsWhatTheProgramCannotRunWith) {
    struct Case {
        const char* file;
        std::int32_t speed;
        std::int32_t playTime;
        bool playAgain;
    };
    // Speeds outside 1 to 10, or unreadable ones, become 2. PlayTime is kept as written, even -1.
    // AlwaysPlayAgain may be false only when PlayTime is 6 or more, and any nonzero value reads as
    // true.
    const Case cases[] = {
        {"[SPEED]\nPlaySpeed:=0\n", 2, 6, true},
        {"[SPEED]\nPlaySpeed:=11\n", 2, 6, true},
        {"[SPEED]\nPlaySpeed:=-4\n", 2, 6, true},
        {"[SPEED]\nPlaySpeed:=1\n", 1, 6, true},
        {"[SPEED]\nPlaySpeed:=10\n", 10, 6, true},
        {"[SPEED]\nPlaySpeed:=fast\n", 2, 6, true},  // reads 0, repaired
        {"[AUTO-PLAY]\nPlayTime:=3\nAlwaysPlayAgain:=0\n", 2, 3, true},
        {"[AUTO-PLAY]\nPlayTime:=0\nAlwaysPlayAgain:=0\n", 2, 0, true},
        {"[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0\n", 2, -1, true},
        {"[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n", 2, 6, false},
        {"[AUTO-PLAY]\nPlayTime:=9\nAlwaysPlayAgain:=0\n", 2, 9, false},  // kept as it is
        {"[AUTO-PLAY]\nPlayTime:=5\nAlwaysPlayAgain:=7\n", 2, 5, true},
    };
    for (const Case& c : cases) {
        writeFile(c.file);
        const model::SettingValues v = loadSettings(CConfig(ini_));
        EXPECT_EQ(v.PlaySpeed, c.speed) << c.file;
        EXPECT_EQ(v.PlayTime, c.playTime) << c.file;
        EXPECT_EQ(v.AlwaysPlayAgain, c.playAgain) << c.file;
        EXPECT_EQ(readFile(), c.file);  // the repairs stay in memory
    }
}

TEST_F(SettingsFolder, KeysAreFoundOnlyWithTheirColon) {
    // "PlaySpeed=5" and "AlwaysOnTop=0" lack the colon and are not found; the lowercase section
    // and key are.
    writeFile("[speed]\nPlaySpeed=5\n[general]\nalwayshint:=0\nAlwaysOnTop=0\n");
    const model::SettingValues v = loadSettings(CConfig(ini_));
    EXPECT_EQ(v.PlaySpeed, 2);
    EXPECT_FALSE(v.AlwaysHint);  // any letter case
    EXPECT_TRUE(v.AlwaysOnTop);
}

TEST_F(SettingsFolder, StartUpSoundUsesOneKeyForLoadAndSave) {
    // A key that only starts like the real one is not read.
    writeFile("[SOUND]\nPlaySoundOnStart2:=1\n");
    EXPECT_FALSE(loadSettings(CConfig(ini_)).PlaySoundOnStart);

    writeFile("[SOUND]\nPlaySoundOnStart:=1\n");
    EXPECT_TRUE(loadSettings(CConfig(ini_)).PlaySoundOnStart);

    CConfig config(ini_);
    model::SettingValues v;
    v.PlaySoundOnStart = false;
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_FALSE(loadSettings(config).PlaySoundOnStart);
    v.PlaySoundOnStart = true;
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_TRUE(loadSettings(config).PlaySoundOnStart);
    // The flag is stored as 1.
    EXPECT_EQ(config.readInt("SOUND", "PlaySoundOnStart:", -1), 1);
}

TEST_F(SettingsFolder, SaveWritesEveryKeyAndLoadsBack) {
    FaultyOps ops;
    CConfig config(ini_, ops);
    model::SettingValues v;
    v.PlaySpeed = 7;
    v.AlwaysHint = false;
    v.MinimizeToTray = true;
    v.AlwaysOnTop = false;
    v.AlwaysPlayAgain = true;
    v.PlayTime = 3;
    v.PlaySoundOnStart = true;
    // The backslash and the space are written as they are.
    v.SoundFile = "sounds\\ding 1.wav";
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_EQ(ops.renames, 1);  // one file replacement for the whole save
    // Every key is written, CRLF-ended, in fixed section order.
    EXPECT_EQ(readFile(),
              "[SPEED]\r\nPlaySpeed:=7\r\n"
              "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=3\r\n"
              "[SOUND]\r\nPlaySoundOnStart:=1\r\nSoundFile:=sounds\\ding 1.wav\r\n");
    EXPECT_EQ(loadSettings(config), v);

    ASSERT_TRUE(saveSettings(config, v));  // nothing changed: nothing rewritten
    EXPECT_EQ(ops.renames, 1);
    // No temp file is left beside the settings file.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Tavrin.ini"});

    v.SoundFile.clear();  // an empty sound box is kept empty, not turned into the default
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_EQ(loadSettings(config).SoundFile, "");
}

TEST_F(SettingsFolder, SingleKeysReadAndWrite) {
    const CConfig config(ini_);
    // Writing an empty batch succeeds without creating the file.
    ASSERT_TRUE(config.write({}));
    EXPECT_TRUE(folderEntries().empty());  // an empty batch creates no file

    ASSERT_TRUE(config.writeInt("SPEED", "PlaySpeed:", -12));
    ASSERT_TRUE(config.writeString("sound", "SoundFile:", "  a.wav"));
    EXPECT_EQ(config.readInt("speed", "playspeed:", 0), -12);
    // The lowercase section name matches, and the leading blanks of the value are dropped on read.
    EXPECT_EQ(config.readString("SOUND", "SoundFile:", ""), "a.wav");
    const std::string before = readFile();
    // A key containing '=' is refused and the file stays as it was.
    EXPECT_FALSE(config.writeString("SOUND", "Bad=Key", "1"));
    EXPECT_EQ(readFile(), before);
}

TEST_F(SettingsFolder, SaveKeepsCommentsUnknownKeysAndOtherSections) {
    writeFile("; my notes\n[Speed]\nplayspeed:=3 ; old\nExtra=1\n[Other]\nx=y\n");
#ifndef _WIN32
    ::chmod(ini_.c_str(), 0640);
#endif
    CConfig config(ini_);
    model::SettingValues v;
    v.PlaySpeed = 4;
    ASSERT_TRUE(saveSettings(config, v));
    const std::string text = readFile();
    // The value line is rewritten in place with the key's own casing and without its trailing
    // comment; unknown keys and sections stay, and missing sections are added after them.
    EXPECT_EQ(text.rfind("; my notes\n[Speed]\nplayspeed:=4\nExtra=1\n[Other]\nx=y\n[GENERAL]\n", 0), 0u)
        << text;
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(ini_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(loadSettings(config), v);
}

TEST_F(SettingsFolder, FailedSaveLeavesTheOldFileAndNoLeftovers) {
    const std::string old = "[SPEED]\r\nPlaySpeed:=9\r\n";
    model::SettingValues v;
    v.PlaySpeed = 3;
    // One run for each step that can fail.
    for (const auto fail : {FaultyOps::Fail::CreateTemp, FaultyOps::Fail::HalfWrite, FaultyOps::Fail::Sync,
                            FaultyOps::Fail::Rename}) {
        writeFile(old);
        FaultyOps ops;
        ops.fail = fail;
        CConfig config(ini_, ops);
        EXPECT_FALSE(saveSettings(config, v)) << static_cast<int>(fail);
        EXPECT_EQ(readFile(), old) << static_cast<int>(fail);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"Tavrin.ini"}) << static_cast<int>(fail);
        // The old value still loads, so the failed save changed nothing on disk.
        EXPECT_EQ(loadSettings(config).PlaySpeed, 9);
    }
    // No old file: a failed save leaves no file at all.
    fs::remove(ini_);
    FaultyOps ops;
    ops.fail = FaultyOps::Fail::Rename;
    CConfig config(ini_, ops);
    EXPECT_FALSE(saveSettings(config, v));
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(SettingsFolder, WhatCannotBeReadIsNeitherLoadedNorOverwritten) {
    // A folder in place of the file: defaults, and a save that does not try.
    fs::create_directory(ini_);
    CConfig config(ini_);
    EXPECT_EQ(loadSettings(config), model::SettingValues{});
    EXPECT_FALSE(saveSettings(config, model::SettingValues{}));
    // The save returns false without removing the directory.
    EXPECT_TRUE(fs::is_directory(ini_));
    fs::remove(ini_);

#ifndef _WIN32
    // A pipe: neither blocks.
    ASSERT_EQ(::mkfifo(ini_.c_str(), 0600), 0);
    EXPECT_EQ(loadSettings(config), model::SettingValues{});
    EXPECT_FALSE(saveSettings(config, model::SettingValues{}));
    fs::remove(ini_);
#endif

    // A file too large to be settings is read only in part, so it is never rewritten.
    std::string huge = "[SPEED]\nPlaySpeed:=5\n";
    // Ten bytes past the limit: the value at the start still loads, but the save refuses to write
    // over a file it only partly read.
    huge.resize(kMaxSettingsFileBytes + 10, ';');
    writeFile(huge);
    EXPECT_EQ(loadSettings(config).PlaySpeed, 5);
    EXPECT_FALSE(saveSettings(config, model::SettingValues{}));
    EXPECT_EQ(fs::file_size(ini_), huge.size());
}

TEST_F(SettingsFolder, MalformedTruncatedAndBinaryFilesReadAsFarAsTheyMakeSense) {
    struct Case {
        std::string file;
        std::int32_t speed;
        bool hint;
        std::string sound;
    };
    // A value cut short is still read; an empty value, a cut key or an unclosed header leaves
    // defaults; a UTF-8 byte order mark and binary lines are skipped; quotes around a value are
    // removed.
    const Case cases[] = {
        {"[SPEED]\nPlaySpeed:=5", 5, true, "Tavrin.wav"},  // truncated after the value
        {"[SPEED]\nPlaySpeed:=", 2, true, "Tavrin.wav"},
        {"[SPEED]\nPlaySp", 2, true, "Tavrin.wav"},
        {"[SPE", 2, true, "Tavrin.wav"},
        {"\xEF\xBB\xBF[SPEED]\r\nPlaySpeed:=4\r\n", 4, true, "Tavrin.wav"},
        {"\x00\xFF\xFE\n[GENERAL]\nAlwaysHint:=0\n\x01\x02\n[SOUND]\nSoundFile:=b\xC3\xA9.wav\n"s, 2, false,
         "b\xC3\xA9.wav"},
        {"[GENERAL\nAlwaysHint:=0\n", 2, true, "Tavrin.wav"},  // header without ']'
        {"garbage\n=\n==\n[]\n[SOUND]\nSoundFile:=\"quoted.wav\"\n", 2, true, "quoted.wav"},
    };
    for (const Case& c : cases) {
        writeFile(c.file);
        CConfig config(ini_);
        const model::SettingValues v = loadSettings(config);
        EXPECT_EQ(v.PlaySpeed, c.speed) << c.file;
        EXPECT_EQ(v.AlwaysHint, c.hint) << c.file;
        EXPECT_EQ(v.SoundFile, c.sound) << c.file;
        // And a save into such a file keeps its bytes and is read back.
        model::SettingValues s;
        s.PlaySpeed = 8;
        // A save into each of these files must succeed and load back exactly.
        ASSERT_TRUE(saveSettings(config, s));
        EXPECT_EQ(loadSettings(config), s) << c.file;
    }
}

// A folder whose name is not ASCII: UTF-8 in the program, UTF-16 for the system.
TEST_F(SettingsFolder, SavesAndLoadsInAFolderWithANonAsciiName) {
    // The u8 literal makes the path hold UTF-8 on every platform.
    const fs::path folder = dir_ / fs::path(u8"Spiel \u00C4\u03A9\u4E2D");
    ASSERT_TRUE(fs::create_directory(folder));
    CConfig config(folder / "Tavrin.ini");
    model::SettingValues v;
    v.PlaySpeed = 7;
    v.SoundFile = "b\xC3\xA9.wav";
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_EQ(loadSettings(config), v);
    v.PlaySpeed = 5;  // a second save replaces the first file
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_EQ(loadSettings(config), v);
    // Only the settings file remains, so neither save left a temp file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Tavrin.ini"});
}

#ifdef _WIN32
// Windows refuses to replace a file that another program holds open without sharing its
// deletion: the save fails cleanly and the old file stays as it was.
TEST_F(SettingsFolder, SaveOverAFileHeldOpenElsewhereFailsCleanly) {
    writeFile("[SPEED]\nPlaySpeed:=9\n");
    const std::string before = readFile();
    {
        // The stream holds the file open for the whole block, so the save below must fail.
        std::ifstream held(ini_, std::ios::binary);
        ASSERT_TRUE(held.is_open());
        CConfig config(ini_);
        model::SettingValues v;
        v.PlaySpeed = 3;
        EXPECT_FALSE(saveSettings(config, v));
    }
    EXPECT_EQ(readFile(), before);
    // The failed save leaves no temp file behind.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Tavrin.ini"});
    // Once it is closed, the save goes through.
    CConfig config(ini_);
    model::SettingValues v;
    v.PlaySpeed = 3;
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_EQ(loadSettings(config).PlaySpeed, 3);
}
#else
// The link stays a link and the new text goes into the file it points to.
TEST_F(SettingsFolder, SaveThroughASymbolicLinkReplacesItsTarget) {
    const fs::path real = dir_ / "real.ini";
    std::ofstream(real) << "[SPEED]\nPlaySpeed:=9\n";
    fs::create_symlink(real, ini_);
    CConfig config(ini_);
    EXPECT_EQ(loadSettings(config).PlaySpeed, 9);
    model::SettingValues v;
    v.PlaySpeed = 3;
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(loadSettings(CConfig(real)).PlaySpeed, 3);
}
#endif

// The default settings path lies in the executable's folder, while a path given explicitly is used
// as it is.
TEST(CConfigPath, SitsBesideTheExecutable) {
    const fs::path exe = executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(programFolder(), exe.parent_path().string());
    EXPECT_EQ(CConfig().path(), exe.parent_path() / "Tavrin.ini");
    EXPECT_EQ(CConfig(fs::path("/x/y.ini")).path(), fs::path("/x/y.ini"));
#ifdef _WIN32
    EXPECT_EQ(exe.extension(), ".exe");
    EXPECT_TRUE(exe.is_absolute()) << exe.string();
#endif
}

// The pack's section is added to a full file and changed again without touching a byte of
// the other sections; the options' save keeps the pack, and the built-in pack is an empty value.
TEST_F(SettingsFolder, PackSectionRoundTripsBesideTheOtherKeys) {
    // An existing file with CRLF lines, a comment line, and no RESOURCES section yet.
    const std::string existing =
        "[SPEED]\r\nPlaySpeed:=7\r\n[GENERAL]\r\nAlwaysHint:=1\r\n; mine\r\n[SOUND]\r\nSoundFile:=a "
        "b.wav\r\n";
    writeFile(existing);
    CConfig config(ini_);
    // With no RESOURCES section the pack folder is empty, which stands for the built-in pack.
    EXPECT_EQ(loadPackFolder(config), "");

    ASSERT_TRUE(savePackFolder(config, "/home/me/packs/site two"));
    // The section is added after the existing bytes, which stay untouched.
    EXPECT_EQ(readFile(), existing + "[RESOURCES]\r\nPack:=/home/me/packs/site two\r\n");
    EXPECT_EQ(loadPackFolder(config), "/home/me/packs/site two");

    model::SettingValues v = loadSettings(config);
    EXPECT_EQ(v.PlaySpeed, 7);
    EXPECT_EQ(v.SoundFile, "a b.wav");
    // The options' save keeps the pack key it does not manage.
    ASSERT_TRUE(saveSettings(config, v));
    EXPECT_EQ(loadPackFolder(config), "/home/me/packs/site two");

    const std::string beforeReset = readFile();
    ASSERT_TRUE(savePackFolder(config, ""));
    EXPECT_EQ(loadPackFolder(config), "");
    const std::string after = readFile();
    // Everything before the RESOURCES section is the same as before the reset.
    EXPECT_EQ(after.substr(0, after.find("[RESOURCES]")),
              beforeReset.substr(0, beforeReset.find("[RESOURCES]")));
}
