#pragma once
// Scenes: the practice site brought to a chosen screen and theme, with scripted boards that
// between them show every card, hazard, marker and control. Used by the template and glyph
// cutters and by tests that need "the Board screen in theme B with a gold 300 in the hand".

#include <memory>
#include <string>
#include <vector>

#include "imaging/resources.h"
#include "sim/game/site.h"
#include "sim/render/practice_page.h"

namespace corvane::sim::render {

// Scripted boards, by variant:
//   0: upper 75, gold 300, wild; second lift; current wild; hazards 2, 3, 4 and a limit on
//      the lanes (which lane takes which comes from the seed)
//   1: upper silver 150, silver 200, 25; second remedy 3; current remedy 2; no events
//   2: upper remedy 3, lift, 200; second silver 150; current remedy 4; lanes with totals
//   3: upper 25, 25, 25; second gold 300; current silver 200; a limit
//   4: the finished board: every lane closed, no current card, no controls
inline constexpr int kBoardVariants = 5;

// A seed whose game has `theme`: the first from `from` on.
std::uint32_t seedWithTheme(game::Theme theme, std::uint32_t from = 1);

// The page showing `screen` in `theme`. Break pages: `variant` 0, 1, 2 picks CONTINUE,
// BACK TO GAME, CONTINUE GAME. Results: variant 0 lost, 1 won. Boards: the variants above.
// Prize: variant 1 shows a picked card.
std::unique_ptr<PracticePage> scene(imaging::ResourceStore& store, game::Screen screen, game::Theme theme,
                                    int variant = 0);

struct SceneId {
    game::Screen screen;
    game::Theme theme;
    int variant;
    std::string name() const;
};
// Every screen, theme and variant above.
std::vector<SceneId> allScenes();

// Varies every channel of every pixel of `picture` by a uniform amount in -level..+level
// (clamped to 0..255), drawn from the C runtime's generator seeded with `seed`: a picture as a
// lossy capture path would deliver it.
void addNoise(platform::Image& picture, int level, std::uint32_t seed);

}  // namespace corvane::sim::render
