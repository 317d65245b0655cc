// The settings file of the program: where it lives (beside the program or in the user's
// folder), and what a save that fails leaves: the chosen values for the session, the file as
// it was, and a failure that names the file and the reason.

#include "program/config_settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "settings/settings_location.h"

namespace corvane::program {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder for one test; the program's folder and the user's folder inside it.
struct Folders {
    Folders() {
        std::random_device seed;
        do root = fs::temp_directory_path() / ("corvane-settings-" + std::to_string(seed()));
        while (!fs::create_directory(root));
        program = root / "bin";
        user = root / "config" / "corvane";
        fs::create_directories(program);
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root, program, user;
};

// The system's file steps, with the places that cannot be written (as a read-only folder or
// file would be for a user) and a rename that fails like a full disk.
class Ops final : public settings::FileOps {
  public:
    std::set<fs::path> readOnly;
    bool diskFull = false;
    bool canWrite(const fs::path& path) override {
        return readOnly.count(path) == 0 && readOnly.count(path.parent_path()) == 0;
    }
    bool rename(const fs::path& from, const fs::path& to) override {
        if (diskFull || readOnly.count(to.parent_path()) != 0) {
            errno = diskFull ? ENOSPC : EROFS;
            return false;
        }
        return settings::FileOps::rename(from, to);
    }
};

model::SettingValues chosen() {
    model::SettingValues v;
    v.PlaySpeed = 9;
    v.AlwaysOnTop = false;
    v.SoundFile = "chime.wav";
    return v;
}

TEST(SettingsLocation, BesideTheProgramFirstThenTheUsersFolder) {
    struct Case {
        const char* what;
        bool besideExists, folderReadOnly, fileReadOnly, userExists, installed;
        const char* read;
        const char* write;
    };
    const Case cases[] = {
        {"writable folder, no file", false, false, false, false, false, "bin", "bin"},
        {"writable folder and file", true, false, false, true, false, "bin", "bin"},
        {"read-only folder, no file", false, true, false, false, false, "user", "user"},
        {"read-only file, no user file", true, false, true, false, false, "bin", "user"},
        {"read-only folder and file, no user file", true, true, true, false, false, "bin", "user"},
        {"read-only file, a user file", true, true, true, true, false, "user", "user"},
        {"installed, writable bin/ (root)", false, false, false, false, true, "user", "user"},
        {"installed, a writable file beside", true, false, false, false, true, "bin", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        const fs::path beside = f.program / "Tavrin.ini";
        const fs::path user = f.user / "Tavrin.ini";
        if (c.besideExists)
            std::ofstream(beside) << "[SPEED]\nPlaySpeed:=3\n";
        if (c.userExists) {
            fs::create_directories(f.user);
            std::ofstream(user) << "[SPEED]\nPlaySpeed:=4\n";
        }
        Ops ops;
        if (c.folderReadOnly)
            ops.readOnly.insert(f.program);
        if (c.fileReadOnly)
            ops.readOnly.insert(beside);
        const settings::SettingsFile file = settings::chooseSettingsFile(f.program, f.user, c.installed, ops);
        EXPECT_EQ(file.read, std::string(c.read) == "bin" ? beside : user);
        EXPECT_EQ(file.write, std::string(c.write) == "bin" ? beside : user);
    }
}

// Sets or (given null) removes a variable of this process's environment.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    ::_putenv_s(name, value ? value : "");
#else
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
#endif
}

#ifdef _WIN32
TEST(SettingsLocation, TheUsersFolderByTheEnvironment) {
    const char* old = std::getenv("APPDATA");
    const std::string saved = old ? old : "";
    setVariable("APPDATA", "C:\\Users\\ada\\AppData\\Roaming");
    EXPECT_EQ(settings::userSettingsFolder(), fs::path("C:\\Users\\ada\\AppData\\Roaming\\Corvane"));
    setVariable("APPDATA", nullptr);
    EXPECT_EQ(settings::userSettingsFolder(), fs::path());
    setVariable("APPDATA", old ? saved.c_str() : nullptr);
}
#else
TEST(SettingsLocation, TheUsersFolderByTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setVariable("HOME", "/home/ada");
    setVariable("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(settings::userSettingsFolder(), fs::path("/srv/conf/corvane"));
    setVariable("XDG_CONFIG_HOME", "relative/conf");  // not absolute: ignored
    EXPECT_EQ(settings::userSettingsFolder(), fs::path("/home/ada/.config/corvane"));
    setVariable("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(settings::userSettingsFolder(), fs::path("/home/ada/.config/corvane"));
    setVariable("HOME", nullptr);
    EXPECT_EQ(settings::userSettingsFolder(), fs::path());
    setVariable("XDG_CONFIG_HOME", oldXdg ? savedXdg.c_str() : nullptr);
    setVariable("HOME", oldHome ? savedHome.c_str() : nullptr);
}
#endif

// A read-only file beside the program gives the starting values; the first save creates the
// user's file from it (its other keys kept), and from then on the user's file is read.
TEST(ConfigSettings, TheFirstSaveMovesToTheUsersFolder) {
    Folders f;
    const fs::path beside = f.program / "Tavrin.ini";
    std::ofstream(beside) << "[SPEED]\nPlaySpeed:=3\n[MINE]\nNote:=kept\n";
    Ops ops;
    ops.readOnly = {f.program, beside};
    ConfigSettings settings(settings::chooseSettingsFile(f.program, f.user, false, ops), f.program.string(),
                            &ops);
    EXPECT_EQ(settings.load().PlaySpeed, 3);
    ASSERT_TRUE(settings.save(chosen())) << settings.saveFailure();
    EXPECT_EQ(settings.path(), f.user / "Tavrin.ini");
    EXPECT_EQ(settings.load(), chosen());
    const std::string user = readText(f.user / "Tavrin.ini");
    EXPECT_NE(user.find("PlaySpeed:=9"), std::string::npos) << user;
    EXPECT_NE(user.find("Note:=kept"), std::string::npos) << user;
    EXPECT_EQ(readText(beside), "[SPEED]\nPlaySpeed:=3\n[MINE]\nNote:=kept\n");
}

// An installed program's first save, and the pack kept by `corvane pack use`, go to the user's
// file, in a user's folder made for it; a file given by path needs its folder.
TEST(ConfigSettings, TheUsersFolderIsMadeForTheFirstSave) {
    Folders f;
    Ops ops;
    const auto chosenFile = [&] { return settings::chooseSettingsFile(f.program, f.user, true, ops); };
    ConfigSettings first(chosenFile(), f.program.string(), &ops);
    ASSERT_TRUE(first.save(chosen())) << first.saveFailure();
    EXPECT_EQ(ConfigSettings(chosenFile(), f.program.string(), &ops).load(), chosen());
    fs::remove_all(f.user);
    ConfigSettings pack(chosenFile(), f.program.string(), &ops);
    ASSERT_TRUE(pack.savePackFolder("/packs/two")) << pack.saveFailure();
    EXPECT_EQ(ConfigSettings(chosenFile(), f.program.string(), &ops).packFolder(), "/packs/two");
    EXPECT_FALSE(fs::exists(f.program / "Tavrin.ini"));

    ConfigSettings given(f.root / "missing" / "Tavrin.ini", f.program.string());
    EXPECT_FALSE(given.savePackFolder("/packs/two"));
    EXPECT_NE(given.saveFailure().find("missing"), std::string::npos) << given.saveFailure();
}

// A save that fails names the file and the reason, leaves the file as it was, and the chosen
// values hold for the session; a later save that works writes them and clears the failure.
TEST(ConfigSettings, AFailedSaveKeepsTheChosenValuesAndSaysWhy) {
    Folders f;
    const fs::path file = f.program / "Tavrin.ini";
    std::ofstream(file) << "[SPEED]\nPlaySpeed:=3\n";
    Ops ops;
    ops.diskFull = true;
    ConfigSettings settings(settings::SettingsFile{file, file}, f.program.string(), &ops);
    EXPECT_FALSE(settings.save(chosen()));
    EXPECT_EQ(settings.saveFailure(), file.string() + ": No space left on device");
    EXPECT_EQ(settings.load(), chosen());
    EXPECT_EQ(readText(file), "[SPEED]\nPlaySpeed:=3\n");

    ops.diskFull = false;
    EXPECT_TRUE(settings.save(chosen()));
    EXPECT_EQ(settings.saveFailure(), "");
    EXPECT_NE(readText(file).find("PlaySpeed:=9"), std::string::npos);
}

// The header of a PCM WAV file: channels, bits per sample, rate and the length of its data.
struct WavInfo {
    int channels = 0, bits = 0, rate = 0;
    double seconds = 0;
};
std::optional<WavInfo> readWav(const fs::path& path) {
    const std::string data = readText(path);
    if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 8, "WAVEfmt ") != 0)
        return std::nullopt;
    const auto u16 = [&](std::size_t at) {
        return (unsigned char)data[at] | (unsigned char)data[at + 1] << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (u16(20) != 1 || data.compare(36, 4, "data") != 0)  // PCM, data right after the format
        return std::nullopt;
    WavInfo info{u16(22), u16(34), u32(24), 0};
    info.seconds = double(u32(40)) / (info.rate * info.channels * info.bits / 8);
    return info;
}

// The default settings play "Tavrin.wav": it is beside the program in the build, and found in
// share/corvane from bin/ in the installed layout; it is a short PCM sound.
TEST(StartUpSound, TheDefaultSoundIsShippedAndFound) {
    const std::string name = model::SettingValues{}.SoundFile;
    const fs::path beside = ConfigSettings("Tavrin.ini", CORVANE_PROGRAM_FOLDER).soundPath(name);
    ASSERT_TRUE(fs::exists(beside)) << beside;
    const std::optional<WavInfo> wav = readWav(beside);
    ASSERT_TRUE(wav) << beside << " is not a PCM WAV file";
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_GT(wav->seconds, 0.2);
    EXPECT_LT(wav->seconds, 2.0);
    EXPECT_EQ(readText(beside), readText(fs::path(CORVANE_SOURCE_FOLDER) / "resources/sound/Tavrin.wav"));

    Folders f;  // an installed layout: bin/corvane and share/corvane/Tavrin.wav
    EXPECT_FALSE(settings::installedProgram(f.program));
    fs::create_directories(f.root / "share" / "corvane");
    EXPECT_TRUE(settings::installedProgram(f.program));
    fs::copy_file(beside, f.root / "share" / "corvane" / "Tavrin.wav");
    const fs::path installed = ConfigSettings("Tavrin.ini", f.program.string()).soundPath(name);
    EXPECT_EQ(fs::weakly_canonical(installed),
              fs::weakly_canonical(f.root / "share" / "corvane" / "Tavrin.wav"));
    std::ofstream(f.program / "Tavrin.wav") << "mine";  // one beside the program wins
    EXPECT_EQ(fs::path(ConfigSettings("Tavrin.ini", f.program.string()).soundPath(name)),
              f.program / "Tavrin.wav");
}

}  // namespace
}  // namespace corvane::program
