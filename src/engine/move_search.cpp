#include "engine/move_search.h"

#include <array>

#include "engine/decision.h"

namespace corvane::engine {

using model::kBonusCard;
using model::kLimitLift;
using model::kNoHazard;
using model::kNumberCard;
using model::kWildCard;
using model::Lane;
using model::mainType;
using platform::kNoPoint;
using platform::Point;

namespace {

// Sums are taken in 64 bits: a misread number must not overflow into a wrong move.
using Wide = std::int64_t;

// The total that ends a lane; also where the lowest-total rules start their best score.
constexpr std::int32_t kLaneEnd = 1000;
// The largest value that may be played on a lane under a limit marker.
constexpr std::int32_t kLimitedMaxValue = 50;
// Rule 14's starting best score: an overshoot reaching this sum never wins.
constexpr Wide kOvershootCeiling = 1300;
// Rule 20's lanes are those with a total above this.
constexpr std::int32_t kAdvancedLaneTotal = 100;

// The snapshot as the rules read it, with the list sizes already checked.
struct View {
    const mainType& a0;  // current card
    const mainType& a1;  // second card
    const std::array<const Lane*, 3> lanes;
    const std::array<const mainType*, 3> upper;
    bool seen9;
    bool seen10;
    bool seen11;
    Point position11;
};

bool seen(const model::ScreenCode& code, int pos) {
    return pos < code.size() && code.text()[static_cast<std::size_t>(pos)] == 'X';
}

bool playable(const mainType& c) {
    return c.value != 0 || c.kind == kBonusCard;
}

// Value `v` may be played on `lane`: no hazard, and at most 50 under a limit marker.
bool fits(std::int32_t v, const Lane& lane) {
    return lane.hazard == kNoHazard && (lane.limited == 0 || v <= kLimitedMaxValue);
}

bool blocked(const Lane& lane) {
    return lane.limited != 0 || lane.hazard != kNoHazard;
}

bool anyBlocked(const View& b) {
    for (const Lane* lane : b.lanes)
        if (blocked(*lane))
            return true;
    return false;
}

Wide sum(std::int32_t a, std::int32_t b) {
    return static_cast<Wide>(a) + b;
}

// Rules 3, 4, 6, 7: `card`, played on a lane where it fits, makes the lane's total exactly
// 1000 (or its target). The answer is the lane's point or `cardPoint`; last match wins.
Point cardMakes(const View& b, const mainType& card, bool toTarget, bool answerLane, Point cardPoint) {
    Point result = kNoPoint;
    if (!playable(card))
        return result;
    for (const Lane* lane : b.lanes) {
        const Wide goal = toTarget ? lane->target : kLaneEnd;
        if (fits(card.value, *lane) && sum(lane->total, card.value) == goal)
            result = answerLane ? lane->point() : cardPoint;
    }
    return result;
}

// Rules 5 and 8: an upper card with a value makes some lane's total equal 1000 or its target.
Point upperMakes(const View& b, bool toTarget) {
    Point result = kNoPoint;
    for (const mainType* card : b.upper) {
        if (card->value == 0)
            continue;
        for (const Lane* lane : b.lanes) {
            const Wide goal = toTarget ? lane->target : kLaneEnd;
            if (fits(card->value, *lane) && sum(lane->total, card->value) == goal)
                result = card->point();
        }
    }
    return result;
}

// 1. Remedy for a hazard: the current card on the lane, else the second card.
Point rule1(const View& b) {
    Point result = kNoPoint;
    for (const Lane* lane : b.lanes) {
        const std::int32_t h = lane->hazard;
        if (h == kNoHazard)
            continue;
        if (b.a0.kind == h || b.a0.kind == kWildCard)
            result = lane->point();
        else if (b.a1.kind == h || b.a1.kind == kWildCard)
            result = b.a1.point();
    }
    return result;
}

// 2. Lift a limit.
Point rule2(const View& b) {
    Point result = kNoPoint;
    for (const Lane* lane : b.lanes) {
        if (lane->limited == 0)
            continue;
        if (b.a0.kind == kLimitLift || b.a0.kind == kWildCard)
            result = lane->point();
        else if (b.a1.kind == kLimitLift || b.a1.kind == kWildCard)
            result = b.a1.point();
    }
    return result;
}

// 3. to 8. Finish a lane at 1000, then reach a target: current, second, upper card.
Point rule3(const View& b) {
    return cardMakes(b, b.a0, false, true, kNoPoint);
}
Point rule4(const View& b) {
    return cardMakes(b, b.a1, false, false, b.a1.point());
}
Point rule5(const View& b) {
    return upperMakes(b, false);
}
Point rule6(const View& b) {
    return cardMakes(b, b.a0, true, true, kNoPoint);
}
Point rule7(const View& b) {
    return cardMakes(b, b.a1, true, false, b.a1.point());
}
Point rule8(const View& b) {
    return upperMakes(b, true);
}

// 9. An upper card that would pass 1000 on a lane the current card keeps below 1000.
Point rule9(const View& b) {
    Point result = kNoPoint;
    for (const mainType* card : b.upper) {
        if (card->value == 0)
            continue;
        for (const Lane* lane : b.lanes) {
            const std::int32_t t = lane->total;
            if (t < kLaneEnd && fits(card->value, *lane) && sum(t, card->value) > kLaneEnd &&
                sum(b.a0.value, t) < kLaneEnd)
                result = card->point();
        }
    }
    return result;
}

// 10. A wild upper card while the current card is playable and some lane is blocked.
Point rule10(const View& b) {
    Point result = kNoPoint;
    for (const mainType* card : b.upper)
        if (card->kind == kWildCard && playable(b.a0) && anyBlocked(b))
            result = card->point();
    return result;
}

// 11. A small current card on the limited, hazard-free lane with the lowest total.
Point rule11(const View& b) {
    Point result = kNoPoint;
    std::int32_t best = kLaneEnd;
    const std::int32_t v = b.a0.value;
    for (const Lane* lane : b.lanes) {
        if (lane->limited == 0 || lane->hazard != kNoHazard)
            continue;
        const std::int32_t t = lane->total;
        const bool stays = sum(t, v) < lane->target || (t >= lane->target && sum(t, v) < kLaneEnd);
        if (stays && v != 0 && v <= kLimitedMaxValue && t < best) {
            best = t;
            result = lane->point();
        }
    }
    return result;
}

// 12. The lowest lane that the current card keeps below its target.
Point rule12(const View& b) {
    Point result = kNoPoint;
    std::int32_t best = kLaneEnd;
    for (const Lane* lane : b.lanes) {
        const std::int32_t t = lane->total;
        if (t < lane->target && playable(b.a0) && fits(b.a0.value, *lane) &&
            sum(t, b.a0.value) < lane->target && t < best) {
            best = t;
            result = lane->point();
        }
    }
    return result;
}

// 13. The lowest lane past its target that the current card keeps below 1000.
Point rule13(const View& b) {
    Point result = kNoPoint;
    std::int32_t best = kLaneEnd;
    for (const Lane* lane : b.lanes) {
        const std::int32_t t = lane->total;
        if (t >= lane->target && playable(b.a0) && fits(b.a0.value, *lane) && sum(t, b.a0.value) < kLaneEnd &&
            t < best) {
            best = t;
            result = lane->point();
        }
    }
    return result;
}

// 14. The lane that the current card passes 1000 on by the least, by less than 300.
Point rule14(const View& b) {
    Point result = kNoPoint;
    Wide best = kOvershootCeiling;
    for (const Lane* lane : b.lanes) {
        const std::int32_t t = lane->total;
        const Wide reached = sum(t, b.a0.value);
        if (t < kLaneEnd && playable(b.a0) && fits(b.a0.value, *lane) && reached > kLaneEnd &&
            reached < best) {
            best = reached;
            result = lane->point();
        }
    }
    return result;
}

// 15. Swap a valueless picture card for a number card (the deck control is shown).
Point rule15(const View& b) {
    if (b.seen9 && b.a0.kind != kNumberCard && b.a0.value == 0 && b.a1.kind == kNumberCard)
        return b.a1.point();
    return kNoPoint;
}

// 16. Swap a remedy or wild card for a limit lift (the deck control is shown).
Point rule16(const View& b) {
    if (b.seen9 && b.a0.kind != kNumberCard && b.a0.kind != kBonusCard && b.a0.kind != kLimitLift &&
        b.a1.kind == kLimitLift)
        return b.a1.point();
    return kNoPoint;
}

// 17. Swap a valueless picture card for a card with a value.
Point rule17(const View& b) {
    if (b.a0.kind != kNumberCard && b.a0.kind != kBonusCard && b.a0.value == 0 && b.a1.value != 0)
        return b.a1.point();
    return kNoPoint;
}

// 18. The lowest lane the current card fits on (below 1000).
Point rule18(const View& b) {
    Point result = kNoPoint;
    if (!playable(b.a0))
        return result;
    std::int32_t best = kLaneEnd;
    for (const Lane* lane : b.lanes) {
        if (fits(b.a0.value, *lane) && lane->total < best) {
            best = lane->total;
            result = lane->point();
        }
    }
    return result;
}

// 19. The third board control while a lane is blocked.
Point rule19(const View& b) {
    if (b.seen11 && playable(b.a0) && anyBlocked(b))
        return b.position11;
    return kNoPoint;
}

// 20. An upper card with a value while some hazard-free lane is past 100.
Point rule20(const View& b) {
    Point result = kNoPoint;
    for (const mainType* card : b.upper) {
        if (card->value == 0)
            continue;
        for (const Lane* lane : b.lanes) {
            const std::int32_t t = lane->total;
            if (t <= kAdvancedLaneTotal || lane->hazard != kNoHazard)
                continue;
            // A limited lane compares the current card's value, not the upper card's, and
            // not its total with 1000.
            if ((lane->limited == 0 && t < kLaneEnd) ||
                (lane->limited != 0 && b.a0.value <= kLimitedMaxValue))
                result = card->point();
        }
    }
    return result;
}

// 21. Any upper card with a value, while neither board control 9 nor 10 is shown.
Point rule21(const View& b) {
    Point result = kNoPoint;
    if (b.seen9 || b.seen10)
        return result;
    for (const mainType* card : b.upper)
        if (card->value != 0)
            result = card->point();
    return result;
}

// 22. Any wild upper card, on the same condition.
Point rule22(const View& b) {
    Point result = kNoPoint;
    if (b.seen9 || b.seen10)
        return result;
    for (const mainType* card : b.upper)
        if (card->kind == kWildCard)
            result = card->point();
    return result;
}

using Rule = Point (*)(const View&);
constexpr std::array<Rule, kRuleCount - 1> kOrderedRules = {
    rule1,  rule2,  rule3,  rule4,  rule5,  rule6,  rule7,  rule8,  rule9,  rule10, rule11,
    rule12, rule13, rule14, rule15, rule16, rule17, rule18, rule19, rule20, rule21, rule22,
};

}  // namespace

MoveSearch::MoveSearch(platform::EventLoop& loop, model::BoardState& board)
    : loop_(loop), board_(board), searchStartTick_(loop.tickCount()) {}

SearchResult MoveSearch::findMove(const Snapshot& s) {
    searchStartTick_.store(loop_.tickCount(), std::memory_order_release);
    if (s.lanes.size() != 3 || s.lowerCards.size() != 2 || s.upperCards.size() != 3)
        return {};

    const View view{s.lowerCards[0],
                    s.lowerCards[1],
                    {&s.lanes[0], &s.lanes[1], &s.lanes[2]},
                    {&s.upperCards[0], &s.upperCards[1], &s.upperCards[2]},
                    seen(s.code, model::kPosDeckControl),
                    seen(s.code, model::kPosRecallControl),
                    seen(s.code, model::kPosClearControl),
                    board_.position11Point.load()};

    SearchResult result;
    for (std::size_t i = 0; i < kOrderedRules.size(); ++i) {
        const Point p = kOrderedRules[i](view);
        if (p != kNoPoint) {
            result = {p, static_cast<int>(i) + 1};
            break;
        }
    }

    // History step, whatever the result: a new sum of the lane totals means the cards seen
    // so far belong to an older board, so the history starts again. The check of the two
    // newest entries for the history rule happens under the same lock, so that rule sees
    // exactly the history this step left, whatever the reader appends meanwhile.
    const auto totals = static_cast<std::int32_t>(sum(s.lanes[0].total, s.lanes[1].total) + s.lanes[2].total);
    const bool totalsChanged = totals != historyTotal_.load(std::memory_order_relaxed);
    if (totalsChanged)
        historyTotal_.store(totals, std::memory_order_relaxed);
    const bool tryHistoryRule = result.move == kNoPoint && view.seen10;
    if (!totalsChanged && !tryHistoryRule)
        return result;
    const bool historyMatches = board_.cardHistory.withLock([&](std::vector<mainType>& entries) {
        if (totalsChanged)
            entries.clear();  // keeps its capacity: no allocation, and the next append is cheap
        const std::size_t n = entries.size();
        return n >= 2 && entries[n - 1].kind > kBonusCard && entries[n - 2].value != 0;
    });

    // 23. A picture card came right after a card with a value: the second board control.
    if (tryHistoryRule && historyMatches) {
        const Point p = board_.position10Point.load();
        if (p != kNoPoint)
            result = {p, kRuleCount};
    }
    return result;
}

}  // namespace corvane::engine
