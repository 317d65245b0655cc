// The support library: the bug-report window and its file, help and web pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "gui_fixture.h"
#include "support/bug_report_window.h"
#include "support/help_page.h"
#include "support/support.h"

namespace corvane::support {
namespace {

// Each test gets a temporary folder, report details whose folder is "reports" inside it, and a
// shell that records the pages it opens.
class SupportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::test::application();
        // ASSERT in SetUp stops the test when the temporary folder could not be created.
        ASSERT_TRUE(folder.isValid());
        // The version, screen and settings lines appear word for word in a saved report, as
        // SavedReportHoldsEverythingAndSaysWhere checks.
        info = {"Corvane 3.7 - Pogo version (3.7.0)", "Screen :0: 1920 x 1080", "PlaySpeed: 4",
                std::filesystem::path(folder.path().toStdString()) / "reports"};
    }

    QTemporaryDir folder;
    BugReportInfo info;
    app::test::RecordingShell shell;
};

TEST_F(SupportTest, BugReportWindowIsKnownByClassAndTitle) {
    BugReportWindow window("hlpmenu", 0, info);
    EXPECT_EQ(window.objectName(), QStringLiteral("libBRDlg"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Send Bug Report"));
}

TEST_F(SupportTest, SavedReportHoldsEverythingAndSaysWhere) {
    // The game window value is written into the report in hex, as "Game window: 0x2c00007".
    BugReportWindow window("hlpmenu", 0x2c00007, info);
    window.setDescription(QStringLiteral("The hint pointed at an empty lane."));
    const auto first = window.saveReport();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->parent_path(), info.folder);
    // The status message contains the full path of the saved file.
    EXPECT_TRUE(window.statusMessage().contains(QString::fromStdString(first->string())));

    QFile file(QString::fromStdString(first->string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* part :
         {"Version: Corvane 3.7 - Pogo version (3.7.0)", "Topic: hlpmenu", "Game window: 0x2c00007",
          "The hint pointed at an empty lane.", "Screen :0: 1920 x 1080", "PlaySpeed: 4"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;

    // A second report in the same second gets a name of its own.
    const auto second = window.saveReport();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
}

TEST_F(SupportTest, AReportThatCannotBeWrittenSaysSo) {
    // A plain file named "reports" stands where the reports folder would be created, so saving has
    // to fail.
    QFile blocker(folder.filePath(QStringLiteral("reports")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    BugReportWindow window("hlpmenu", 0, info);
    // A failed save returns an empty optional and reports the failure in the status message.
    EXPECT_FALSE(window.saveReport().has_value());
    EXPECT_TRUE(window.statusMessage().contains(QStringLiteral("could not be saved")));
}

// BugReport returns only once its window is closed. A timer fires after 50 ms, finds the window by
// object name, records whether its title matches and closes it.
TEST_F(SupportTest, BugReportRunsModallyUntilClosed) {
    bool sawWindow = false;
    QObject scope;  // the timer ends with the test
    QTimer::singleShot(50, &scope, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String(kBugReportClass)) {
                sawWindow = w->windowTitle() == QLatin1String(kBugReportTitle);
                w->close();
            }
        }
    });
    // Returns only after the timer has closed the window.
    BugReport("hlpmenu", 0, info);
    EXPECT_TRUE(sawWindow);
}

// Every page the support library opens is a section of the bundled help page, written where
// it can be opened; the page tells where bug reports are written and how to send feedback.
TEST_F(SupportTest, HelpAndItsSections) {
    // The five calls are recorded in order in opened: the whole page, then the Forum, Request a
    // Feature, Bug Report and Settings pages.
    EXPECT_TRUE(HelpFile(shell));
    EXPECT_TRUE(Forum(shell));
    EXPECT_TRUE(RequestAFeature(shell));
    EXPECT_TRUE(HelpFile(shell, kHelpBugReportSection));
    EXPECT_TRUE(HelpFile(shell, kHelpSettingsSection));
    ASSERT_EQ(shell.opened.size(), 5u);
    // The first call, without a section, opens a local file.
    EXPECT_TRUE(QUrl(QString::fromStdString(shell.opened[0])).isLocalFile()) << shell.opened[0];
    // Forum opens the About section and RequestAFeature the Feedback section; helpSectionProblem
    // returns an empty string when a page points at the given section.
    EXPECT_EQ(app::test::helpSectionProblem(shell.opened[1], kHelpAboutSection), "");
    EXPECT_EQ(app::test::helpSectionProblem(shell.opened[2], kHelpFeedbackSection), "");
    EXPECT_EQ(app::test::helpSectionProblem(shell.opened[3], kHelpBugReportSection), "");
    EXPECT_EQ(app::test::helpSectionProblem(shell.opened[4], kHelpSettingsSection), "");
    // The page text names the bug-report folder and the configuration variable and contains no web
    // address.
    const std::string page(helpPage());
    EXPECT_NE(page.find(".local/share/corvane/bug-reports"), std::string::npos);
    EXPECT_NE(page.find("XDG_CONFIG_HOME"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos) << "an address on the web";
}

}  // namespace
}  // namespace corvane::support
