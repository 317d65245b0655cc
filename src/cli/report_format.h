#pragma once
// Short texts of the board model for the command line's reports (model/board_text.h).

#include "model/board_text.h"

namespace corvane::cli {

using model::cardText;
using model::laneText;
using model::listText;
using model::pointText;
using model::screenKindName;

}  // namespace corvane::cli
