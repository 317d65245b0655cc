/*
 * Turns a Decision into a one-line text for users. Rule numbers 1..23 index a name table with an
 * offset of one. Fixed-signal positions 0..8 index a second table, where an empty entry adds no
 * name. The other sources have fixed texts.
 */
#include "engine/decision.h"

#include <array>

namespace corvane::engine {

namespace {

// Indexed by rule - 1, in search order. If there were fewer names than kRuleCount, the trailing
// entries would be empty, and describe would print only the number.
constexpr std::array<std::string_view, kRuleCount> kRuleNames = {
    "remedy for a hazard",                   // 1
    "lift a limit",                          // 2
    "current card finishes a lane",          // 3
    "second card finishes a lane",           // 4
    "upper card finishes a lane",            // 5
    "current card reaches a lane's target",  // 6
    "second card reaches a lane's target",   // 7
    "upper card reaches a lane's target",    // 8
    "upper card that would overshoot",       // 9
    "wild upper card",                       // 10
    "small card on a limited lane",          // 11
    "stay below the target",                 // 12
    "past the target, below 1000",           // 13
    "smallest overshoot",                    // 14
    "swap to a number card",                 // 15
    "swap to a limit lift",                  // 16
    "swap to a card with a value",           // 17
    "fallback lane",                         // 18
    "blocked board control",                 // 19
    "upper card on an advanced lane",        // 20
    "any valued upper card",                 // 21
    "any wild upper card",                   // 22
    "history rule",                          // 23
};

// The controls behind screen positions 0..8; empty where a position is never set.
constexpr std::array<std::string_view, 9> kFixedSignalNames = {
    "", "small button", "second button", "", "", "new game", "continue", "return to game", "play again",
};

}  // namespace

std::string_view ruleName(int rule) {
    // Numbers out of range, including 0 and negatives, give an empty view instead of indexing the
    // table.
    if (rule < 1 || rule > kRuleCount)
        return {};
    return kRuleNames[static_cast<std::size_t>(rule - 1)];
}

std::string describe(const Decision& d) {
    switch (d.source) {
        case DecisionSource::Rule: {
            std::string text = "rule " + std::to_string(d.number);
            // An empty name leaves just "rule N", for example "rule 24".
            if (std::string_view name = ruleName(d.number); !name.empty())
                text.append(": ").append(name);
            return text;
        }
        case DecisionSource::FixedSignal: {
            std::string text = "fixed signal " + std::to_string(d.number);
            // The range check runs before the table is read, so a position outside 0..8 gives only
            // "fixed signal N". Positions 0, 3 and 4 also print no name.
            if (d.number >= 0 && d.number < static_cast<int>(kFixedSignalNames.size()) &&
                !kFixedSignalNames[static_cast<std::size_t>(d.number)].empty())
                text.append(": ").append(kFixedSignalNames[static_cast<std::size_t>(d.number)]);
            return text;
        }
        case DecisionSource::LateSignal:
            return "late signal " + std::to_string(d.number);
        case DecisionSource::CandidatePoint:
            return "candidate point";
        // None leaves the switch and gets the shared "no move" text, as would any value outside
        // the listed enumerators.
        case DecisionSource::None:
            break;
    }
    return "no move";
}

}  // namespace corvane::engine
