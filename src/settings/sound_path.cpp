/*
 * Splits Windows-style paths into drive, directory, name and extension views, and builds the
 * start-up sound's path from those parts. resolveSoundPath joins a folder and the sound-file
 * setting with backslashes, toLocalPath turns the result into forward slashes, and localSoundPath
 * chains the two unless the file is already an absolute '/' path.
 */
#include "settings/sound_path.h"

#include <algorithm>

namespace corvane::settings {

PathParts splitPath(std::string_view path) {
    PathParts parts;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        parts.dir = path.substr(0, slash + 1);
        path.remove_prefix(slash + 1);
    }
    // The search covers only what follows the directory, so a dot in a folder name never starts
    // the extension; with no dot, substr(0, npos) keeps the whole name and ext stays empty ("ding"
    // gives name "ding", ".wav" gives an empty name).
    const std::size_t dot = path.rfind('.');
    parts.name = path.substr(0, dot);
    parts.ext = dot == std::string_view::npos ? std::string_view() : path.substr(dot);
    return parts;
}

std::string resolveSoundPath(std::string_view folder, std::string_view file) {
    const PathParts f = splitPath(file);
    if (!f.drive.empty()) {
        return std::string(file);
    }
    // Slashes to backslashes, one more backslash, and no doubled backslashes left.
    std::string dir;
    dir.reserve(folder.size() + 1);
    for (const char c : folder) {
        const char b = c == '/' ? '\\' : c;
        // Each backslash that would follow another is dropped, so "C:/games//snd" becomes
        // "C:\games\snd".
        if (!(b == '\\' && !dir.empty() && dir.back() == '\\')) {
            dir += b;
        }
    }
    if (dir.empty() || dir.back() != '\\') {
        dir += '\\';
    }
    const PathParts d = splitPath(dir);
    std::string out;
    out.reserve(dir.size() + file.size());
    // f.drive is empty here, and d.name and d.ext are empty because dir ends in '\': folder
    // "C:/games" and file "sounds\ding.wav" give "C:\games\sounds\ding.wav".
    out.append(d.drive).append(d.dir).append(f.dir).append(f.name).append(f.ext);
    return out;
}

std::string toLocalPath(std::string_view resolved) {
    std::string out(resolved);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string localSoundPath(std::string_view folder, std::string_view file) {
    if (!file.empty() && file.front() == '/') {
        return std::string(file);
    }
    return toLocalPath(resolveSoundPath(folder, file));
}

}  // namespace corvane::settings
