/*
 * Plain text forms of screen kinds, cards, lanes and points, built with stream or string
 * concatenation and without validating the values they print.
 */
#include "model/board_text.h"

#include <sstream>

namespace corvane::model {

std::string screenKindName(model::ScreenKind k) {
    switch (k) {
        case model::ScreenKind::None:
            return "None";
        case model::ScreenKind::Menu:
            return "Menu";
        case model::ScreenKind::Start:
            return "Start";
        case model::ScreenKind::Board:
            return "Board";
        case model::ScreenKind::PageOnly:
            return "PageOnly";
        case model::ScreenKind::Interstitial:
            return "Interstitial";
    }
    // A ScreenKind cast from an int that matches no enumerator falls through to "?".
    return "?";
}

std::string cardText(const model::mainType& c) {
    std::ostringstream s;
    // A bonus card at (5,7) worth 200 prints as "(5,7 v200 k1)".
    s << "(" << c.x << "," << c.y << " v" << c.value << " k" << c.kind << ")";
    return s.str();
}

std::string laneText(const model::Lane& l) {
    std::ostringstream s;
    s << "(" << l.x << "," << l.y << " t" << l.total << "/" << l.target << " h" << l.hazard
      << (l.limited ? " limited" : "") << ")";
    return s.str();
}

std::string pointText(const platform::Point& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

}  // namespace corvane::model
