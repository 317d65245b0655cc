/*
 * Implements the desktop services on Qt: addresses and paths open through QDesktopServices, sounds
 * play through one QSoundEffect made on first use and then reused, and messages show as
 * information boxes with no parent window.
 */
#include "app/qt_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QSoundEffect>
#include <QUrl>

namespace corvane::app {

QtShell::QtShell() = default;
QtShell::~QtShell() = default;

bool QtShell::openUrl(const std::string& url) {
    const QString text = QString::fromStdString(url);
    const QUrl parsed(text);
    // A one-letter scheme is taken as a drive letter, so "C:/notes.txt" opens as a local file
    // rather than as a "c:" address.
    const bool hasScheme = parsed.isValid() && parsed.scheme().size() > 1;
    return QDesktopServices::openUrl(hasScheme ? parsed : QUrl::fromLocalFile(text));
}

void QtShell::playWavAsync(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        return;
    if (!sound_)
        sound_ = std::make_unique<QSoundEffect>();
    sound_->stop();
    sound_->setSource(QUrl::fromLocalFile(file));
    sound_->play();  // starts once loaded; returns at once
}

void QtShell::messageBox(const std::string& text, const std::string& caption) {
    QMessageBox::information(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
}

}  // namespace corvane::app
