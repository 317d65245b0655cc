#include "platform/win32/win32_shell.h"

#include <windows.h>
// These need <windows.h> first.
#include <mmsystem.h>
#include <shellapi.h>

#include "platform/win32/text.h"

namespace corvane::platform::win32 {

bool Win32Shell::openUrl(const std::string& url) {
    const std::wstring target = widen(url);
    if (target.empty())
        return false;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void Win32Shell::playWavAsync(const std::string& path) {
    const std::wstring file = widen(path);
    if (!file.empty())
        PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void Win32Shell::messageBox(const std::string& text, const std::string& caption) {
    MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), MB_OK);
}

}  // namespace corvane::platform::win32
