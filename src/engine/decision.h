#pragma once
// Decision: why the engine answered as it did. The hint display, `corvane read` and the
// simulation report show it to users, so each value has a short text of its own.

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::engine {

// The move rules are numbered 1 to 23 in the order the search tries them.
inline constexpr int kRuleCount = 23;

enum class DecisionSource : std::uint8_t {
    None,            // nothing to do, or no move known
    Rule,            // `number` is the move rule (1..23) that chose bestMove
    FixedSignal,     // `number` is the screen position (0..8) whose control is pressed
    LateSignal,      // `number` is the board control (9, 10 or 11) pressed when no move is known
    CandidatePoint,  // bestMove is a marker picked at random from the Menu screen
};

struct Decision {
    DecisionSource source = DecisionSource::None;
    int number = 0;

    static constexpr Decision none() { return {}; }
    static constexpr Decision rule(int n) { return {DecisionSource::Rule, n}; }
    static constexpr Decision fixedSignal(int pos) { return {DecisionSource::FixedSignal, pos}; }
    static constexpr Decision lateSignal(int pos) { return {DecisionSource::LateSignal, pos}; }
    static constexpr Decision candidatePoint() { return {DecisionSource::CandidatePoint, 0}; }

    friend constexpr bool operator==(const Decision&, const Decision&) = default;
};

// What move rule `rule` (1..23) looks for, e.g. "current card reaches a lane's target";
// empty for a number outside 1..23.
std::string_view ruleName(int rule);

// One line for users: "rule 6: current card reaches a lane's target", "fixed signal 8: play
// again", "late signal 9", "candidate point", or "no move".
std::string describe(const Decision& decision);

}  // namespace corvane::engine
