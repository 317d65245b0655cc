/*
 * Checks how a sound file name is joined to a folder, by Windows rules and by this system's rules.
 * A file that carries a drive letter is kept as given. The folder's mixed or repeated separators
 * collapse to single backslashes. splitPath cuts a path into drive, directory, name and extension.
 */
#include <gtest/gtest.h>

#include "settings/sound_path.h"

using namespace corvane::settings;

// One row of the table: the folder and file passed to resolveSoundPath, and the exact string it
// must return.
struct SoundCase {
    const char* folder;
    const char* file;
    const char* resolved;
};

TEST(ResolveSoundPath, WindowsRules) {
    const SoundCase cases[] = {
        {R"(C:\Games/Tool)", "ding.wav", R"(C:\Games\Tool\ding.wav)"},
        {R"(C:\Games/Tool)", R"(sounds\ding.wav)", R"(C:\Games\Tool\sounds\ding.wav)"},
        {R"(C:\Games/Tool)", R"(D:\ding.wav)", R"(D:\ding.wav)"},
        {R"(C:\Games/Tool)", "d:ding.wav", "d:ding.wav"},                   // any drive: unchanged
        {R"(C:\Games\Tool\)", "ding.wav", R"(C:\Games\Tool\ding.wav)"},     // no doubled separator
        {R"(C:\\Games//Tool\\)", "ding", R"(C:\Games\Tool\ding)"},          // runs collapse
        {R"(C:\Games)", "sounds/ding.wav", R"(C:\Games\sounds/ding.wav)"},  // the file keeps its slashes
        {R"(C:\Games)", R"(\ding.wav)", R"(C:\Games\\ding.wav)"},           // only the folder is cleaned
        {R"(C:\Games)", "a.b.wav", R"(C:\Games\a.b.wav)"},
        {R"(C:\Games)", "", R"(C:\Games\)"},
        {"", "ding.wav", R"(\ding.wav)"},
        {"C:", "ding.wav", R"(C:\ding.wav)"},
        {"/opt/corvane", "Tavrin.wav", R"(\opt\corvane\Tavrin.wav)"},
    };
    for (const SoundCase& c : cases) {
        EXPECT_EQ(resolveSoundPath(c.folder, c.file), c.resolved) << c.folder << " + " << c.file;
    }
}

// The directory keeps its mixed slashes as written. Only the last dot starts the extension, so
// "name.x.wav" splits into "name.x" and ".wav".
TEST(ResolveSoundPath, SplitsDriveDirectoryNameAndExtension) {
    const PathParts p = splitPath(R"(C:\a/b\name.x.wav)");
    EXPECT_EQ(p.drive, "C:");
    EXPECT_EQ(p.dir, R"(\a/b\)");
    EXPECT_EQ(p.name, "name.x");
    EXPECT_EQ(p.ext, ".wav");
    // A digit before the colon is not a drive, so "1:" stays in the directory. The dot in "dir.d"
    // lies before the last backslash, so the extension stays empty.
    const PathParts q = splitPath("1:dir.d\\file");
    EXPECT_EQ(q.drive, "");  // a drive is a letter and a colon
    EXPECT_EQ(q.dir, "1:dir.d\\");
    EXPECT_EQ(q.name, "file");
    EXPECT_EQ(q.ext, "");
}

// On this system backslashes become slashes. An absolute file name ignores the folder, as the last
// case shows.
TEST(LocalSoundPath, ResolvesOnThisSystem) {
    EXPECT_EQ(toLocalPath(R"(\opt\corvane\sounds\ding.wav)"), "/opt/corvane/sounds/ding.wav");
    EXPECT_EQ(localSoundPath("/opt/corvane", "Tavrin.wav"), "/opt/corvane/Tavrin.wav");
    EXPECT_EQ(localSoundPath("/opt/corvane/", R"(sounds\ding.wav)"), "/opt/corvane/sounds/ding.wav");
    EXPECT_EQ(localSoundPath("/opt/corvane", "/home/me/ding.wav"), "/home/me/ding.wav");
}
