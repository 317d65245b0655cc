#include "reading/font_cut.h"

namespace corvane::reading {

namespace {

std::vector<std::string> rowsOf(const platform::Image& glyph) {
    std::vector<std::string> rows;
    for (int y = 0; y < glyph.height(); ++y) {
        std::string row;
        for (int x = 0; x < glyph.width(); ++x) row += glyph.colourAt(x, y) != kNumberPaper ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::string withJoined(const std::string& digits, const NumberStyle& style) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (!style.pair.empty() && digits.compare(i, style.pair.size(), style.pair) == 0) {
            out += style.joined;
            i += style.pair.size() - 1;
        } else {
            out += digits[i];
        }
    }
    return out;
}

FontCutter::Result FontCutter::add(TextRecog& cutter, imaging::CaptureContext& context,
                                   platform::WindowId window, platform::Point anchor,
                                   const platform::Rect& area, int number, std::string& problem) {
    const std::string expected = withJoined(std::to_string(number), *style_);
    const platform::Colour ink = numberInk(context, window, area, *style_);
    cutter.setup(window, anchor.x, anchor.y, style_->fontId);
    const std::vector<platform::Image> cut =
        cutter.cutGlyphs(area.left, area.top, area.right, area.bottom, ink, kNumberPaper, style_->tolerance);
    if (cut.size() != expected.size()) {
        problem = std::to_string(number) + " cuts into " + std::to_string(cut.size()) + " glyph(s) for \"" +
                  expected + "\"";
        return Result::WrongCount;
    }
    Result result = Result::Ok;
    for (std::size_t g = 0; g < cut.size(); ++g) {
        std::vector<std::string> rows = rowsOf(cut[g]);
        bool known = false;
        for (const CutGlyph& stored : glyphs_)
            if (stored.rows == rows) {
                known = true;
                if (stored.character != expected[g]) {
                    problem =
                        std::string("one glyph is both '") + stored.character + "' and '" + expected[g] + "'";
                    result = Result::Conflict;
                }
            }
        if (!known)
            glyphs_.push_back({std::move(rows), expected[g]});
        seen_.insert(expected[g]);
    }
    return result;
}

std::string FontCutter::text(const std::vector<std::string>& comment) const {
    std::string out;
    for (const std::string& line : comment) out += "; " + line + "\n";
    out +=
        "font " + std::to_string(style_->fontId) + "\nthreshold " + std::to_string(style_->threshold) + "\n";
    for (const CutGlyph& g : glyphs_) {
        out += std::string("glyph ") + g.character + "\n";
        for (const std::string& row : g.rows) out += row + "\n";
    }
    return out;
}

}  // namespace corvane::reading
