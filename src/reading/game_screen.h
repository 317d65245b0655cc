#pragma once
// GameScreen: finds the game (through its GameLocator), reads the screen that shows, and
// plays the engine's actions. Every read works on the one window capture the locator takes
// per pass: the detectors search templates in their regions, the board builders read the
// cards and lanes, and the number readers read totals, targets and card values. The results
// go to the shared BoardState and the returned ScreenCode. UI thread only.

#include <optional>
#include <string>

#include "discovery/game_locator.h"
#include "imaging/capture.h"
#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "platform/platform.h"
#include "reading/board_layout.h"
#include "reading/number_reader.h"
#include "reading/text_recog.h"

namespace corvane::reading {

using model::Point;
using model::Rect;

// The colour of the Menu screen's markers.
inline constexpr platform::Colour kMarkerColour = layout::kMarkers.colour;

class GameScreen final : public model::GameReader {
  public:
    GameScreen(const platform::Platform& platform, model::RunState& run, model::BoardState& board,
               imaging::CaptureContext& capture);

    // model::GameReader
    bool locateGame() override { return locator_.locateGame(); }
    bool isGameWindowKnown() const override { return locator_.isGameWindowKnown(); }
    bool isGameAreaKnown() const override { return locator_.isGameAreaKnown(); }
    bool isGameInForeground() const override { return locator_.isGameInForeground(); }
    bool bringGameToFront() override { return locator_.bringGameToFront(); }
    Point gameAnchor() const override { return locator_.anchor(); }
    bool windowSettling() const override { return locator_.windowSettling(); }
    bool browserPrepared() const override { return locator_.browserPrepared(); }
    model::ScreenCode readScreen() override { return read(true); }
    bool playActions(const model::ActionList& codes) override;
    Notices notices() const override;

    // readScreen on the window capture already held instead of a new one.
    model::ScreenCode readCurrentCapture() { return read(false); }

    const discovery::GameLocator& locator() const { return locator_; }
    discovery::GameLocator& locator() { return locator_; }
    const model::Regions& regions() const { return locator_.regions(); }
    platform::WindowId gameWindow() const { return locator_.gameWindow(); }

    // A number of the board (number_reader.h) in a rectangle in window coordinates of the
    // current capture.
    std::int32_t readNumber(const Rect& r, NumberKind kind);

  private:
    model::ScreenCode read(bool takeCapture);
    std::optional<Point> detect(const layout::Detector& d, model::ScreenCode& code);
    std::optional<Point> searchTemplates(const Rect& r, const layout::TemplateList& ids,
                                         std::int32_t tolerance, std::int32_t percent,
                                         int* matchedId = nullptr);

    void readMenu(model::ScreenCode& code);
    void buildLowerCards();
    void buildUpperCards();
    void buildLanes();
    void findMarkers();
    void captureBoardImage(const Rect& r);
    void takeSnapshots(const model::ScreenCode& code);
    void click(const Rect& r);

    const platform::Platform& platform_;
    model::RunState& run_;
    model::BoardState& board_;
    imaging::CaptureContext& capture_;
    discovery::GameLocator locator_;
    TextRecog recog_{capture_};
    std::optional<model::ScreenCode> lastScreenCode_;
    std::uint32_t withheldClicks_ = 0;
    std::string coveringTitle_;
};

}  // namespace corvane::reading
