#include "engine/move_search.h"

#include <array>

#include "engine/decision.h"

namespace corvane::engine {

using model::Lane;
using model::mainType;
using platform::kNoPoint;
using platform::Point;

namespace {

// Sums are taken in 64 bits: a misread number must not overflow into a wrong move.
using Wide = std::int64_t;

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
    return c.value != 0 || c.kind == 1;
}

// Value `v` may be played on `lane`: no hazard, and at most 50 under a limit marker.
bool fits(std::int32_t v, const Lane& lane) {
    return lane.hazard == 0 && (lane.limited == 0 || v <= 50);
}

bool blocked(const Lane& lane) {
    return lane.limited != 0 || lane.hazard != 0;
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
        const Wide goal = toTarget ? lane->target : 1000;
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
            const Wide goal = toTarget ? lane->target : 1000;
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
        if (h == 0)
            continue;
        if (b.a0.kind == h || b.a0.kind == 6)
            result = lane->point();
        else if (b.a1.kind == h || b.a1.kind == 6)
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
        if (b.a0.kind == 5 || b.a0.kind == 6)
            result = lane->point();
        else if (b.a1.kind == 5 || b.a1.kind == 6)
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
            if (t < 1000 && fits(card->value, *lane) && sum(t, card->value) > 1000 &&
                sum(b.a0.value, t) < 1000)
                result = card->point();
        }
    }
    return result;
}

// 10. A wild upper card while the current card is playable and some lane is blocked.
Point rule10(const View& b) {
    Point result = kNoPoint;
    for (const mainType* card : b.upper)
        if (card->kind == 6 && playable(b.a0) && anyBlocked(b))
            result = card->point();
    return result;
}

// 11. A small current card on the limited, hazard-free lane with the lowest total.
Point rule11(const View& b) {
    Point result = kNoPoint;
    std::int32_t best = 1000;
    const std::int32_t v = b.a0.value;
    for (const Lane* lane : b.lanes) {
        if (lane->limited == 0 || lane->hazard != 0)
            continue;
        const std::int32_t t = lane->total;
        const bool stays = sum(t, v) < lane->target || (t >= lane->target && sum(t, v) < 1000);
        if (stays && v != 0 && v <= 50 && t < best) {
            best = t;
            result = lane->point();
        }
    }
    return result;
}

// 12. The lowest lane that the current card keeps below its target.
Point rule12(const View& b) {
    Point result = kNoPoint;
    std::int32_t best = 1000;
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
    std::int32_t best = 1000;
    for (const Lane* lane : b.lanes) {
        const std::int32_t t = lane->total;
        if (t >= lane->target && playable(b.a0) && fits(b.a0.value, *lane) && sum(t, b.a0.value) < 1000 &&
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
    Wide best = 1300;
    for (const Lane* lane : b.lanes) {
        const std::int32_t t = lane->total;
        const Wide reached = sum(t, b.a0.value);
        if (t < 1000 && playable(b.a0) && fits(b.a0.value, *lane) && reached > 1000 && reached < best) {
            best = reached;
            result = lane->point();
        }
    }
    return result;
}

// 15. Swap a valueless picture card for a number card (the deck control is shown).
Point rule15(const View& b) {
    if (b.seen9 && b.a0.kind != 0 && b.a0.value == 0 && b.a1.kind == 0)
        return b.a1.point();
    return kNoPoint;
}

// 16. Swap a remedy or wild card for a limit lift (the deck control is shown).
Point rule16(const View& b) {
    if (b.seen9 && b.a0.kind != 0 && b.a0.kind != 1 && b.a0.kind != 5 && b.a1.kind == 5)
        return b.a1.point();
    return kNoPoint;
}

// 17. Swap a valueless picture card for a card with a value.
Point rule17(const View& b) {
    if (b.a0.kind != 0 && b.a0.kind != 1 && b.a0.value == 0 && b.a1.value != 0)
        return b.a1.point();
    return kNoPoint;
}

// 18. The lowest lane the current card fits on (below 1000).
Point rule18(const View& b) {
    Point result = kNoPoint;
    if (!playable(b.a0))
        return result;
    std::int32_t best = 1000;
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
            if (t <= 100 || lane->hazard != 0)
                continue;
            // A limited lane compares the current card's value, not the upper card's, and
            // not its total with 1000.
            if ((lane->limited == 0 && t < 1000) || (lane->limited != 0 && b.a0.value <= 50))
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
        if (card->kind == 6)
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
                    seen(s.code, 9),
                    seen(s.code, 10),
                    seen(s.code, 11),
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
        return n >= 2 && entries[n - 1].kind > 1 && entries[n - 2].value != 0;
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
