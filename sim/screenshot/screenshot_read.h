#pragma once
// Reading saved screenshots of a browser window with the program's own locator, reader and
// engine (program::Core on a ScreenshotDesktop): what `corvane read` prints, so a user can
// see why a screen was or was not recognised. Several pictures are read as consecutive passes
// of one program run.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/run_state.h"
#include "model/screen_code.h"
#include "platform/image.h"

namespace corvane::sim {

struct ScreenshotReading {
    bool located = false;
    model::ScreenKind kind = model::ScreenKind::None;
    platform::Point anchor{0, 0};
    bool pageMarkerSeen = false;
    platform::Point pageMarker{0, 0};
    int searchPhase = 0;
    model::ScreenCode code;
    std::vector<model::mainType> lowerCards;
    std::vector<model::mainType> upperCards;
    std::vector<model::Lane> lanes;
    std::vector<platform::Point> candidatePoints;
    model::ActionList actions;     // what the engine would do on this screen
    platform::Point move{-1, -1};  // the point action 13 clicks
    std::string decision;          // which rule or signal chose it
    double medianReadUs = 0;       // median real time of one read (with repeat > 1)
};

class ScreenshotReader {
  public:
    // `appMode`: the pictures show a Chromium window without its chrome. `resources`: a
    // resource pack folder (reading/resource_pack.h; empty for none).
    explicit ScreenshotReader(bool appMode = false, const std::filesystem::path& resources = {});
    ~ScreenshotReader();

    // Reads `picture` as the next pass; with repeat > 1 it is read that many times in a row
    // and the median time of one read is measured.
    ScreenshotReading read(const platform::Image& picture, int repeat = 1);

    // What is wrong with the resource pack (each "FILE[:LINE]: what"); when anything is, the
    // built-in pack is read with.
    const std::vector<std::string>& packErrors() const;

  private:
    struct Program;
    std::unique_ptr<Program> program_;
};

}  // namespace corvane::sim
