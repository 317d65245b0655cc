#include "app/bitmap_btn.h"

#include <QGuiApplication>
#include <QPainter>

#include "app/qt_image.h"

namespace corvane::app {

CBitmapBtn::CBitmapBtn(int controlId, const QString& text, QWidget* parent)
    : QPushButton(text, parent), controlId_(controlId) {
    setObjectName(QString::number(controlId));
    // Drawn entirely from its pictures; not a tab stop; the pointing hand says "click me".
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover, false);  // hover is tracked here, not by the style
}

void CBitmapBtn::makeDefault() {
    setDefault(true);
    setHover(true);
}

void CBitmapBtn::LoadBitmaps(imaging::ResourceStore& resources, int normal, int hover, int pressed,
                             int disabled) {
    ids_ = {normal, hover, pressed, disabled};
    for (std::size_t i = 0; i < ids_.size(); ++i) pictures_[i] = toQPixmap(resources.bitmap(ids_[i]));
    hover_ = false;
    update();
}

CBitmapBtn::Picture CBitmapBtn::currentPicture() const {
    if (isDown())
        return Picture::Pressed;
    if (hover_)
        return Picture::Hover;
    if (!isEnabled())
        return Picture::Disabled;
    return Picture::Normal;
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    const QPixmap& picture = pictures_[static_cast<std::size_t>(currentPicture())];
    if (picture.isNull())
        return;
    QPainter painter(this);
    // 1:1 from the picture's top-left corner over the button.
    painter.drawPixmap(QPoint(0, 0), picture, QRect(QPoint(0, 0), size()));
}

void CBitmapBtn::setHover(bool on) {
    if (hover_ == on)
        return;
    hover_ = on;
    update();
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    // A press that started elsewhere and is dragged over the button does not light it up.
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && !hover_)
        return;
    setHover(true);
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    setHover(false);
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    setHover(false);
}

void CBitmapBtn::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // A button that is switched off loses its hover look, so a disabled button never looks
    // clickable (the default button starts hovered and may be disabled before the pointer
    // ever passes over it).
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHover(false);
}

}  // namespace corvane::app
