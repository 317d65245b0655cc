#pragma once
// ZindleDisplay: the hint panel of the main window. It shows a scaled picture of the game
// board with a marker on the point the engine chose, or the captured picture of a fixed
// control when the game shows one. The panel is rendered into an Image by paint(); a GUI
// widget shows that image and calls paint() whenever it repaints.

#include <array>
#include <functional>

#include "imaging/resources.h"
#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "platform/image.h"

namespace corvane::display {

using platform::Point;

class ZindleDisplay final : public model::HintDisplay {
  public:
    static constexpr int kBackgroundId = 156;  // the skin; the panel shows its block at (8, 11)
    static constexpr int kMarkerId = 158;      // 23 x 23, white transparent
    static constexpr int kMarkerCount = 5;

    ZindleDisplay(const model::RunState& run, const model::BoardState& board,
                  imaging::ResourceStore& resources);

    void setScreenCode(const model::ScreenCode& code) override;
    void setActions(const model::ActionList& actions) override;

    // Renders the panel into `out` (whose size is the panel's size) and advances the blink.
    void paint(platform::Image& out);

    // Called whenever the panel needs repainting (the widget's update()).
    void setInvalidate(std::function<void()> invalidate) { invalidate_ = std::move(invalidate); }

    const model::ScreenCode& screenCode() const { return screenCode_; }
    Point marker(int i) const { return markers_[static_cast<std::size_t>(i)]; }
    bool blinkPhase() const { return blinkPhase_; }
    int paintCount() const { return paintCount_; }
    static Point preset(int action) { return kPresets[static_cast<std::size_t>(action)]; }

  private:
    static constexpr std::array<Point, 14> kPresets{{{60, 60},
                                                     {60, 80},
                                                     {60, 80},
                                                     {60, 80},
                                                     {60, 80},
                                                     {60, 80},
                                                     {60, 80},
                                                     {60, 80},
                                                     {60, 60},
                                                     {61, 60},
                                                     {62, 60},
                                                     {63, 60},
                                                     {60, 80},
                                                     {60, 80}}};

    void invalidate() {
        if (invalidate_)
            invalidate_();
    }
    platform::Size boardPictureSize() const;

    const model::RunState& run_;
    const model::BoardState& board_;
    const platform::Image* background_;
    const platform::Image* markerImage_;

    model::ScreenCode screenCode_;
    std::array<Point, kMarkerCount> markers_;
    std::array<Point, kMarkerCount> previousMarkers_;
    bool blinkPhase_ = false;
    int paintCount_ = 0;
    std::function<void()> invalidate_;
};

}  // namespace corvane::display
