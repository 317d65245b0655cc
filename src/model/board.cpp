#include "model/board.h"

namespace corvane::model {

Regions layoutRegions(Point a) {
    Regions r;
    r.fill(Rect{0, 10, 0, 10});
    r[1] = {a.x + 81, a.y + 485, a.x + 206, a.y + 552};
    r[2] = {a.x + 87, a.y + 294, a.x + 254, a.y + 379};
    r[3] = {a.x + 135, a.y + 412, a.x + 201, a.y + 441};
    r[4] = {a.x + 130, a.y + 407, a.x + 205, a.y + 444};
    r[5] = {a.x + 327, a.y + 242, a.x + 427, a.y + 269};
    r[6] = {a.x - 553, a.y + 290, a.x - 235, a.y + 511};
    r[7] = {a.x - 609, a.y - 60, a.x - 183, a.y + 183};
    r[8] = {a.x - 53, a.y - 60, a.x + 227, a.y + 66};
    r[9] = {a.x + 198, a.y + 370, a.x + 270, a.y + 457};
    r[10] = {a.x + 31, a.y + 388, a.x + 82, a.y + 432};
    r[11] = {a.x + 622, a.y + 382, a.x + 689, a.y + 458};
    return r;
}

}  // namespace corvane::model
