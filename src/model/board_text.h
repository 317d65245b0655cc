#pragma once
// Short texts of the board model, as the reports, the frames' labels and the comparisons
// with the practice game's truth spell them.

#include <string>
#include <vector>

#include "model/board.h"

namespace corvane::model {

// "None", "Menu", "Start", "Board", "PageOnly", "Interstitial"
std::string screenKindName(ScreenKind k);
// "(x,y v<value> k<kind>)"
std::string cardText(const mainType& c);
// "(x,y t<total>/<target> h<hazard>[ limited])"
std::string laneText(const Lane& l);
// "(x,y)"
std::string pointText(const Point& p);

// "[a b c]", each element written by `f`.
template <class T, class F>
std::string listText(const std::vector<T>& v, F f) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? " " : "") + f(v[i]);
    return out + "]";
}

}  // namespace corvane::model
