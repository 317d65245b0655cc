// practice_window: the practice site in a Chromium-shaped Win32 window, for tests. Prints
// one JSON object per line on standard output: "ready" with the window ids, then clicks,
// zoom changes, page view sizes and finished games, and "closed".
//
//   practice_window [--seed N] [--zoom PERCENT] [--size WxH] [--at X,Y] [--front-after MS]
//
// --front-after: once another window has come to the front, the window comes back to the
// front that long after, as a user clicking it after starting another program would ("front"
// is reported then).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "imaging/resources.h"
#include "platform/win32/win32_platform.h"
#include "sim/win32/practice_window.h"

namespace {

bool parsePair(const char* text, char separator, int& a, int& b) {
    char* end = nullptr;
    a = static_cast<int>(std::strtol(text, &end, 10));
    if (end == text || *end != separator)
        return false;
    const char* second = end + 1;
    b = static_cast<int>(std::strtol(second, &end, 10));
    return end != second && *end == '\0';
}

int usage() {
    std::cerr
        << "usage: practice_window [--seed N] [--theme A|B|C|D] [--zoom PERCENT] [--size WxH] [--at X,Y] "
           "[--front-after MS]\n";
    return 2;
}

HWND frontWindow = nullptr;
int frontAfterMs = 0;
bool wasFront = false;
ULONGLONG behindSince = 0;  // when another window came to the front; 0: not yet

void CALLBACK watchFront(HWND, UINT, UINT_PTR timer, DWORD) {
    const ULONGLONG now = GetTickCount64();
    if (behindSince == 0) {
        const bool front = GetForegroundWindow() == frontWindow;
        wasFront = wasFront || front;
        if (wasFront && !front)
            behindSince = now;
        return;
    }
    if (now - behindSince < static_cast<ULONGLONG>(frontAfterMs))
        return;
    KillTimer(nullptr, timer);
    SetForegroundWindow(frontWindow);
    const bool front = GetForegroundWindow() == frontWindow;
    std::printf("{\"event\":\"front\",\"done\":%s}\n", front ? "true" : "false");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace corvane;
    sim::win32::PracticeWindowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (arg == "--seed")
            options.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (arg == "--theme") {
            if (!(options.theme = sim::game::themeNamed(value)))
                return usage();
        } else if (arg == "--zoom")
            options.zoomPercent = std::atoi(value);
        else if (arg == "--size") {
            if (!parsePair(value, 'x', options.windowSize.width, options.windowSize.height))
                return usage();
        } else if (arg == "--at") {
            if (!parsePair(value, ',', options.position.x, options.position.y))
                return usage();
        } else if (arg == "--front-after")
            frontAfterMs = std::atoi(value);
        else
            return usage();
    }
    platform::win32::makeDpiAware();
    options.quitOnClose = true;
    options.report = [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    imaging::ResourceStore store;
    sim::win32::PracticeWindow window(store, options);
    if (!window.ok()) {
        std::cerr << "practice_window: cannot create the window\n";
        return 1;
    }
    options.report("{\"event\":\"ready\",\"frame\":" + std::to_string(window.frame()) +
                   ",\"page_view\":" + std::to_string(window.pageView()) + "}");
    if (frontAfterMs > 0) {
        frontWindow = reinterpret_cast<HWND>(window.frame());
        SetTimer(nullptr, 0, 100, watchFront);
    }
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
