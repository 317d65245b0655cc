#pragma once
// Small helpers of the Win32 front end: the module's resources, the dialog units of a real
// dialog, window texts.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/types.h"
#include "platform/win32/text.h"
#include "program/dialog_units.h"

namespace corvane::winapp {

// The module that holds the resources (the program's .exe, or a test's).
HINSTANCE resourceModule();

using platform::win32::narrow;
using platform::win32::widen;

// A bitmap of the resources as a DIB section; null when the module has none with that id.
// Loaded once and kept for the life of the process.
HBITMAP loadBitmap(int id);
// An icon of the resources at `size` pixels (0: its own size); kept for the process.
HICON loadIcon(int id, int size = 0);

// A rectangle of the dialog's template in the dialog's pixels (its font's base units).
platform::Rect dialogRect(HWND dialog, program::DialogRect units);
// A child's rectangle in its parent's client coordinates.
platform::Rect childRect(HWND child);

std::wstring windowText(HWND window);

}  // namespace corvane::winapp
