#pragma once
// CSkinDialog: the base of the main window. A skin picture covers the whole client area,
// four bitmap buttons sit on it, and six status lines are drawn straight onto the skin.
// Collapsed, the window shows only the lower part of the skin (from collapseDelta rows down).
//
// The window is a menu bar (when the derived dialog gives one) above the client widget; all
// positions of this class and its derived dialog are client coordinates.

#include <QDialog>
#include <QFont>
#include <QPixmap>

#include <array>
#include <optional>
#include <string>

#include "app/bitmap_btn.h"
#include "controller/timers.h"
#include "imaging/resources.h"
#include "platform/types.h"
#include "program/main_dialog.h"

class QMenuBar;

namespace corvane::app {

// Control ids of the main window, and its status lines (program/main_dialog.h).
using program::IDC_AUTOPLAY;
using program::IDC_COLLAPSE;
using program::IDC_DISPLAY;
using program::IDC_PLAYHINT;
using program::IDC_SHOWHINT;
using program::kStatusLineCount;

class CSkinDialog : public QDialog {
    Q_OBJECT
  public:
    CSkinDialog(imaging::ResourceStore& resources, int skinId, QWidget* parent = nullptr);
    ~CSkinDialog() override;

    // Status line 0..5: stores the text and, with `redraw`, repaints that line. False (and
    // nothing changes) for any other line.
    bool SetStatusText(int line, const std::string& text, bool redraw = true);
    // The AutoPlay button's pictures for auto-play on or off; on disables Show Hint and Play
    // Hint, off enables Play Hint and, while expanded, Show Hint. Repaints the window.
    virtual void SetAutoPlayLook(bool on);
    // The Collapse button's pictures for the expanded or collapsed window. Repaints.
    virtual void SetExpandedLook(bool expanded);

    QString statusText(int line) const;
    // Where line `line` is drawn, client coordinates, right and bottom excluded.
    platform::Rect statusRect(int line) const;
    platform::Size clientSize() const;
    QWidget* client() const { return client_; }

    CBitmapBtn& autoPlayButton() { return autoPlay_; }
    const CBitmapBtn& autoPlayButton() const { return autoPlay_; }
    CBitmapBtn& showHintButton() { return showHint_; }
    CBitmapBtn& playHintButton() { return playHint_; }
    CBitmapBtn& collapseButton() { return collapse_; }
    CBitmapBtn* button(int controlId);

    int expanded() const { return expanded_; }
    int collapseDelta() const { return collapseDelta_; }

  protected:
    // The window's outer size for a client size, with the menu bar and the frame around it.
    QSize windowSizeForClient(QSize client) const;
    // Gives the client area this size; the window grows or shrinks around it.
    void setClientSize(QSize client);
    // Sizes the whole window, frame and menu bar included, keeping its position.
    void setWindowOuterSize(QSize outer);
    // The skin picture's size (its nominal 227 x 328 when it failed to load).
    QSize skinSize() const;
    void setMenuBarWidget(QMenuBar* menuBar);

    imaging::ResourceStore& resources_;
    int expanded_ = 1;
    int collapseDelta_ = program::kCollapseDelta;

  private:
    class Client;
    friend class Client;

    void paintClient(QPainter& painter);
    void clientResized();
    void layoutChildren();
    void resizeEvent(QResizeEvent* event) override;

    QWidget* client_;  // a Client, owned by the Qt parent
    QMenuBar* menuBar_ = nullptr;
    QPixmap skin_;
    QColor skinEdge_;  // the skin's bottom-left colour, for clients larger than the skin
    CBitmapBtn autoPlay_;
    CBitmapBtn playHint_;
    CBitmapBtn showHint_;
    CBitmapBtn collapse_;
    std::optional<QFont> statusFont_;  // made at the first paint
    std::array<QString, kStatusLineCount> statusText_;
    std::array<platform::Rect, kStatusLineCount> statusRect_{};
};

}  // namespace corvane::app
