/*
 * Puts a ZindleDisplay on the screen as a widget. The display asks for repaints through the
 * invalidate callback set here, and each paint lets it render into a frame kept at the widget's
 * size. Tooltips are answered from a source the owner sets.
 */
#include "app/hint_panel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/qt_image.h"

namespace corvane::app {

HintPanel::HintPanel(display::ZindleDisplay& display, QWidget* parent) : QWidget(parent), display_(display) {
    setObjectName(QStringLiteral("1009"));
    // The display covers the whole panel at every paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    display_.setInvalidate([this] { update(); });
}

HintPanel::~HintPanel() {
    // Cleared here so that the display never calls update() on a destroyed widget.
    display_.setInvalidate({});
}

void HintPanel::paintEvent(QPaintEvent*) {
    // The frame is rebuilt only when the widget's size changes, so most paints reuse the same
    // buffer.
    if (frame_.width() != width() || frame_.height() != height())
        frame_ = platform::Image(width(), height());
    display_.paint(frame_);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), toQImage(frame_));
}

bool HintPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString text = toolTipSource_ ? toolTipSource_() : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace corvane::app
