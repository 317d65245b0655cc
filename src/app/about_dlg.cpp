/*
 * Builds the About box in Qt from layout rectangles given in dialog units: a fixed-size dialog
 * with the program icon, a bold name, legal text, an OK button, two captions over the links, and
 * two notices in a smaller, light font. The two link texts are not widgets; paintEvent draws them
 * underlined in the link colour inside fixed rectangles. Mouse handlers test the pointer with
 * program::aboutLinkAt to switch the cursor and, on a left press, open the matching page through
 * the shell.
 */
#include "app/about_dlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/dialog_units.h"
#include "app/qt_image.h"
#include "program/about_dialog.h"
#include "program/main_dialog.h"
#include "support/support.h"

namespace corvane::app {

namespace {

// Creates a word-wrapped label owned by parent at the given geometry; Qt deletes it with the
// parent, so callers need not keep the pointer.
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
    setWindowTitle(QString::fromLatin1(program::kAboutCaption));
    // Object names carry the numeric ids, the dialog's here and the notices' further down.
    setObjectName(QString::number(program::IDD_ABOUT));
    // The size comes from the template in dialog units and is fixed, so the user cannot resize the
    // box.
    setFixedSize(dluToPixelsX(program::kAboutTemplateDlu.width),
                 dluToPixelsY(program::kAboutTemplateDlu.height));
    // smallFont_ below starts as a copy of this font.
    setFont(dialogFont());
    setMouseTracking(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(toQPixmap(resources.bitmap(program::kIconId)));
    // Only the icon's top-left corner comes from the template; its size is always 32x32 pixels.
    icon->setGeometry(QRect(dluRect(program::kAboutIconDlu).topLeft(), QSize(32, 32)));

    QLabel* name = label(this, QString::fromUtf8(program::kMainCaption), dluRect(program::kAboutNameDlu));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    label(this, QString::fromUtf8(program::kAboutLegalText), dluRect(program::kAboutLegalDlu));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(dluRect(program::kAboutOkDlu));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    label(this, QStringLiteral("Contact"), dluRect(program::kAboutContactLabelDlu),
          Qt::AlignHCenter | Qt::AlignTop);
    label(this, QStringLiteral("Website"), dluRect(program::kAboutWebsiteLabelDlu),
          Qt::AlignHCenter | Qt::AlignTop);

    // The notices in a small, light font: cell height 11, average width 5, extra-light.
    smallFont_ = font();
    // A pixel size of 10 replaces the size inherited from the dialog font.
    smallFont_.setPixelSize(10);
    smallFont_.setWeight(QFont::ExtraLight);
    legalWarning_ = label(this, QString::fromLatin1(program::kLegalWarningText),
                          dluRect(program::kLegalWarningDlu), Qt::AlignHCenter | Qt::AlignTop);
    trademarkNotice_ = label(this, QString::fromLatin1(program::kTrademarkNoticeText),
                             dluRect(program::kTrademarkNoticeDlu), Qt::AlignHCenter | Qt::AlignTop);
    legalWarning_->setObjectName(QString::number(program::IDC_LEGAL_WARNING));
    trademarkNotice_->setObjectName(QString::number(program::IDC_TRADEMARK_NOTICE));
    for (QLabel* l : {legalWarning_, trademarkNotice_}) l->setFont(smallFont_);
    // Children pass the pointer on, so the links react anywhere in their areas.
    for (QWidget* child : findChildren<QWidget*>()) child->setMouseTracking(true);
}

CAboutDlg::~CAboutDlg() = default;

QRect CAboutDlg::websiteRect() {
    return dluRect(program::kWebsiteLinkDlu);
}

QRect CAboutDlg::contactRect() {
    return dluRect(program::kContactLinkDlu);
}

QString CAboutDlg::websiteText() {
    return QString::fromLatin1(program::kWebsiteLinkText);
}

QString CAboutDlg::contactText() {
    return QString::fromLatin1(program::kContactLinkText);
}

// Returns the notice label for its control id, or nullptr for any other id.
QLabel* CAboutDlg::notice(int id) const {
    return id == program::IDC_LEGAL_WARNING      ? legalWarning_
           : id == program::IDC_TRADEMARK_NOTICE ? trademarkNotice_
                                                 : nullptr;
}

// The base class paints first, then both links are drawn on top in the dialog font with an
// underline, centred on one line in their rectangles.
void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // kLinkColour is split into red, green and blue by the platform helpers.
    painter.setPen(QColor(platform::redOf(program::kLinkColour), platform::greenOf(program::kLinkColour),
                          platform::blueOf(program::kLinkColour)));
    QFont link = font();
    link.setUnderline(true);
    painter.setFont(link);
    painter.drawText(websiteRect(), Qt::AlignCenter | Qt::TextSingleLine, websiteText());
    painter.drawText(contactRect(), Qt::AlignCenter | Qt::TextSingleLine, contactText());
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The hand shows over either link and the default cursor returns anywhere else; the event then
    // goes on to QDialog.
    if (program::aboutLinkAt({p.x(), p.y()}))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // A left press on the website area opens the forum and one on the contact area the
        // feature-request page; the press still goes on to QDialog afterwards.
        if (const std::optional<program::AboutLink> link = program::aboutLinkAt({p.x(), p.y()}))
            *link == program::AboutLink::Website ? support::Forum(shell_) : support::RequestAFeature(shell_);
    }
    QDialog::mousePressEvent(event);
}

}  // namespace corvane::app
