/*
 * A Qt dialog that takes the user's description, keeps a read-only preview of the whole report in
 * step with it, and saves the report as a text file under a new time-stamped name. The constructor
 * builds the widgets and wires the description's textChanged to the preview (through reportText),
 * Save to saveReport and Close to reject. saveReport writes through QSaveFile and puts the outcome
 * in the status label, which statusMessage hands back.
 */
#include "support/bug_report_window.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <system_error>

namespace corvane::support {

BugReportWindow::BugReportWindow(std::string topic, platform::WindowId gameWindow, BugReportInfo info,
                                 QWidget* parent)
    : QDialog(parent), topic_(std::move(topic)), gameWindow_(gameWindow), info_(std::move(info)) {
    // How the program's main tick recognises this window on every platform.
    setObjectName(QString::fromLatin1(kBugReportClass));
    setWindowTitle(QString::fromLatin1(kBugReportTitle));
    // Filled before any button exists, so saveReport always has a folder to create and write to.
    if (info_.folder.empty())
        info_.folder = defaultReportFolder();

    auto* intro = new QLabel(
        tr("Describe what happened and what you expected. The report is saved as a text file on this "
           "computer; nothing is sent. Attach the file when you tell us about the problem."),
        this);
    intro->setWordWrap(true);
    description_ = new QPlainTextEdit(this);
    description_->setPlaceholderText(tr("What happened?"));
    details_ = new QPlainTextEdit(this);
    details_->setReadOnly(true);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* save = new QPushButton(tr("Save report"), this);
    auto* close = new QPushButton(tr("Close"), this);
    save->setDefault(true);
    // The returned path is dropped here; the user learns the outcome from the status label.
    connect(save, &QPushButton::clicked, this, [this] { saveReport(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { details_->setPlainText(reportText()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(tr("Description:"), this));
    layout->addWidget(description_, 2);
    layout->addWidget(new QLabel(tr("The report:"), this));
    layout->addWidget(details_, 3);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(460, 480);
    details_->setPlainText(reportText());
}

BugReportWindow::~BugReportWindow() = default;

void BugReportWindow::setDescription(const QString& text) {
    description_->setPlainText(text);
}

QString BugReportWindow::statusMessage() const {
    return status_->text();
}

QString BugReportWindow::reportText() const {
    QString text;
    text += QStringLiteral("Corvane bug report\n");
    text += QStringLiteral("Version: %1\n").arg(QString::fromStdString(info_.version));
    text += QStringLiteral("Topic: %1\n").arg(QString::fromStdString(topic_));
    text += QStringLiteral("Game window: %1\n")
                .arg(gameWindow_ == platform::kNoWindow ? QStringLiteral("none")
                                                        : QStringLiteral("0x%1").arg(gameWindow_, 0, 16));
    text += QStringLiteral("\n[Description]\n%1\n").arg(description_->toPlainText());
    text += QStringLiteral("\n[Screen]\n%1\n").arg(QString::fromStdString(info_.screen));
    text += QStringLiteral("\n[Settings]\n%1\n").arg(QString::fromStdString(info_.settings));
    return text;
}

std::optional<std::filesystem::path> BugReportWindow::saveReport() {
    std::error_code ec;
    // The error is ignored; a folder that cannot be made shows up when the file fails to open
    // below.
    std::filesystem::create_directories(info_.folder, ec);
    const QDir folder(QString::fromStdString(info_.folder.string()));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(QStringLiteral("corvane-bug-report-%1.txt").arg(stamp));
    // A report saved in the same second as an existing one gets "-2", then "-3" and so on, so no
    // earlier report is overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("corvane-bug-report-%1-%2.txt").arg(stamp).arg(n));

    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write never
    // leaves a partial report under the final name.
    QSaveFile file(path);
    const QByteArray bytes =
        (QStringLiteral("Created: %1\n").arg(QDateTime::currentDateTime().toString(Qt::ISODate)) +
         reportText())
            .toUtf8();
    // Any failed step (open, short write, commit) names the folder in the status label and returns
    // nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        status_->setText(tr("The report could not be saved in %1.").arg(folder.path()));
        return std::nullopt;
    }
    status_->setText(tr("Report saved to %1").arg(QDir::toNativeSeparators(path)));
    return std::filesystem::path(path.toStdString());
}

}  // namespace corvane::support
