/*
 * Formats a ScreenshotReading for `corvane read`: readingText writes a few labelled lines for a
 * person, and readingJson builds one JSON object per reading through readingObject, giving that
 * object alone for one file or an array of them for several.
 */
#include "cli/reading_report.h"

#include <sstream>

#include "model/board_text.h"
#include "model/model_json.h"

namespace corvane::cli {

using model::cardText;
using model::laneText;
using model::listText;
using model::pointText;
using model::screenKindName;
using sim::ScreenshotReading;

std::string readingText(const std::string& file, const ScreenshotReading& r) {
    std::ostringstream s;
    s << file << "\n";
    // An unlocated reading ends after one line, saying only whether the page marker was seen.
    if (!r.located) {
        s << "  not located: no game anchor in the search area"
          << (r.pageMarkerSeen ? " (the site's page marker was seen)" : " and no page marker") << "\n";
        return s.str();
    }
    s << "  screen     " << screenKindName(r.kind) << ", anchor (" << r.anchor.x << ", " << r.anchor.y << ")"
      << (r.pageMarkerSeen ? ", page marker seen" : "") << "\n";
    s << "  code       " << r.code.text() << "\n";
    // Cards and lanes are printed only when lower cards were read; the first two lower cards are
    // labelled current and second.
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
    // Only the first action is shown: a click at the held move when it is the click-best-move
    // action, otherwise its value as a control.
    if (r.actions.empty())
        s << "nothing to do";
    else if (r.actions.front() == model::kActionClickBestMove)
        s << "click (" << r.move.x << ", " << r.move.y << ")";
    else
        s << "press control " << r.actions.front();
    s << " (" << r.decision << ")\n";
    // A median of zero or less omits the line.
    if (r.medianReadUs > 0)
        s << "  read time  " << static_cast<long>(r.medianReadUs) << " us (median)\n";
    return s.str();
}

namespace {
Json readingObject(const std::string& file, const ScreenshotReading& r) {
    // screen_kind_value gives the enum's number beside its serialised form.
    return Json{
        {"file", file},
        {"located", r.located},
        {"screen_kind", r.kind},
        {"screen_kind_value", static_cast<int>(r.kind)},
        {"anchor", r.anchor},
        {"page_marker_seen", r.pageMarkerSeen},
        {"page_marker", r.pageMarker},
        {"search_phase", r.searchPhase},
        {"screen_code", r.code},
        {"lower_cards", r.lowerCards},
        {"upper_cards", r.upperCards},
        {"lanes", r.lanes},
        {"candidate_points", r.candidatePoints},
        {"actions", r.actions},
        {"move", r.move},
        {"decision", r.decision},
        {"median_read_us", jsonNumber(r.medianReadUs)},
    };
}
}  // namespace

std::string readingJson(const std::string& file, const ScreenshotReading& r) {
    return jsonText(readingObject(file, r));
}

std::string readingJson(const std::vector<std::string>& files,
                        const std::vector<ScreenshotReading>& readings) {
    // Exactly one file and one reading give a bare object, not a one-element array.
    if (files.size() == 1 && readings.size() == 1)
        return readingJson(files[0], readings[0]);
    Json all = Json::array();
    // Files and readings are paired up to the shorter list; any extras are left out.
    for (std::size_t i = 0; i < files.size() && i < readings.size(); ++i)
        all.push_back(readingObject(files[i], readings[i]));
    return jsonText(all);
}

}  // namespace corvane::cli
