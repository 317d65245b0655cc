// SimDesktop: the parts wired together.

#include "sim/desktop/sim_desktop.h"

#include <algorithm>
#include <utility>

namespace corvane::sim {

namespace {

// Clamps each screen extent to at least 1, so {0, -5} becomes {1, 1} before any part is built from
// it.
DesktopOptions normalised(DesktopOptions o) {
    o.screenSize.width = std::max(o.screenSize.width, 1);
    o.screenSize.height = std::max(o.screenSize.height, 1);
    return o;
}

}  // namespace

// Members start in declaration order, so `options_` is normalised before the loop, tree,
// compositor and devices read it; `random_` is seeded in the body.
SimDesktop::SimDesktop(DesktopOptions options)
    : options_(normalised(std::move(options))),
      loop_(options_.startTick, options_.startLocalSeconds),
      launcher_(loop_),
      tree_(loop_, options_.screenSize, options_.taskbarHeight),
      compositor_(tree_, options_.screenSize, options_.noiseLevel, options_.noiseSeed),
      devices_(tree_, loop_, options_.screenSize, options_.swappedButtons) {
    random_.seed(options_.randomSeed);
    loop_.setPumpHook([this] { tree_.syncPages(); });
}

SimDesktop::~SimDesktop() {
    // Clears the hook, which holds `this`, so the loop does not call into a desktop that is being
    // destroyed.
    loop_.setPumpHook(nullptr);
}

platform::Platform SimDesktop::platform() {
    return platform::Platform{tree_, compositor_, devices_, loop_, shell_, launcher_, random_};
}

}  // namespace corvane::sim
