#pragma once
// HintPanel: the widget of control 1009 that shows the hint display. The display renders the
// panel into an Image at every paint (advancing its blink); the widget puts that image on
// the screen in one step.

#include <QWidget>

#include <functional>

#include "display/zindle_display.h"
#include "platform/image.h"

namespace corvane::app {

class HintPanel final : public QWidget {
    Q_OBJECT
  public:
    HintPanel(display::ZindleDisplay& display, QWidget* parent);
    ~HintPanel() override;

    // Where the tooltip's text comes from (asked each time the tooltip shows); an empty
    // text shows no tooltip.
    void setToolTipSource(std::function<QString()> source) { toolTipSource_ = std::move(source); }

    // The picture of the last paint (the display as the user saw it).
    const platform::Image& lastFrame() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    display::ZindleDisplay& display_;
    platform::Image frame_;
    std::function<QString()> toolTipSource_;
};

}  // namespace corvane::app
