// corvane_support.dll: the pages it opens, the help page it writes, and the bug-report window
// as other programs find it.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/support.h"
#include "winapp/win_util.h"
#include "winapp_doubles.h"

namespace corvane::support {
namespace {

using winapp::testing::RecordingShell;

TEST(SupportDll, PagesAndHelpFile) {
    RecordingShell shell;
    // Forum, RequestAFeature and HelpFile each open one URL on the recording shell, in that order.
    EXPECT_TRUE(Forum(shell));
    EXPECT_TRUE(RequestAFeature(shell));
    ASSERT_TRUE(HelpFile(shell));
    ASSERT_EQ(shell.urls.size(), 3u);
    EXPECT_NE(shell.urls[0].find(std::string("#") + kHelpAboutSection), std::string::npos);
    EXPECT_NE(shell.urls[1].find(std::string("#") + kHelpFeedbackSection), std::string::npos);
    // rfind with position 0 is a starts-with check.
    ASSERT_EQ(shell.urls[2].rfind("file:///", 0), 0u);
    std::ifstream page(std::filesystem::path(winapp::widen(shell.urls[2].substr(8))));
    std::stringstream text;
    text << page.rdbuf();
    EXPECT_NE(text.str().find("<html"), std::string::npos);
}

TEST(SupportDll, BugReportIsARealWindowThatSavesTheReport) {
    BugReportInfo info;
    info.version = "Corvane test";
    info.screen = "Screen: 1280 x 1024";
    info.settings = "PlaySpeed: 2";
    info.folder = std::filesystem::temp_directory_path() / "corvane-support-test";
    // The folder is emptied first so that afterwards exactly one report file is there.
    std::filesystem::remove_all(info.folder);
    bool found = false;
    const bool shown = winapp::testing::whileModal(
        winapp::widen(kBugReportClass).c_str(), winapp::widen(kBugReportTitle).c_str(),
        [&](HWND report) {
            found = true;
            SetDlgItemTextW(report, 100, L"It clicked beside the card");
            // OK is pressed before Cancel; the test then expects one saved file and no report
            // window left.
            SendMessageW(GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
            SendMessageW(GetDlgItem(report, IDCANCEL), BM_CLICK, 0, 0);
        },
        [&] { BugReport("hlpmenu", 0xABC, info); });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(found);
    // The report window must be gone once BugReport has returned.
    EXPECT_EQ(winapp::testing::threadWindow(winapp::widen(kBugReportClass).c_str(),
                                            winapp::widen(kBugReportTitle).c_str()),
              nullptr);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(info.folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream file(files[0]);
    std::stringstream text;
    text << file.rdbuf();
    for (const char* part : {"Version: Corvane test", "Topic: hlpmenu", "Game window: 0xabc",
                             "It clicked beside the card", "Screen: 1280 x 1024", "PlaySpeed: 2"})
        EXPECT_NE(text.str().find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace corvane::support
