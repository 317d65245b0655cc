#include "app/about_dlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/dialog_units.h"
#include "app/qt_image.h"
#include "program/version.h"
#include "support/support.h"

namespace corvane::app {

namespace {

QLabel* label(QWidget* parent, const QString& text, QRect rect,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(rect);
    l->setAlignment(align);
    l->setWordWrap(true);
    return l;
}

}  // namespace

CAboutDlg::CAboutDlg(imaging::ResourceStore& resources, platform::Shell& shell, QWidget* parent)
    : QDialog(parent), shell_(shell) {
    setWindowTitle(QStringLiteral("About Corvane"));
    setObjectName(QStringLiteral("100"));
    setFixedSize(dluToPixelsX(237), dluToPixelsY(140));
    setFont(dialogFont());
    setMouseTracking(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(toQPixmap(resources.bitmap(128)));
    icon->setGeometry(QRect(dluRect(11, 17, 0, 0).topLeft(), QSize(32, 32)));

    QLabel* name = label(this, QString::fromUtf8(version::kMainCaption), dluRect(40, 10, 119, 8));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    label(
        this,
        QStringLiteral(
            "Copyright \u00A9 2026 the Corvane developers.\nFree to use; keep this notice with every copy."),
        dluRect(40, 25, 181, 25));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(dluRect(180, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    label(this, QStringLiteral("Contact"), dluRect(9, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);
    label(this, QStringLiteral("Website"), dluRect(137, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);

    // The notices in a small, light font: cell height 11, average width 5, extra-light.
    smallFont_ = font();
    smallFont_.setPixelSize(10);
    smallFont_.setWeight(QFont::ExtraLight);
    legalWarning_ =
        label(this,
              QStringLiteral("Corvane reads the screen and moves the mouse for you. Use it only where the "
                             "game's rules allow helpers, at your own risk."),
              dluRect(7, 74, 223, 24), Qt::AlignHCenter | Qt::AlignTop);
    trademarkNotice_ =
        label(this,
              QStringLiteral("Pogo is a trademark of its owner. Corvane is an independent program; it is "
                             "not made, endorsed or supported by the game site or its owners. Other "
                             "names belong to their owners."),
              dluRect(7, 99, 223, 37), Qt::AlignHCenter | Qt::AlignTop);
    legalWarning_->setObjectName(QStringLiteral("1000"));
    trademarkNotice_->setObjectName(QStringLiteral("999"));
    for (QLabel* l : {legalWarning_, trademarkNotice_}) l->setFont(smallFont_);
    // Children pass the pointer on, so the links react anywhere in their areas.
    for (QWidget* child : findChildren<QWidget*>()) child->setMouseTracking(true);
}

CAboutDlg::~CAboutDlg() = default;

QRect CAboutDlg::websiteRect() {
    return dluRect(141, 61, 89, 11);
}

QRect CAboutDlg::contactRect() {
    return dluRect(7, 61, 110, 11);
}

QString CAboutDlg::websiteText() {
    return QStringLiteral("corvane.example.org");
}

QString CAboutDlg::contactText() {
    return QStringLiteral("Write to the developers");
}

QLabel* CAboutDlg::notice(int id) const {
    return id == 1000 ? legalWarning_ : id == 999 ? trademarkNotice_ : nullptr;
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 255));
    QFont link = font();
    link.setUnderline(true);
    painter.setFont(link);
    painter.drawText(websiteRect(), Qt::AlignCenter | Qt::TextSingleLine, websiteText());
    painter.drawText(contactRect(), Qt::AlignCenter | Qt::TextSingleLine, contactText());
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (websiteRect().contains(p) || contactRect().contains(p))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        if (websiteRect().contains(p))
            shell_.openUrl(support::kWebsiteUrl);
        else if (contactRect().contains(p))
            shell_.openUrl(support::kContactUrl);
    }
    QDialog::mousePressEvent(event);
}

}  // namespace corvane::app
