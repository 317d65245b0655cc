#pragma once
// The help page that HelpFile opens, bundled with the library.

#include <string_view>

namespace corvane::support {

std::string_view helpPage();

}  // namespace corvane::support
