#pragma once
// Doubles and helpers for the Windows front end's tests: settings in memory, a shell that
// records, and a driver that acts on a modal dialog from inside its message loop.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "program/settings_access.h"

namespace corvane::winapp::testing {

class MemorySettings final : public program::SettingsAccess {
  public:
    model::SettingValues load() override { return stored; }
    bool save(const model::SettingValues& values) override {
        stored = values;
        ++saves;
        return true;
    }
    std::string soundPath(const std::string& soundFile) const override { return "C:\\corvane\\" + soundFile; }

    model::SettingValues stored;
    int saves = 0;
};

class RecordingShell final : public platform::Shell {
  public:
    bool openUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    void playWavAsync(const std::string& path) override { sounds.push_back(path); }
    void messageBox(const std::string& text, const std::string&) override { boxes.push_back(text); }

    std::vector<std::string> urls;
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;
};

// A top-level window of this thread (tests of other programs may run at the same time).
inline HWND threadWindow(const wchar_t* windowClass, const wchar_t* title) {
    struct Search {
        const wchar_t* cls;
        const wchar_t* title;
        HWND found;
    } search{windowClass, title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t cls[128] = {};
            wchar_t text[256] = {};
            GetClassNameW(window, cls, 128);
            GetWindowTextW(window, text, 256);
            if (lstrcmpW(cls, s->cls) == 0 && lstrcmpW(text, s->title) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs `start` (which opens a modal window and returns when it closes); once a top-level
// window of this thread of `windowClass` titled `title` exists, `drive` runs on it from the modal loop.
// False when the window never appeared (after two seconds `start` is left to the test's own
// timeout: the driver closes nothing it did not find).
inline bool whileModal(const wchar_t* windowClass, const wchar_t* title,
                       const std::function<void(HWND)>& drive, const std::function<void()>& start) {
    static std::function<void()> tick;
    bool found = false;
    int tries = 0;
    tick = [&] {
        if (found)
            return;
        HWND window = threadWindow(windowClass, title);
        if (window == nullptr || !IsWindowVisible(window)) {
            ++tries;
            return;
        }
        found = true;
        drive(window);
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { tick(); });
    start();
    KillTimer(nullptr, timer);
    tick = {};
    return found;
}

// Clicks a button of a dialog as the user would (the notification goes to the dialog).
inline void click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

}  // namespace corvane::winapp::testing
