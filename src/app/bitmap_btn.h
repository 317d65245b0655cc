#pragma once
// CBitmapBtn: a push button drawn entirely from four pictures (normal, hover, pressed,
// disabled), with a hand cursor. The hover picture shows while the pointer is over the
// button; a default button starts with it, until the pointer has passed over it and left.

#include <QPixmap>
#include <QPushButton>

#include <array>

#include "imaging/resources.h"

namespace corvane::app {

class CBitmapBtn final : public QPushButton {
    Q_OBJECT
  public:
    enum class Picture { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    CBitmapBtn(int controlId, const QString& text, QWidget* parent);

    int controlId() const { return controlId_; }

    // Takes the four pictures from the resources (ids of 102 x 30 bitmaps), clears the hover
    // state and repaints. A picture that is missing leaves its state unpainted.
    void LoadBitmaps(imaging::ResourceStore& resources, int normal, int hover, int pressed, int disabled);
    void LoadBitmaps(imaging::ResourceStore& resources, const std::array<int, 4>& ids) {
        LoadBitmaps(resources, ids[0], ids[1], ids[2], ids[3]);
    }
    // Ids of the pictures last loaded (normal, hover, pressed, disabled).
    const std::array<int, 4>& bitmapIds() const { return ids_; }

    // Makes the button the dialog's default button; a default button starts hovered.
    void makeDefault();

    bool hovered() const { return hover_; }
    // The picture the next paint shows: pressed while held down, else hover while hovered,
    // else disabled while disabled, else normal.
    Picture currentPicture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void setHover(bool on);

    int controlId_;
    std::array<QPixmap, 4> pictures_;
    std::array<int, 4> ids_{};
    bool hover_ = false;
};

}  // namespace corvane::app
