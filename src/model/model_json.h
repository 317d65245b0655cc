#pragma once
// The board model as JSON, for every machine output of the program (`corvane simulate
// --json`, `corvane read --json`, the labels `--frames` writes, the practice server's
// status): one spelling of each value and one way of writing the text.
//
//   ScreenKind  its name, "Board"             ScreenCode  its text, "X.X..........."
//   mainType    {"x","y","value","kind"}      Lane        {"x","y","total","target","hazard","limited"}
//   Point       [x, y]
//
// Objects keep their fields in the order they were set (ordered_json), so the text reads
// in the order the outputs were designed in.

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "model/board.h"
#include "model/board_text.h"
#include "model/screen_code.h"
#include "platform/types.h"

namespace corvane {

using Json = nlohmann::ordered_json;

namespace platform {
inline void to_json(Json& j, const Point& p) {
    j = Json::array({p.x, p.y});
}
}  // namespace platform

namespace model {

inline void to_json(Json& j, ScreenKind k) {
    j = screenKindName(k);
}
inline void to_json(Json& j, const ScreenCode& c) {
    j = c.text();
}
inline void to_json(Json& j, const mainType& c) {
    j = Json{{"x", c.x}, {"y", c.y}, {"value", c.value}, {"kind", c.kind}};
}
inline void to_json(Json& j, const Lane& l) {
    j = Json{{"x", l.x},           {"y", l.y},           {"total", l.total},
             {"target", l.target}, {"hazard", l.hazard}, {"limited", l.limited != 0}};
}

}  // namespace model

// The compact text of `j` (one line, no spaces). Strings are written as UTF-8 with quotes,
// backslashes and control characters escaped; bytes that are not UTF-8 (a file name from
// another locale, say) become U+FFFD instead of failing the whole output.
inline std::string jsonText(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A number as the outputs have always written it: whole values without a fraction ("1",
// not "1.0"), so a reader that compares the text sees what it saw before.
inline Json jsonNumber(double v) {
    if (std::abs(v) < 1e15 && v == std::trunc(v))
        return static_cast<long long>(v);
    return v;
}

}  // namespace corvane
