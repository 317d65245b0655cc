// screen_shot: writes the whole screen, as Windows sees it, into a PNG file. Used under Wine
// to look at the program's windows.
//
//   screen_shot FILE.png [X Y W H]
//   screen_shot FILE.png --command ID|collapse|tray
//
// --command first posts a menu command (or a Collapse click, or the tray icon's right click)
// to the program's main window and waits a second.

#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "imaging/png.h"
#include "version/version.h"

#define CORVANE_WIDEN2(x) L##x
#define CORVANE_WIDEN(x) CORVANE_WIDEN2(x)
#define CORVANE_WIDE_VERSION CORVANE_WIDEN(CORVANE_VERSION_SHORT)

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[2]) == "--command") {
        HWND main = FindWindowW(nullptr, L"Corvane " CORVANE_WIDE_VERSION L" - Pogo version");
        if (main == nullptr) {
            std::cerr << "screen_shot: the main window is not there\n";
            return 1;
        }
        const std::string what = argv[3];
        if (what == "collapse")
            PostMessageW(main, WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(main, 1006)));
        else if (what == "tray")
            PostMessageW(main, 0x419, 1, WM_RBUTTONUP);
        else
            PostMessageW(main, WM_COMMAND, MAKEWPARAM(std::atoi(argv[3]), 0), 0);
        Sleep(1500);
        argc = 2;
    }
    if (argc != 2 && argc != 6) {
        std::cerr << "usage: screen_shot FILE.png [X Y W H]\n";
        return 2;
    }
    SetProcessDPIAware();
    int x = 0;
    int y = 0;
    int w = GetSystemMetrics(SM_CXSCREEN);
    int h = GetSystemMetrics(SM_CYSCREEN);
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        w = std::atoi(argv[4]);
        h = std::atoi(argv[5]);
    }
    corvane::platform::Image image(w, h);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, x, y, SRCCOPY);
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) image.setPixel(col, row, source[row * w + col] | 0xFF000000u);
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!corvane::imaging::writePngFile(argv[1], image)) {
        std::cerr << "screen_shot: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
