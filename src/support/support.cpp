/*
 * The Qt version of the support entry points. Each help link writes the bundled page into the
 * temporary folder and opens it by file URL at a section, and BugReport runs BugReportWindow
 * modally until it closes.
 */
#include "support/support.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "support/bug_report_window.h"
#include "support/help_page.h"
#include "version/version.h"

namespace corvane::support {

bool HelpFile(platform::Shell& shell, std::string_view section) {
    // The short version in the name gives each program version its own page file; every call
    // rewrites it.
    const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("corvane-" CORVANE_VERSION_SHORT "-help.html"));
    QSaveFile file(path);
    // QSaveFile swaps the page in only on commit, so a browser never opens a half-written file; a
    // failed write makes commit return false.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string_view page = helpPage();
    file.write(page.data(), static_cast<qint64>(page.size()));
    if (!file.commit())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (!section.empty())
        url.setFragment(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())));
    return shell.openUrl(url.toString().toStdString());
}

bool Forum(platform::Shell& shell) {
    return HelpFile(shell, kHelpAboutSection);
}

bool RequestAFeature(platform::Shell& shell) {
    return HelpFile(shell, kHelpFeedbackSection);
}

std::filesystem::path defaultReportFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty result means Qt found no writable data location; reports then go under the
    // temporary folder.
    if (base.isEmpty())
        base = QDir::tempPath();
    return std::filesystem::path(base.toStdString()) / "corvane" / "bug-reports";
}

void BugReport(const std::string& topic, platform::WindowId gameWindow, const BugReportInfo& info) {
    BugReportWindow window(topic, gameWindow, info);
    // exec blocks until Close (reject) or the window manager closes the dialog; the window is
    // destroyed on return.
    window.exec();
}

}  // namespace corvane::support
