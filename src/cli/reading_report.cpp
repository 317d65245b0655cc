#include "cli/reading_report.h"

#include <sstream>

#include "model/board_text.h"

namespace corvane::cli {

using model::cardText;
using model::jsonString;
using model::laneText;
using model::listText;
using model::pointText;
using model::screenKindName;
using sim::ScreenshotReading;

std::string readingText(const std::string& file, const ScreenshotReading& r) {
    std::ostringstream s;
    s << file << "\n";
    if (!r.located) {
        s << "  not located: no game anchor in the search area"
          << (r.pageMarkerSeen ? " (the site's page marker was seen)" : " and no page marker") << "\n";
        return s.str();
    }
    s << "  screen     " << screenKindName(r.kind) << ", anchor (" << r.anchor.x << ", " << r.anchor.y << ")"
      << (r.pageMarkerSeen ? ", page marker seen" : "") << "\n";
    s << "  code       " << r.code.text() << "\n";
    if (!r.lowerCards.empty()) {
        s << "  cards      current " << cardText(r.lowerCards[0]);
        if (r.lowerCards.size() > 1)
            s << ", second " << cardText(r.lowerCards[1]);
        s << "\n  upper      " << listText(r.upperCards, cardText) << "\n";
        s << "  lanes      " << listText(r.lanes, laneText) << "\n";
    }
    if (!r.candidatePoints.empty())
        s << "  markers    " << listText(r.candidatePoints, pointText) << "\n";
    s << "  move       ";
    if (r.actions.empty())
        s << "nothing to do";
    else if (r.actions.front() == model::kActionClickBestMove)
        s << "click (" << r.move.x << ", " << r.move.y << ")";
    else
        s << "press control " << r.actions.front();
    s << " (" << r.decision << ")\n";
    if (r.medianReadUs > 0)
        s << "  read time  " << static_cast<long>(r.medianReadUs) << " us (median)\n";
    return s.str();
}

std::string readingJson(const std::string& file, const ScreenshotReading& r) {
    std::ostringstream s;
    auto cards = [](const std::vector<model::mainType>& v) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i)
            out += (i ? "," : "") + std::string("{\"x\":") + std::to_string(v[i].x) +
                   ",\"y\":" + std::to_string(v[i].y) + ",\"value\":" + std::to_string(v[i].value) +
                   ",\"kind\":" + std::to_string(v[i].kind) + "}";
        return out + "]";
    };
    s << "{\"file\":" << jsonString(file) << ",\"located\":" << (r.located ? "true" : "false")
      << ",\"screen_kind\":" << jsonString(screenKindName(r.kind))
      << ",\"screen_kind_value\":" << static_cast<int>(r.kind) << ",\"anchor\":[" << r.anchor.x << ","
      << r.anchor.y << "]"
      << ",\"page_marker_seen\":" << (r.pageMarkerSeen ? "true" : "false") << ",\"page_marker\":["
      << r.pageMarker.x << "," << r.pageMarker.y << "],\"search_phase\":" << r.searchPhase
      << ",\"screen_code\":" << jsonString(r.code.text()) << ",\"lower_cards\":" << cards(r.lowerCards)
      << ",\"upper_cards\":" << cards(r.upperCards) << ",\"lanes\":[";
    for (std::size_t i = 0; i < r.lanes.size(); ++i) {
        const auto& l = r.lanes[i];
        s << (i ? "," : "") << "{\"x\":" << l.x << ",\"y\":" << l.y << ",\"total\":" << l.total
          << ",\"target\":" << l.target << ",\"hazard\":" << l.hazard
          << ",\"limited\":" << (l.limited ? "true" : "false") << "}";
    }
    s << "],\"candidate_points\":[";
    for (std::size_t i = 0; i < r.candidatePoints.size(); ++i)
        s << (i ? "," : "") << "[" << r.candidatePoints[i].x << "," << r.candidatePoints[i].y << "]";
    s << "],\"actions\":[";
    for (std::size_t i = 0; i < r.actions.size(); ++i) s << (i ? "," : "") << r.actions[i];
    s << "],\"move\":[" << r.move.x << "," << r.move.y << "],\"decision\":" << jsonString(r.decision)
      << ",\"median_read_us\":" << r.medianReadUs << "}";
    return s.str();
}

}  // namespace corvane::cli
