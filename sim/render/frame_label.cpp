/*
 * Builds the one-line JSON label for a frame. boardPart turns a screen kind, a screen code, both
 * card rows and the lanes into one object, and it is called twice: once for what the reader saw
 * and once for the game's truth. frameLabelJson adds the truth's extra fields and wraps both
 * objects with the time and the comparison text.
 */
#include "sim/render/frame_label.h"

#include "model/model_json.h"

namespace corvane::sim::render {

namespace {

// Cards and lanes go in as the short report texts built by listText, not as nested JSON arrays, so
// both sides of a label compare as plain strings.
Json boardPart(model::ScreenKind kind, const model::ScreenCode& code,
               const std::vector<model::mainType>& lower, const std::vector<model::mainType>& upper,
               const std::vector<model::Lane>& lanes) {
    return Json{{"kind", kind},
                {"code", code},
                {"lower", model::listText(lower, model::cardText)},
                {"upper", model::listText(upper, model::cardText)},
                {"lanes", model::listText(lanes, model::laneText)}};
}

}  // namespace

std::string frameLabelJson(std::uint64_t timeMs, const model::ScreenCode& readCode,
                           const model::BoardState& read, const FrameTruth& truth,
                           const std::string& difference) {
    Json t = boardPart(truth.screenKind, truth.code, truth.lowerCards, truth.upperCards, truth.lanes);
    t["anchor"] = truth.anchor;
    // The rendering is a single character and is stored as a one-letter string.
    t["rendering"] = std::string(1, truth.rendering);
    // "won" appears only when the truth's screen code holds the end-of-game panel position, and
    // "break_button" appears only on the interstitial screen. Other labels carry neither key.
    if (truth.code.has(model::kPosEndOfGamePanel))
        t["won"] = truth.wonPanel;
    if (truth.screenKind == model::ScreenKind::Interstitial)
        t["break_button"] = truth.breakButton;
    return jsonText(Json{
        {"time_ms", timeMs},
        {"read", boardPart(read.screenKind, readCode, read.lowerCards, read.upperCards, read.lanes)},
        {"truth", std::move(t)},
        {"difference", difference},
    });
}

}  // namespace corvane::sim::render
