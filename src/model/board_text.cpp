#include "model/board_text.h"

#include <cstdio>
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
    return "?";
}

std::string cardText(const model::mainType& c) {
    std::ostringstream s;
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

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace corvane::model
