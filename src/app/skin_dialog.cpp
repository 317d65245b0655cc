/*
 * Implements the skinned main-window base. A Client child fills the area below the optional menu
 * bar and hands its paint and resize events back to the dialog. layoutChildren places the menu bar
 * and the client after every resize and recomputes the status-line rectangles; SetStatusText uses
 * them to repaint one line, and paintClient uses them to draw the texts over the skin. The four
 * bitmap buttons are children of the client and take their pictures from program's tables, at
 * construction and on each look change.
 */
#include "app/skin_dialog.h"

#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>

#include "app/qt_image.h"

namespace corvane::app {

// The client area: paints the skin and the status lines and hosts the controls.
class CSkinDialog::Client final : public QWidget {
  public:
    // Parented to the dialog, so Qt deletes it with the dialog; the dialog keeps only a plain
    // pointer.
    explicit Client(CSkinDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
        // The skin covers everything: no background erase, no flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        dialog_.paintClient(painter);
    }
    // A client of zero height keeps the previous status rectangles.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (event->size().height() > 0)
            dialog_.clientResized();
    }

  private:
    CSkinDialog& dialog_;
};

CSkinDialog::CSkinDialog(imaging::ResourceStore& resources, int skinId, QWidget* parent)
    : QDialog(parent),
      resources_(resources),
      client_(new Client(*this)),
      skin_(toQPixmap(resources.bitmap(skinId))),
      autoPlay_(program::kMainButtons[0].id, QString::fromLatin1(program::kMainButtons[0].text), client_),
      playHint_(program::kMainButtons[1].id, QString::fromLatin1(program::kMainButtons[1].text), client_),
      showHint_(program::kMainButtons[2].id, QString::fromLatin1(program::kMainButtons[2].text), client_),
      collapse_(program::kMainButtons[3].id, QString::fromLatin1(program::kMainButtons[3].text), client_) {
    client_->setObjectName(QStringLiteral("client"));
    // Read once from the bottom-left pixel; paintClient fills with it when the client outgrows the
    // skin. A skin that failed to load leaves it unset and is never drawn.
    if (!skin_.isNull())
        skinEdge_ = skin_.toImage().pixelColor(0, skin_.height() - 1);
    expanded_ = 1;
    // initialBitmaps must give bitmaps for each of the four ids, since its result is dereferenced.
    for (CBitmapBtn* b : {&autoPlay_, &playHint_, &showHint_, &collapse_})
        b->LoadBitmaps(resources_, *program::initialBitmaps(b->controlId()));
}

CSkinDialog::~CSkinDialog() = default;

// An id that matches none of the four buttons gives nullptr.
CBitmapBtn* CSkinDialog::button(int controlId) {
    for (CBitmapBtn* b : {&autoPlay_, &playHint_, &showHint_, &collapse_})
        if (b->controlId() == controlId)
            return b;
    return nullptr;
}

