#pragma once
// CAboutDlg: the About box. Two link texts, painted in blue, open the project's web site and
// contact page; the pointer becomes a hand over them.

#include <QDialog>
#include <QFont>
#include <QRect>

#include <optional>

#include "imaging/resources.h"
#include "platform/shell.h"

class QLabel;

namespace corvane::app {

class CAboutDlg final : public QDialog {
    Q_OBJECT
  public:
    CAboutDlg(imaging::ResourceStore& resources, platform::Shell& shell, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // The link areas (controls 1062 and 1063), dialog client coordinates.
    static QRect websiteRect();
    static QRect contactRect();
    static QString websiteText();
    static QString contactText();

    QLabel* notice(int id) const;  // 1000 the legal warning, 999 the trademark notice

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    platform::Shell& shell_;
    QLabel* legalWarning_;
    QLabel* trademarkNotice_;
    QFont smallFont_;
};

}  // namespace corvane::app
