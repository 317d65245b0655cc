#pragma once
// ScreenCode: one character per fixed control of the game's and the site's screens,
// '.' (not seen) or 'X' (seen). Every read builds a fresh fourteen-character code from
// ScreenCode::blank(); the engine and the display also keep codes that start empty.

#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane::model {

class ScreenCode {
  public:
    static constexpr int kLength = 14;

    ScreenCode() = default;  // empty (no positions)
    explicit ScreenCode(std::string text) : text_(std::move(text)) {}
    static ScreenCode blank() { return ScreenCode(std::string(kLength, '.')); }

    // Whether position `pos` holds 'X'. Throws std::invalid_argument past the end.
    bool has(int pos) const { return text_[checked(pos)] == 'X'; }
    // Writes 'X' (seen) or '.' at `pos`. Throws std::invalid_argument past the end.
    void set(int pos, bool seen = true) { text_[checked(pos)] = seen ? 'X' : '.'; }

    bool empty() const { return text_.empty(); }
    int size() const { return static_cast<int>(text_.size()); }
    void clear() { text_.clear(); }
    const std::string& text() const { return text_; }

    friend bool operator==(const ScreenCode&, const ScreenCode&) = default;

  private:
    std::size_t checked(int pos) const {
        if (pos < 0 || static_cast<std::size_t>(pos) >= text_.size())
            throw std::invalid_argument("ScreenCode position " + std::to_string(pos) + " out of range");
        return static_cast<std::size_t>(pos);
    }

    std::string text_;
};

// The positions and the controls they stand for. Positions 0 to 8 are the fixed signals,
// pressed as soon as they are seen; 9 to 11 are the board's controls, pressed by the move
// rules. Positions 0, 3, 4, 12 and 13 are never set: regions 3 and 4 hold the two areas in
// which the end-of-game panel (position 8) is searched.
inline constexpr int kPosSmallButton = 1;
inline constexpr int kPosSecondButton = 2;
inline constexpr int kPosWonPanelArea = 3;
inline constexpr int kPosLostPanelArea = 4;
inline constexpr int kPosNewGame = 5;
inline constexpr int kPosContinue = 6;
inline constexpr int kPosReturnToGame = 7;
inline constexpr int kPosEndOfGamePanel = 8;
inline constexpr int kPosDeckControl = 9;
inline constexpr int kPosRecallControl = 10;
inline constexpr int kPosClearControl = 11;
inline constexpr int kLastFixedSignal = kPosEndOfGamePanel;

}  // namespace corvane::model
