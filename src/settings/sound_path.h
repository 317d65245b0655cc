#pragma once
// Where the start-up sound lives: the sound-file setting resolved against a folder.

#include <string>
#include <string_view>

namespace corvane::settings {

// The parts of a Windows-style path: drive ("C:" when the text starts with a letter and a
// colon), directory (up to and including the last '\' or '/'), name, and extension (from
// the last '.' after the directory).
struct PathParts {
    std::string_view drive;
    std::string_view dir;
    std::string_view name;
    std::string_view ext;
};
PathParts splitPath(std::string_view path);

// Resolves `file` against `folder` with Windows path rules:
//   1. in the folder every '/' becomes '\', one '\' is appended, and every run of
//      backslashes shrinks to one;
//   2. a file with a drive is returned unchanged;
//   3. otherwise the result is the folder's drive and directory followed by the file's
//      directory, name and extension.
// So "ding.wav" lands in the folder, "sounds\ding.wav" below it and "D:\ding.wav" stays.
std::string resolveSoundPath(std::string_view folder, std::string_view file);

// A resolved path as a path of this system: every '\' becomes '/'.
std::string toLocalPath(std::string_view resolved);

// The file to play for the sound-file setting on this system: an absolute local path
// (starting with '/') as it stands, since it has nothing to resolve against; anything else
// resolved against `folder` and made local.
std::string localSoundPath(std::string_view folder, std::string_view file);

}  // namespace corvane::settings