bool CSkinDialog::SetStatusText(int line, const std::string& text, bool redraw) {
    if (line < 0 || line >= kStatusLineCount)
        return false;
    const auto i = static_cast<std::size_t>(line);
    statusText_[i] = QString::fromStdString(text);
    if (redraw) {
        const platform::Rect& r = statusRect_[i];
        // The stored rectangle excludes right and bottom, so its width and height are plain
        // differences: {10, 20, 110, 36} repaints a 100 x 16 area.
        client_->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    return true;
}

QString CSkinDialog::statusText(int line) const {
    return line >= 0 && line < kStatusLineCount ? statusText_[static_cast<std::size_t>(line)] : QString();
}

platform::Rect CSkinDialog::statusRect(int line) const {
    return line >= 0 && line < kStatusLineCount ? statusRect_[static_cast<std::size_t>(line)]
                                                : platform::Rect{};
}

platform::Size CSkinDialog::clientSize() const {
    return {client_->width(), client_->height()};
}

void CSkinDialog::SetAutoPlayLook(bool on) {
    autoPlay_.LoadBitmaps(resources_, program::autoPlayBitmaps(on));
    // Enabling of the hint buttons depends on both auto-play and the expanded state read here;
    // SetExpandedLook does not change it.
    const program::HintButtonStates states = program::hintButtonStates(on, expanded_ != 0);
    showHint_.setEnabled(states.showHint);
    playHint_.setEnabled(states.playHint);
    client_->update();
}

void CSkinDialog::SetExpandedLook(bool expanded) {
    collapse_.LoadBitmaps(resources_, program::collapseBitmaps(expanded));
    client_->update();
}

void CSkinDialog::setMenuBarWidget(QMenuBar* menuBar) {
    menuBar_ = menuBar;
    layoutChildren();
}

QSize CSkinDialog::windowSizeForClient(QSize clientSize) const {
    // Only the menu bar's hinted height is added; the window frame is not part of a widget's size.
    const int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    return {clientSize.width(), clientSize.height() + menuHeight};
}

void CSkinDialog::setClientSize(QSize clientSize) {
    // The window is not resizable by the user; only the program changes its size.
    setFixedSize(windowSizeForClient(clientSize));
    layoutChildren();
}

void CSkinDialog::setWindowOuterSize(QSize outer) {
    const int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    // Example: an outer size of 240 x 380, a frame adding 10 x 30 and a 22-pixel menu bar give a
    // client of 230 x 328.
    const QSize frame = frameGeometry().size() - size();  // what the window manager adds
    setClientSize(QSize(outer.width() - frame.width(), outer.height() - frame.height() - menuHeight));
}

QSize CSkinDialog::skinSize() const {
    return skin_.isNull() ? QSize(program::kSkinSize.width, program::kSkinSize.height) : skin_.size();
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutChildren();
}

void CSkinDialog::layoutChildren() {
    const int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    if (menuBar_ != nullptr)
        menuBar_->setGeometry(0, 0, width(), menuHeight);
    // The client gets the full width and whatever height the menu bar leaves, never negative.
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
    // A hidden window gets its resize events only when shown; the status lines must be in
    // place before that.
    if (client_->height() > 0)
        clientResized();
}

void CSkinDialog::clientResized() {
    const int w = client_->width();
    const int h = client_->height();
    // Each rectangle comes from the client size through program::statusLineRect, so the lines
    // follow every resize.
    for (int line = 0; line < kStatusLineCount; ++line)
        statusRect_[static_cast<std::size_t>(line)] = program::statusLineRect(line, {w, h});
}

void CSkinDialog::paintClient(QPainter& painter) {
    const int w = client_->width();
    const int h = client_->height();
    // The source row depends on expanded_ and collapseDelta_; the w x h block from there is copied
    // to the client's top-left corner.
    const int skinTop = program::skinSourceTop(expanded_, collapseDelta_);
    if (!skin_.isNull()) {
        // A client larger than the skin (high-resolution screens) continues the skin's bottom
        // colour instead of showing whatever was there.
        if (w > skin_.width() || h + skinTop > skin_.height())
            painter.fillRect(client_->rect(), skinEdge_);
        painter.drawPixmap(QPoint(0, 0), skin_, QRect(0, skinTop, w, h));
    }
    // Built once and kept in statusFont_; later paints reuse it.
    if (!statusFont_) {
        // Arial 10 pt at a fixed 96 dots per inch: 13 pixels, whatever the screen.
        QFont font(QString::fromLatin1(program::kStatusFontFace));
        font.setPixelSize(program::kStatusFontPixels);
        font.setWeight(static_cast<QFont::Weight>(program::kStatusFontWeight));
        font.setItalic(false);
        font.setStyleStrategy(QFont::PreferQuality);
        statusFont_ = font;
    }
    painter.setFont(*statusFont_);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (int line = 0; line < kStatusLineCount; ++line) {
        const auto i = static_cast<std::size_t>(line);
        if (statusText_[i].isEmpty())
            continue;
        const platform::Rect& r = statusRect_[i];
        const platform::Colour colour = program::statusLineColour(line);
        painter.setPen(QColor(platform::redOf(colour), platform::greenOf(colour), platform::blueOf(colour)));
        // Each text is drawn as a single line from the top-left of its rectangle, in the colour
        // program::statusLineColour gives that line.
        painter.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, statusText_[i]);
    }
}

}  // namespace corvane::app
