#pragma once
// The label of one frame as `corvane simulate --frames` writes it beside the frame's PNG:
// what the program read, the practice game's truth for the same frame, and how they differ.
//
//   {"time_ms": 12345,
//    "read":  {"kind": "Board", "code": "...", "lower": "[(x,y v5 k0) ...]", "upper": "[...]",
//              "lanes": "[(x,y t12/31 h0) ...]"},
//    "truth": {the same fields, then "anchor": [x, y], "rendering": "A", and on the results
//              screen "won": true|false, on the break page "break_button": 0|1|2},
//    "difference": " lower ... != ...;"}
//
// The cards and lanes are the short texts of the reports (model/board_text.h); the truth's
// anchor is where the locator should anchor the screen, in window coordinates.

#include <cstdint>
#include <string>

#include "model/board_state.h"
#include "model/screen_code.h"
#include "sim/render/truth.h"

namespace corvane::sim::render {

// The label as one line of JSON (no newline). `read` is the board the reader left behind
// for the frame and `readCode` its screen code; `difference` is the comparison's text
// (empty when the read equals the truth).
std::string frameLabelJson(std::uint64_t timeMs, const model::ScreenCode& readCode,
                           const model::BoardState& read, const FrameTruth& truth,
                           const std::string& difference);

}  // namespace corvane::sim::render
