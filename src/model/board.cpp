/*
 * Lays out all fourteen regions: each starts as kEmptyRegion, then the eleven offsets are placed
 * at the anchor.
 */
#include "model/board.h"

namespace corvane::model {

Regions layoutRegions(Point a) {
    Regions r;
    r.fill(kEmptyRegion);
    for (const RegionOffsets& region : kRegionLayout)
        r[static_cast<std::size_t>(region.position)] = atAnchor(a, region.fromAnchor);
    return r;
}

}  // namespace corvane::model
