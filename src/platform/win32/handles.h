#pragma once
// HWND <-> WindowId, for the backend's sources (which include <windows.h> first).

#include <cstdint>

#include "platform/types.h"

namespace corvane::platform::win32 {

inline HWND hwnd(WindowId w) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w));
}
inline WindowId windowId(HWND h) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(h));
}

}  // namespace corvane::platform::win32
