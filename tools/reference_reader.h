#pragma once
// What the glyph cutter needs of readText in a form it can store: the digit cut of an area
// as rows of run lengths, and the recogniser's score of two such glyphs. The program's own
// recogniser (src/reading) keeps its fonts compiled and never hands out run lists; the tests
// of the glyph table read every stored number back through it.

#include <cstdlib>
#include <vector>

#include "imaging/capture.h"
#include "platform/image.h"

namespace corvane::tools {

using platform::Colour;
using platform::Image;
using platform::Point;
using platform::Rect;

inline bool withinTolerance(Colour a, Colour b, int t) {
    return std::abs(platform::redOf(a) - platform::redOf(b)) <= t &&
           std::abs(platform::greenOf(a) - platform::greenOf(b)) <= t &&
           std::abs(platform::blueOf(a) - platform::blueOf(b)) <= t;
}

// A digit glyph as readText cuts it: its rows of run lengths, paper first.
using RunList = std::vector<std::vector<int>>;

// readText's cut of `area`: ink is every pixel within `tolerance` of `ink`.
inline std::vector<RunList> cutGlyphs(const Image& img, const Rect& area, Colour ink, int tolerance) {
    const Image a = imaging::cropBitmap(img, area.left, area.top, area.right, area.bottom);
    const int W = a.width(), H = a.height();
    std::vector<std::vector<bool>> mask(static_cast<std::size_t>(H),
                                        std::vector<bool>(static_cast<std::size_t>(W)));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                withinTolerance(a.colourAt(x, y), ink, tolerance);
    auto columnInk = [&](int x) {
        for (int y = 0; y < H; ++y)
            if (mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                return true;
        return false;
    };
    auto glyphStart = [&](int from) {
        bool blankSeen = false;
        for (int x = from; x < W; ++x) {
            const bool inked = columnInk(x);
            if (!inked)
                blankSeen = true;
            else if (blankSeen)
                return x - 1;
        }
        return -1;
    };
    auto glyphEnd = [&](int from) {
        for (int x = from; x < W; ++x)
            if (!columnInk(x))
                return x;
        return -1;
    };
    std::vector<RunList> out;
    int start = 0;
    for (;;) {
        start = glyphStart(start);
        const int end = start < 0 ? -1 : glyphEnd(start + 1);
        if (start < 0 || end < 0)
            break;
        int top = -1, bottom = -1;
        for (int y = 0; y <= H - 2 && top < 0; ++y)
            for (int x = start; x < end; ++x)
                if (mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                    top = y;
                    break;
                }
        for (int y = H - 2; y >= 0 && bottom < 0; --y)
            for (int x = start; x < end; ++x)
                if (mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                    bottom = y;
                    break;
                }
        RunList glyph;
        if (top >= 0) {
            for (int y = top; y <= bottom; ++y) {
                std::vector<int> runs;
                bool inkRun = false;
                int len = 0;
                for (int x = start; x <= end; ++x) {
                    const bool m = mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                    if (m != inkRun) {
                        runs.push_back(len);
                        len = 0;
                        inkRun = m;
                    }
                    ++len;
                }
                runs.push_back(len);
                glyph.push_back(runs);
            }
        }
        out.push_back(glyph);
        start = end;
    }
    return out;
}

// Share of overlapping ink, in percent, truncated as the recogniser computes it.
inline int glyphScore(const RunList& a, const RunList& b) {
    auto expand = [](const RunList& g) {
        std::vector<std::vector<bool>> rows;
        for (const auto& r : g) {
            std::vector<bool> px;
            bool inked = false;
            for (int len : r) {
                px.insert(px.end(), static_cast<std::size_t>(len), inked);
                inked = !inked;
            }
            rows.push_back(px);
        }
        return rows;
    };
    const auto A = expand(a), B = expand(b);
    int overlap = 0, inkA = 0, inkB = 0;
    for (const auto& r : A)
        for (bool p : r) inkA += p;
    for (const auto& r : B)
        for (bool p : r) inkB += p;
    for (std::size_t y = 0; y < A.size() && y < B.size(); ++y)
        for (std::size_t x = 0; x < A[y].size() && x < B[y].size(); ++x) overlap += A[y][x] && B[y][x];
    const int m = std::max(inkA, inkB);
    if (m == 0)
        return 0;
    return static_cast<int>(static_cast<float>(overlap) / static_cast<float>(m) * 100.0f);
}

}  // namespace corvane::tools
