/*
 * Wraps Win32 calls for the front end: resources come from the process's own module, and bitmaps
 * and icons are loaded once into function-local maps keyed by id (icons by id and size), so a
 * failed load is cached as null and not retried. Dialog-unit rectangles and child windows are
 * converted to pixel coordinates.
 */
#include "winapp/win_util.h"

#include <map>

namespace corvane::winapp {

HINSTANCE resourceModule() {
    return GetModuleHandleW(nullptr);
}

HBITMAP loadBitmap(int id) {
    static std::map<int, HBITMAP> cache;
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second;
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(resourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    cache[id] = bitmap;
    return bitmap;
}

HICON loadIcon(int id, int size) {
    static std::map<std::pair<int, int>, HICON> cache;
    const auto key = std::make_pair(id, size);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    auto* icon = static_cast<HICON>(LoadImageW(resourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size,
                                               size == 0 ? LR_DEFAULTSIZE : 0));
    cache[key] = icon;
    return icon;
}

platform::Rect dialogRect(HWND dialog, program::DialogRect units) {
    // Position and size are converted separately, as dialog creation does.
    RECT r{units.x, units.y, units.width, units.height};
    MapDialogRect(dialog, &r);
    // MapDialogRect scaled width and height as if they were right and bottom, so they are added to
    // the origin: mapped 15,33,75,23 gives 15,33 to 90,56.
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

platform::Rect childRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // Treats the RECT as two POINTs, converting both corners from screen to parent client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

std::wstring windowText(HWND window) {
    const int n = GetWindowTextLengthW(window);
    // One extra slot for the terminator GetWindowTextW writes; the resize then drops it.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(window, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace corvane::winapp
