/*
 * Keeps the hint panel's state between paints: the screen code, up to five marker points and a
 * blink flag. setScreenCode and setActions store new input and call the invalidate callback. paint
 * then draws the skin block, then either one captured control picture or the stretched board
 * picture, then the markers. paint also consumes markers and flips the blink phase, so the number
 * of paint calls since setActions decides what appears.
 */
#include "display/zindle_display.h"

#include <algorithm>

#include "display/drawing.h"

namespace corvane::display {

namespace {
constexpr Point kNone = platform::kNoPoint;
// The board picture is stretched to the board's own size, but never beyond 210 x 160, and its
// top-left corner is at (1, 6).
constexpr int kBoardMaxWidth = 210;
constexpr int kBoardMaxHeight = 160;
constexpr Point kBoardOrigin{1, 6};
}  // namespace

ZindleDisplay::ZindleDisplay(const model::RunState& run, const model::BoardState& board,
                             imaging::ResourceStore& resources)
    : run_(run),
      board_(board),
      background_(resources.bitmap(kBackgroundId)),
      markerImage_(resources.bitmap(kMarkerId)) {
    // Both arrays start empty, so a first setActions that yields no marker counts as unchanged.
    markers_.fill(kNone);
    previousMarkers_.fill(kNone);
}

void ZindleDisplay::setScreenCode(const model::ScreenCode& code) {
    screenCode_ = code;
    invalidate();
}

platform::Size ZindleDisplay::boardPictureSize() const {
    const auto& r = board_.boardImageRect;
    // The rect edges are inclusive, so +1 gives the pixel count; for example, left 0 and right 299
    // is 300 wide, capped to 210.
    return {std::min(r.right - r.left + 1, kBoardMaxWidth), std::min(r.bottom - r.top + 1, kBoardMaxHeight)};
}

void ZindleDisplay::setActions(const model::ActionList& actions) {
    paintCount_ = 0;
    markers_.fill(kNone);
    if (!actions.empty()) {
        const int code = actions.front();
        if (code == model::kActionClickBestMove) {
            const Point move = run_.bestMove.load();
            if (move != kNone) {
                // Board picture point of the move: scaled as the picture is stretched.
                const auto& r = board_.boardImageRect;
                const double w = r.right - r.left + 1;
                const double h = r.bottom - r.top + 1;
                // Each axis uses the same factor as the stretched picture. On a 300-wide board
                // with left 0, move x 150 becomes 210 / 300 * 150 + 1 = 106. The +1 and +6 match
                // kBoardOrigin.
                markers_[0] = {
                    static_cast<int>(std::min(w, double{kBoardMaxWidth}) / w * (move.x - r.left) + 1),
                    static_cast<int>(std::min(h, double{kBoardMaxHeight}) / h * (move.y - r.top) + 6)};
            }
        } else if (code >= 0 && code < static_cast<int>(kPresets.size())) {
            // Any other code in 0..13 puts the marker on that position's preset point; codes
            // outside that range leave no marker.
            markers_[0] = kPresets[static_cast<std::size_t>(code)];
        }
    }
    if (markers_ != previousMarkers_)
        blinkPhase_ = false;  // a new hint shows at once
    previousMarkers_ = markers_;
    invalidate();
}

void ZindleDisplay::paint(platform::Image& out) {
    if (background_)
        copyBlock(out, 0, 0, *background_, 8, 11, out.width(), out.height());
    if (screenCode_.empty())
        return;

    bool pictureDrawn = false;
    // The first set position among 0..8 wins, and its captured picture takes the place of the
    // board picture.
    for (int i = 0; i <= 8 && !pictureDrawn; ++i) {
        if (screenCode_.has(i)) {
            drawTransparent(out, board_.regionSnapshots[static_cast<std::size_t>(i)], kPresets[i].x,
                            kPresets[i].y);
            pictureDrawn = true;
        }
    }
    Point& first = markers_[0];
    // first refers into markers_, so a moved point stays for later paints. Positions 9 to 11 never
    // draw a picture here: when one is shown and the marker sits on its preset, the marker moves
    // to a fixed point on row 150. Positions 8 and 12 draw their picture only if nothing was drawn
    // yet.
    for (int j = 8; j <= 12; ++j) {
        if (j == 9 && screenCode_.has(9) && first == kPresets[9]) {
            first = {68, 150};
        } else if (j == 10 && screenCode_.has(10) && first == kPresets[10]) {
            first = {19, 150};
        } else if (j == 11 && screenCode_.has(11) && first == kPresets[11]) {
            first = {187, 150};
        } else if (!pictureDrawn && screenCode_.has(j) && first == kPresets[static_cast<std::size_t>(j)]) {
            drawTransparent(out, board_.regionSnapshots[static_cast<std::size_t>(j)], kPresets[j].x,
                            kPresets[j].y);
            pictureDrawn = true;
        }
    }
    if (!pictureDrawn) {
        const platform::Size s = boardPictureSize();
        drawTransparentStretched(out, board_.boardImage, kBoardOrigin.x, kBoardOrigin.y, s.width, s.height);
    }
    const bool alwaysHint = run_.settings.AlwaysHint;
    for (Point& m : markers_) {
        if (m.x > -1 && m.y > -1) {
            // The offset of 12 centres the 23 x 23 marker on its point. With AlwaysHint the marker
            // is hidden on every other paint, so it blinks; without AlwaysHint it is drawn once
            // and then cleared.
            if (!(blinkPhase_ && alwaysHint) && markerImage_)
                drawTransparent(out, *markerImage_, m.x - 12, m.y - 12);
            // With AlwaysHint a marker survives paints 0 to 5 counted from setActions, which
            // resets the count, and is cleared on the seventh.
            if (paintCount_ > 5 || !alwaysHint)
                m = kNone;
        }
    }
    ++paintCount_;
    blinkPhase_ = !blinkPhase_;
}

}  // namespace corvane::display
