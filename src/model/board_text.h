#pragma once
// Short texts of the board model for reports and for comparing reads with the truth.

#include <string>
#include <vector>

#include "model/board.h"

namespace corvane::model {

std::string screenKindName(ScreenKind k);
// "(x,y v<value> k<kind>)"
std::string cardText(const mainType& c);
// "(x,y t<total>/<target> h<hazard>[ limited])"
std::string laneText(const Lane& l);
std::string pointText(const platform::Point& p);

template <class T, class F>
std::string listText(const std::vector<T>& v, F f) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? " " : "") + f(v[i]);
    return out + "]";
}

}  // namespace corvane::model
