// Parts of the X11 backend that need no X server: pixel formats, the inverse of the pointer
// normalisation, key and class tables, the shell's helper programs, and a missing display.

#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "input/mouse.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_shell.h"
#include "platform/x11/x11_window_system.h"
#include "sim/desktop/virtual_event_loop.h"

namespace corvane::platform::x11 {
namespace {

namespace fs = std::filesystem;

struct LayoutCase {
    const char* name;
    PixelLayout layout;
    std::vector<std::uint8_t> bytes;  // two pixels as the server stores them
    Pixel first;
    Pixel second;
};

class PixelConversion : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PixelConversion, GivesBgrxWithAZeroPadByte) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(isSupported(c.layout));
    Pixel out[2] = {0xDEADBEEF, 0xDEADBEEF};
    convertRow(c.bytes.data(), out, 2, c.layout);
    EXPECT_EQ(out[0], c.first);
    EXPECT_EQ(out[1], c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PixelConversion,
    ::testing::Values(
        LayoutCase{
            "Depth24In32", {}, {0x30, 0x60, 0xC0, 0xFF, 0x01, 0x02, 0x03, 0x04}, 0x00C06030, 0x00030201},
        LayoutCase{"Depth24In32MsbFirst",
                   {32, true},
                   {0xFF, 0xC0, 0x60, 0x30, 0x00, 0x03, 0x02, 0x01},
                   0x00C06030,
                   0x00030201},
        LayoutCase{"RedInLowByte",
                   {32, false, 0x0000FF, 0x00FF00, 0xFF0000},
                   {0xC0, 0x60, 0x30, 0, 1, 2, 3, 0},
                   0x00C06030,
                   0x00010203},
        LayoutCase{"Packed24", {24, false}, {0x30, 0x60, 0xC0, 0x01, 0x02, 0x03}, 0x00C06030, 0x00030201},
        LayoutCase{
            "Packed24MsbFirst", {24, true}, {0xC0, 0x60, 0x30, 0x03, 0x02, 0x01}, 0x00C06030, 0x00030201},
        // 5-6-5: full red and a mid green; channels scale to the full 8-bit range.
        LayoutCase{
            "Depth16", {16, false, 0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0x00, 0x04}, 0x00FF0000, 0x00008200},
        LayoutCase{"Depth30In32",
                   {32, false, 0x3FF00000, 0x000FFC00, 0x000003FF},
                   {0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F},
                   0x000000FF,
                   0x00FF0000}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PixelConversion, CommonFormatAtEveryRowLength) {
    // Rows are converted several pixels at a time with a tail; every length must come out whole.
    for (std::int32_t width = 1; width <= 19; ++width) {
        std::vector<std::uint8_t> row;
        std::vector<Pixel> expected;
        for (std::int32_t x = 0; x < width; ++x) {
            const auto b = static_cast<std::uint8_t>(3 * x + 1);
            const auto g = static_cast<std::uint8_t>(5 * x + 2);
            const auto r = static_cast<std::uint8_t>(7 * x + 3);
            row.insert(row.end(), {b, g, r, 0xFF});
            expected.push_back(static_cast<Pixel>(b) | static_cast<Pixel>(g) << 8 |
                               static_cast<Pixel>(r) << 16);
        }
        std::vector<Pixel> out(static_cast<std::size_t>(width) + 1, 0xDEADBEEF);
        convertRow(row.data(), out.data(), width, PixelLayout{});
        EXPECT_EQ(std::vector<Pixel>(out.begin(), out.end() - 1), expected) << width;
        EXPECT_EQ(out.back(), 0xDEADBEEFu) << "wrote past the row at width " << width;
    }
}

TEST(PixelConversion, RefusesFormatsItCannotRead) {
    EXPECT_FALSE(isSupported({8, false, 0xE0, 0x1C, 0x03}));
    EXPECT_FALSE(isSupported({16, false, 0, 0, 0}));
    EXPECT_FALSE(isSupported({16, false, 0xFF0000, 0xFF00, 0xFF}));  // masks wider than the pixel
}

TEST(Denormalise, InvertsTheNormalisationOnEveryPixel) {
    for (std::int32_t extent : {2, 3, 900, 1024, 1080, 1280, 1920, 2160, 3840, 7680}) {
        for (std::int32_t x = 0; x < extent; ++x)
            ASSERT_EQ(denormalise(input::normaliseAxis(x, extent), extent), x) << extent;
    }
}

TEST(Denormalise, ValuesBetweenPixelsAndOutOfRange) {
    // 1920 wide: pixel 960 is 32784, pixel 961 is 32818.
    EXPECT_EQ(denormalise(32800, 1920), 960);
    EXPECT_EQ(denormalise(32817, 1920), 960);
    EXPECT_EQ(denormalise(32818, 1920), 961);
    EXPECT_EQ(denormalise(-7, 1920), 0);
    EXPECT_EQ(denormalise(70000, 1920), 1919);
    EXPECT_EQ(denormalise(65535, 1), 0);
    EXPECT_EQ(denormalise(65535, 0), 0);
}

TEST(VirtualKeys, MapToKeysyms) {
    const std::pair<int, KeySym> cases[] = {
        {0x11, XK_Control_L}, {0x30, XK_0},      {0x39, XK_9},     {0x41, XK_a},     {0x5A, XK_z},
        {0x70, XK_F1},        {0x0D, XK_Return}, {0xBB, XK_equal}, {0x07, NoSymbol}, {0x100, NoSymbol}};
    for (const auto& [vk, sym] : cases) EXPECT_EQ(keysymForVirtualKey(vk), sym) << std::hex << vk;
}

TEST(ClassNames, ChromiumFamilyReportsTheFrameClassOthersKeepTheirs) {
    const std::pair<const char*, const char*> cases[] = {{"Chromium", "Chrome_WidgetWin_1"},
                                                         {"chromium-browser", "Chrome_WidgetWin_1"},
                                                         {"Chromium-browser", "Chrome_WidgetWin_1"},
                                                         {"Google-chrome", "Chrome_WidgetWin_1"},
                                                         {"Google-chrome-beta", "Chrome_WidgetWin_1"},
                                                         {"Brave-browser", "Chrome_WidgetWin_1"},
                                                         {"Microsoft-edge", "Chrome_WidgetWin_1"},
                                                         {"firefox", "firefox"},
                                                         {"XTerm", "XTerm"},
                                                         {"", ""}};
    for (const auto& [wm, mapped] : cases) EXPECT_EQ(mappedClassName(wm), mapped) << wm;
}

TEST(PageViewIds, NeverCollideWithXIds) {
    EXPECT_FALSE(isPageViewId(0x1FFFFFFF));
    EXPECT_TRUE(isPageViewId(pageViewOf(0x1FFFFFFF)));
    EXPECT_FALSE(isPageViewId(kPageViewTag));  // tag alone names no window
    EXPECT_FALSE(isPageViewId((WindowId{2} << 32) | 5));
}

// A folder of stand-in helper programs that record how they were called.
class ShellPrograms : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corvane-shell-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A program that writes its argument count and arguments, one a line, to `name`.log,
    // after `delay` seconds.
    void program(const std::string& name, int delay = 0) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "#!/bin/sh\nsleep " << delay
                         << "\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > "
                         << (dir_ / (name + ".tmp")).string() << "\nmv " << (dir_ / (name + ".tmp")).string()
                         << " " << (dir_ / (name + ".log")).string() << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    std::string log(const std::string& name) {
        if (!waitFor(dir_ / (name + ".log")))
            return "(not called)";
        std::ifstream in(dir_ / (name + ".log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool waitFor(const fs::path& p) {
        for (int i = 0; i < 2500 && !fs::exists(p); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return fs::exists(p);
    }

    fs::path dir_;
};

TEST_F(ShellPrograms, OpenUrlPassesTheAddressAsOneArgument) {
    program("xdg-open");
    X11Shell shell(dir_.string());
    const std::string url = "http://127.0.0.1:8080/a b;touch \"$HOME/x\" `id`";
    ASSERT_TRUE(shell.openUrl(url));
    EXPECT_EQ(log("xdg-open"), "1\n" + url + "\n");
}

TEST_F(ShellPrograms, OpenUrlRefusesOptionsEmptyAddressesAndAMissingOpener) {
    program("xdg-open");
    X11Shell shell(dir_.string());
    EXPECT_FALSE(shell.openUrl(""));
    EXPECT_FALSE(shell.openUrl("--help"));
    X11Shell nowhere((dir_ / "empty").string());
    EXPECT_FALSE(nowhere.openUrl("http://127.0.0.1/"));
    EXPECT_FALSE(fs::exists(dir_ / "xdg-open.log"));
}

TEST_F(ShellPrograms, WavPlaysWithoutWaitingAndOnlyForAFileThatExists) {
    program("aplay", 1);
    X11Shell shell(dir_.string());
    shell.playWavAsync((dir_ / "missing.wav").string());
    const fs::path wav = dir_ / "start sound.wav";
    std::ofstream(wav) << "RIFF";
    shell.playWavAsync(wav.string());
    // The player sleeps a second before it writes: had the call waited, the log would exist.
    EXPECT_FALSE(fs::exists(dir_ / "aplay.log"));
    EXPECT_EQ(log("aplay"), "3\n-q\n--\n" + wav.string() + "\n");
}

TEST_F(ShellPrograms, HelpersInheritNoOpenFilesBeyondTheStandardOnes) {
    const fs::path script = dir_ / "list-fds";
    const fs::path out = dir_ / "fds.log";
    std::ofstream(script) << "#!/bin/sh\nls /proc/$$/fd > " << (dir_ / "fds.tmp").string() << " && mv "
                          << (dir_ / "fds.tmp").string() << " " << out.string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    const int inherited = dup(STDOUT_FILENO);  // an open file without close-on-exec
    ASSERT_GE(inherited, 3);
    ASSERT_TRUE(startDetached({script.string()}));
    close(inherited);
    ASSERT_TRUE(waitFor(out));
    std::ifstream in(out);
    std::string fd;
    std::vector<std::string> fds;
    while (in >> fd) fds.push_back(fd);
    // The shell keeps its own descriptors from 10 up; the inherited one would be lower.
    ASSERT_LT(inherited, 10);
    EXPECT_EQ(std::find(fds.begin(), fds.end(), std::to_string(inherited)), fds.end())
        << ::testing::PrintToString(fds);
}

TEST(StartDetached, ReportsAProgramThatCannotRun) {
    EXPECT_FALSE(startDetached({"/nonexistent/program"}));
    EXPECT_FALSE(startDetached({"relative/path"}));
    EXPECT_FALSE(startDetached({}));
    EXPECT_TRUE(startDetached({"/bin/true"}));
}

TEST(Open, NamesTheSimulatedDesktopWhenThereIsNoDisplay) {
    sim::VirtualEventLoop loop;
    auto opened = makeX11Platform(loop, {":64999", true});
    EXPECT_EQ(opened.platform, nullptr);
    EXPECT_NE(opened.error.find(":64999"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("--platform sim"), std::string::npos) << opened.error;
}

}  // namespace
}  // namespace corvane::platform::x11
