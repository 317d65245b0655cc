#include "platform/x11/processes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvane::platform::x11 {

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> splitNul(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\0', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// The value of "--name=value" among the arguments; nothing when absent.
std::optional<std::string> option(const std::vector<std::string>& arguments, const std::string& name) {
    const std::string prefix = "--" + name + "=";
    for (const auto& a : arguments)
        if (a.rfind(prefix, 0) == 0)
            return a.substr(prefix.size());
    return std::nullopt;
}

bool isChromiumName(const std::string& comm) {
    static constexpr const char* kNames[] = {"chromium", "chrome", "google-chrome",
                                             "brave",    "msedge", "vivaldi-bin"};
    for (const char* n : kNames)
        if (comm == n)
            return true;
    return false;
}

}  // namespace

std::vector<std::string> processArguments(int pid) {
    if (pid <= 0)
        return {};
    return splitNul(readFile(std::filesystem::path("/proc") / std::to_string(pid) / "cmdline"));
}

std::optional<double> forcedDeviceScale(const std::vector<std::string>& arguments) {
    const auto v = option(arguments, "force-device-scale-factor");
    if (!v)
        return std::nullopt;
    char* end = nullptr;
    const double f = std::strtod(v->c_str(), &end);
    if (end == v->c_str() || !(f > 0))
        return std::nullopt;
    return f;
}

bool drawsOnWayland(const std::vector<std::string>& arguments, const std::string& waylandDisplay) {
    const auto platform = option(arguments, "ozone-platform");
    if (platform)
        return *platform == "wayland";
    const auto hint = option(arguments, "ozone-platform-hint").value_or("auto");
    if (hint == "x11")
        return false;
    return !waylandDisplay.empty() && (hint == "auto" || hint == "wayland");
}

bool chromiumRunsOnWayland() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string comm = readFile(entry.path() / "comm");
        while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) comm.pop_back();
        if (!isChromiumName(comm))
            continue;
        const auto arguments = processArguments(std::atoi(name.c_str()));
        if (option(arguments, "type"))
            continue;  // a helper (renderer, GPU, zygote), not the browser
        std::string wayland;
        for (const auto& v : splitNul(readFile(entry.path() / "environ")))
            if (v.rfind("WAYLAND_DISPLAY=", 0) == 0)
                wayland = v.substr(16);
        if (drawsOnWayland(arguments, wayland))
            return true;
    }
    return false;
}

}  // namespace corvane::platform::x11
