#pragma once
// BugReportWindow: the "Send Bug Report" window of the support library (class "libBRDlg").

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/types.h"
#include "support/support.h"

class QLabel;
class QPlainTextEdit;

namespace corvane::support {

class BugReportWindow final : public QDialog {
    Q_OBJECT
  public:
    BugReportWindow(std::string topic, platform::WindowId gameWindow, BugReportInfo info,
                    QWidget* parent = nullptr);
    ~BugReportWindow() override;

    // The text the report file receives, with the description typed so far.
    QString reportText() const;
    void setDescription(const QString& text);
    // Writes the report into the report folder under a new name; the window then shows the
    // path. The file's path, or nothing when it could not be written (the window says so).
    std::optional<std::filesystem::path> saveReport();
    QString statusMessage() const;

  private:
    std::string topic_;
    platform::WindowId gameWindow_;
    BugReportInfo info_;
    QPlainTextEdit* description_;
    QPlainTextEdit* details_;
    QLabel* status_;
};

}  // namespace corvane::support
