#pragma once
// UTF-8 (the program's text) <-> UTF-16 (the W functions of Windows). The backend converts
// at its boundary only; invalid input is replaced, never dropped.

#include <string>
#include <string_view>

namespace corvane::platform::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace corvane::platform::win32
