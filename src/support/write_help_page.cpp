// Writes the bundled help page to a file, for the install (share/doc/corvane/help.html).
// Usage: corvane_write_help_page FILE

#include <cstdio>
#include <fstream>

#include "support/help_page.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane_write_help_page FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    const std::string_view page = corvane::support::helpPage();
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    return out.good() ? 0 : 1;
}
