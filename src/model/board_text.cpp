#include "model/board_text.h"

namespace corvane::model {

std::string screenKindName(ScreenKind k) {
    switch (k) {
        case ScreenKind::None:
            return "None";
        case ScreenKind::Menu:
            return "Menu";
        case ScreenKind::Start:
            return "Start";
        case ScreenKind::Board:
            return "Board";
        case ScreenKind::PageOnly:
            return "PageOnly";
        case ScreenKind::Interstitial:
            return "Interstitial";
    }
    return "?";
}

std::string cardText(const mainType& c) {
    return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + " v" + std::to_string(c.value) + " k" +
           std::to_string(c.kind) + ")";
}

std::string laneText(const Lane& l) {
    return "(" + std::to_string(l.x) + "," + std::to_string(l.y) + " t" + std::to_string(l.total) + "/" +
           std::to_string(l.target) + " h" + std::to_string(l.hazard) + (l.limited ? " limited" : "") + ")";
}

std::string pointText(const Point& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

}  // namespace corvane::model
