#pragma once
// HintPanel: the widget of control 1009 that shows the hint display. The display renders the
// panel into an Image at every paint (advancing its blink); the widget puts that image on
// the screen in one step.

#include <QWidget>

#include "display/zindle_display.h"
#include "platform/image.h"

namespace corvane::app {

class HintPanel final : public QWidget {
    Q_OBJECT
  public:
    HintPanel(display::ZindleDisplay& display, QWidget* parent);
    ~HintPanel() override;

    // The picture of the last paint (the display as the user saw it).
    const platform::Image& lastFrame() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    display::ZindleDisplay& display_;
    platform::Image frame_;
};

}  // namespace corvane::app
