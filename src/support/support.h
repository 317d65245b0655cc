#pragma once
// The support library: help, the project's web pages and the bug report. A separate shared
// library that the program loads; every entry point returns once its work is done (the bug
// report when its window closes).

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/shell.h"
#include "platform/types.h"

namespace corvane::support {

// The project has no pages on the web: every link of the program opens a section of the help
// page bundled with it, so that none leads nowhere.
inline constexpr const char* kHelpAboutSection = "about";           // menu Website, About's website link
inline constexpr const char* kHelpFeedbackSection = "feedback";     // Request a feature, About's contact link
inline constexpr const char* kHelpBugReportSection = "bug-report";  // what a bug report holds, where it goes
inline constexpr const char* kHelpSettingsSection = "settings";     // where the settings file is

// The bug-report window as other programs see it: the main tick pauses while a top-level
// window with this class (Qt object name) and title exists.
inline constexpr const char* kBugReportClass = "libBRDlg";
inline constexpr const char* kBugReportTitle = "Send Bug Report";

// Writes the bundled help page to the user's temporary folder and opens it in the default
// browser, at `section` (an id of the page) when one is given: a file: address. False when it
// could not be written or opened.
bool HelpFile(platform::Shell& shell, std::string_view section = {});
// The project's page: the help page's "About Corvane" section.
bool Forum(platform::Shell& shell);
// How to send feedback and ask for a feature: the help page's feedback section.
bool RequestAFeature(platform::Shell& shell);

// What the program tells the bug report about itself.
struct BugReportInfo {
    std::string version;           // caption and version of the program
    std::string screen;            // screen size and resolution, game window and layout found
    std::string settings;          // the setting values the program runs with
    std::filesystem::path folder;  // where report files go; empty: the user's data folder
};

// The folder where reports go when BugReportInfo::folder is empty.
std::filesystem::path defaultReportFolder();

// Shows the "Send Bug Report" window modally. The user may describe the problem and save the
// report, a text file with the description, `topic`, the game window, the screen information,
// the settings and the version; the window says where the file went. Nothing is sent anywhere.
void BugReport(const std::string& topic, platform::WindowId gameWindow, const BugReportInfo& info);

}  // namespace corvane::support
