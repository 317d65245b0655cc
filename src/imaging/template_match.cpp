// The loose template match, fast and with exactly the results of the plain definition: the
// first candidate in row-major order with at most `allowance` differing template pixels.
//
// Whether a candidate matches depends only on its total count of differing pixels, not on the
// order in which template pixels are compared, so:
// - one template pixel is compared with the image pixels under it for 8 (SSE2), 16 (AVX2) or
//   32 (AVX-512) horizontally neighbouring candidates at once (two registers of 4, 8 or 16
//   pixels): those image pixels are contiguous in memory, and the template pixel's range is
//   loaded once for all;
// - a block of candidates is given up as soon as every one of them has more than `allowance`
//   differing pixels (the count, not the order, sets the cost: a rejection needs
//   allowance + 1 of them), and no check is made before allowance + 1 pixels are compared;
// - the per-channel test "|p - c| <= t" becomes the byte range lo = c - t .. hi = c + t
//   (saturated), and a pixel is within range when clamping its bytes to the ranges leaves it
//   unchanged: min(max(p, lo), hi) == p as one 32-bit comparison; the unused byte's range is
//   0..255, so it never counts;
// - the template pixels are compared in order of rarity in the area (see orderByRarity).
// Within a block the first matching lane is the first candidate in row-major order, because
// the blocks before it held none. The last block of a row is moved left so that it ends at the
// row's last candidate; its lanes that were already tried start as rejected.

#include "imaging/template_match.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "imaging/search.h"

namespace corvane::imaging {

namespace {

using platform::Image;
using platform::Pixel;
using platform::Point;

// One template pixel as the kernels use it: where it lies relative to the candidate's top-left
// image pixel, and its accepted byte range replicated for a 128-bit register.
struct alignas(16) Probe {
    Pixel lo[4];
    Pixel hi[4];
};

struct Plan {
    const Pixel* image = nullptr;
    std::int32_t imageWidth = 0;   // the row stride
    std::int32_t candidatesX = 0;  // W - w + 1
    std::int32_t candidatesY = 0;  // H - h + 1
    std::int32_t centreX = 0;      // w / 2
    std::int32_t centreY = 0;      // h / 2
    std::int32_t allowance = 0;    // 0 .. n
    std::int32_t count = 0;        // n = w * h
    std::int32_t templWidth = 0;   // w
    std::int32_t templHeight = 0;  // h
    std::vector<std::int32_t> offsets;
    std::vector<Probe> probes;
    // For the colour-plane kernel: each probe's colour as an index into `colours`, the
    // template's distinct colours in order of first appearance (one probe of each).
    std::vector<std::int32_t> colourOf;
    std::vector<Probe> colours;
};

// The allowance as defined: percent / 100 * (w * h) in single precision, truncated; clamped to
// 0 .. n, which changes no result (a negative allowance still admits a candidate without any
// differing pixel, and one of n or more admits every candidate).
std::int32_t allowanceOf(std::int32_t percent, std::int32_t count) {
    const float share = static_cast<float>(percent) / 100.0f * static_cast<float>(count);
    if (!(share > 0.0f))
        return 0;
    if (share >= static_cast<float>(count))
        return count;
    return static_cast<std::int32_t>(share);
}

// Puts the template pixels that are least often within range of the area's pixels first
// (stable, so equally rare pixels keep their row-major order), as estimated on a sample of
// the area. A candidate is given up after allowance + 1 differing pixels: rare colours reach
// that count soonest, where a template's background would match large plain areas pixel after
// pixel. Small searches are left in row-major order; the sample would cost more than it saves.
void orderByRarity(Plan& plan, const PixelView& image) {
    constexpr std::int64_t kCandidatesPerSample = 64;
    constexpr std::int32_t kMaxSamples = 256;
    const std::int64_t candidates = static_cast<std::int64_t>(plan.candidatesX) * plan.candidatesY;
    const auto samples = static_cast<std::int32_t>(
        std::min<std::int64_t>(candidates / kCandidatesPerSample, kMaxSamples) & ~3);
    if (samples < 32)
        return;
    alignas(16) std::array<Pixel, kMaxSamples> sample{};
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t total = width * static_cast<std::size_t>(image.height);
    std::size_t stride = total / static_cast<std::size_t>(samples);
    if (stride % width == 0)
        ++stride;  // not all in one column
    for (std::int32_t s = 0; s < samples; ++s) {
        const std::size_t at = (static_cast<std::size_t>(s) * stride) % total;
        sample[static_cast<std::size_t>(s)] =
            image.origin[(at / width) * static_cast<std::size_t>(image.stride) + at % width];
    }

    const auto n = static_cast<std::size_t>(plan.count);
    std::vector<std::uint16_t> hits(n);
    std::vector<std::int32_t> bucketStart(static_cast<std::size_t>(samples) + 2, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(plan.probes[k].lo));
        const __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(plan.probes[k].hi));
        __m128i in = _mm_setzero_si128();  // -1 per sample within range, in four lanes
        for (std::int32_t s = 0; s < samples; s += 4) {
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(sample.data() + s));
            in = _mm_add_epi32(in, _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, lo), hi), v));
        }
        in = _mm_add_epi32(in, _mm_shuffle_epi32(in, _MM_SHUFFLE(1, 0, 3, 2)));
        in = _mm_add_epi32(in, _mm_shuffle_epi32(in, _MM_SHUFFLE(2, 3, 0, 1)));
        const int count = -_mm_cvtsi128_si32(in);
        hits[k] = static_cast<std::uint16_t>(count);
        ++bucketStart[static_cast<std::size_t>(count) + 1];
    }
    for (std::size_t b = 1; b < bucketStart.size(); ++b) bucketStart[b] += bucketStart[b - 1];
    std::vector<std::int32_t> offsets(n);
    std::vector<Probe> probes(n);
    std::vector<std::int32_t> colourOf(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto to = static_cast<std::size_t>(bucketStart[hits[k]]++);
        offsets[to] = plan.offsets[k];
        probes[to] = plan.probes[k];
        colourOf[to] = plan.colourOf[k];
    }
    plan.offsets = std::move(offsets);
    plan.probes = std::move(probes);
    plan.colourOf = std::move(colourOf);
}

Plan makePlan(const PixelView& image, const Image& templ, std::int32_t percent, std::int32_t tolerance) {
    Plan plan;
    plan.image = image.origin;
    plan.imageWidth = image.stride;
    plan.candidatesX = image.width - templ.width() + 1;
    plan.candidatesY = image.height - templ.height() + 1;
    plan.centreX = templ.width() / 2;
    plan.centreY = templ.height() / 2;
    plan.count = templ.width() * templ.height();
    plan.allowance = allowanceOf(percent, plan.count);
    plan.offsets.reserve(static_cast<std::size_t>(plan.count));
    // lo = c - t and hi = c + t on each colour byte, saturated; 0 and 255 on the unused byte.
    const auto t = static_cast<char>(std::min(tolerance, 255));
    const __m128i down = _mm_setr_epi8(t, t, t, 0, t, t, t, 0, t, t, t, 0, t, t, t, 0);
    const __m128i up = _mm_setr_epi8(t, t, t, -1, t, t, t, -1, t, t, t, -1, t, t, t, -1);
    const __m128i unused = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    plan.probes.resize(static_cast<std::size_t>(plan.count));
    Probe* probe = plan.probes.data();
    for (std::int32_t j = 0; j < templ.height(); ++j) {
        for (std::int32_t i = 0; i < templ.width(); ++i, ++probe) {
            const __m128i c = _mm_andnot_si128(unused, _mm_set1_epi32(static_cast<int>(templ.pixel(i, j))));
            _mm_store_si128(reinterpret_cast<__m128i*>(probe->lo), _mm_subs_epu8(c, down));
            _mm_store_si128(reinterpret_cast<__m128i*>(probe->hi), _mm_adds_epu8(c, up));
            plan.offsets.push_back(j * image.stride + i);
        }
    }
    plan.templWidth = templ.width();
    plan.templHeight = templ.height();
    // Distinct colours: equal colour bytes give equal ranges.
    plan.colourOf.resize(static_cast<std::size_t>(plan.count));
    std::vector<std::pair<Pixel, std::int32_t>> seen;  // colour, index; sorted by colour
    for (std::size_t k = 0; k < plan.probes.size(); ++k) {
        const Pixel colour = templ.pixels()[k] & 0x00FFFFFFu;
        auto at = std::lower_bound(seen.begin(), seen.end(), std::pair<Pixel, std::int32_t>{colour, -1});
        if (at == seen.end() || at->first != colour) {
            at = seen.insert(at, {colour, static_cast<std::int32_t>(plan.colours.size())});
            plan.colours.push_back(plan.probes[k]);
        }
        plan.colourOf[k] = at->second;
    }
    orderByRarity(plan, image);
    return plan;
}

Point centre(const Plan& plan, std::int32_t x, std::int32_t y) {
    return Point{x + plan.centreX, y + plan.centreY};
}

bool scalarCandidate(const Plan& plan, const Pixel* base) {
    std::int32_t differing = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(plan.count); ++k) {
        const __m128i v = _mm_cvtsi32_si128(static_cast<int>(base[plan.offsets[k]]));
        const __m128i lo = _mm_cvtsi32_si128(static_cast<int>(plan.probes[k].lo[0]));
        const __m128i hi = _mm_cvtsi32_si128(static_cast<int>(plan.probes[k].hi[0]));
        const bool within =
            (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, lo), hi), v)) & 0xF) == 0xF;
        differing += within ? 0 : 1;  // no branch on the pixel: it is unpredictable
        if (differing > plan.allowance)
            return false;
    }
    return true;
}

std::optional<Point> searchScalar(const Plan& plan) {
    for (std::int32_t y = 0; y < plan.candidatesY; ++y)
        for (std::int32_t x = 0; x < plan.candidatesX; ++x)
            if (scalarCandidate(plan, plan.image + static_cast<std::ptrdiff_t>(y) * plan.imageWidth + x))
                return centre(plan, x, y);
    return std::nullopt;
}

// Lanes of a block that were already tried in the previous block start with a count so large
// that they stay rejected.
constexpr std::int32_t kRejected = 1 << 30;

// Four candidates per register and two registers per block: the template pixel's range is
// loaded once for eight candidates.
std::optional<Point> searchSse2(const Plan& plan) {
    constexpr std::int32_t kLanes = 8;
    if (plan.candidatesX < kLanes)
        return searchScalar(plan);
    const std::int32_t n = plan.count;
    const std::int32_t unchecked = std::min(plan.allowance + 1, n);
    const std::int32_t* offsets = plan.offsets.data();
    const Probe* probes = plan.probes.data();
    const __m128i lanesLow = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i lanesHigh = _mm_setr_epi32(4, 5, 6, 7);
    const __m128i rejectedCount = _mm_set1_epi32(kRejected);

    for (std::int32_t y = 0; y < plan.candidatesY; ++y) {
        const Pixel* row = plan.image + static_cast<std::ptrdiff_t>(y) * plan.imageWidth;
        for (std::int32_t x = 0; x < plan.candidatesX; x += kLanes) {
            const std::int32_t x0 = std::min(x, plan.candidatesX - kLanes);
            const __m128i tried = _mm_set1_epi32(x - x0);
            __m128i accLow = _mm_and_si128(_mm_cmpgt_epi32(tried, lanesLow), rejectedCount);
            __m128i accHigh = _mm_and_si128(_mm_cmpgt_epi32(tried, lanesHigh), rejectedCount);
            const Pixel* base = row + x0;
            auto step = [&](std::int32_t k) __attribute__((always_inline)) {
                const Pixel* p = base + offsets[k];
                const __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(probes[k].lo));
                const __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(probes[k].hi));
                const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
                accLow = _mm_add_epi32(accLow, _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v0, lo), hi), v0));
                accHigh = _mm_add_epi32(accHigh, _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v1, lo), hi), v1));
            };
            std::int32_t k = 0;
            for (; k < unchecked; ++k) step(k);
            // differing = k + acc; every lane is rejected when acc > allowance - k in all of them.
            while (k < n) {
                const __m128i limit = _mm_set1_epi32(plan.allowance - k);
                const __m128i over =
                    _mm_and_si128(_mm_cmpgt_epi32(accLow, limit), _mm_cmpgt_epi32(accHigh, limit));
                if (_mm_movemask_epi8(over) == 0xFFFF)
                    break;
                const std::int32_t end = std::min(k + 4, n);
                for (; k < end; ++k) step(k);
            }
            const __m128i limit = _mm_set1_epi32(plan.allowance - n);
            const auto rejected = static_cast<unsigned>(
                _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(accLow, limit))) |
                (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(accHigh, limit))) << 4));
            const unsigned matched = ~rejected & 0xFFu;
            if (matched != 0)
                return centre(plan, x0 + __builtin_ctz(matched), y);
        }
    }
    return std::nullopt;
}

// Eight candidates per register and two registers per block: the template pixel's range is
// loaded once for sixteen candidates.
__attribute__((target("avx2"))) std::optional<Point> searchAvx2(const Plan& plan) {
    constexpr std::int32_t kLanes = 16;
    if (plan.candidatesX < kLanes)
        return searchSse2(plan);
    const std::int32_t n = plan.count;
    const std::int32_t unchecked = std::min(plan.allowance + 1, n);
    const std::int32_t* offsets = plan.offsets.data();
    const Probe* probes = plan.probes.data();
    const __m256i lanesLow = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i lanesHigh = _mm256_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i rejectedCount = _mm256_set1_epi32(kRejected);

    for (std::int32_t y = 0; y < plan.candidatesY; ++y) {
        const Pixel* row = plan.image + static_cast<std::ptrdiff_t>(y) * plan.imageWidth;
        for (std::int32_t x = 0; x < plan.candidatesX; x += kLanes) {
            // A row's last few candidates (eight or fewer) take one register, not two.
            const bool half = plan.candidatesX - x <= kLanes / 2;
            const std::int32_t x0 = std::min(x, plan.candidatesX - (half ? kLanes / 2 : kLanes));
            const __m256i tried = _mm256_set1_epi32(x - x0);
            __m256i accLow = _mm256_and_si256(_mm256_cmpgt_epi32(tried, lanesLow), rejectedCount);
            __m256i accHigh =
                half ? rejectedCount : _mm256_and_si256(_mm256_cmpgt_epi32(tried, lanesHigh), rejectedCount);
            const Pixel* base = row + x0;
            auto block = [&](auto both) __attribute__((always_inline, target("avx2"))) {
                auto step = [&](std::int32_t k) __attribute__((always_inline, target("avx2"))) {
                    const Pixel* p = base + offsets[k];
                    const __m256i lo = _mm256_broadcastsi128_si256(
                        _mm_load_si128(reinterpret_cast<const __m128i*>(probes[k].lo)));
                    const __m256i hi = _mm256_broadcastsi128_si256(
                        _mm_load_si128(reinterpret_cast<const __m128i*>(probes[k].hi)));
                    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
                    accLow = _mm256_add_epi32(
                        accLow, _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v0, lo), hi), v0));
                    if constexpr (decltype(both)::value) {
                        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8));
                        accHigh = _mm256_add_epi32(
                            accHigh, _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v1, lo), hi), v1));
                    }
                };
                std::int32_t k = 0;
                for (; k < unchecked; ++k) step(k);
                // differing = k + acc; every lane is rejected when acc > allowance - k in all of them.
                while (k < n) {
                    const __m256i limit = _mm256_set1_epi32(plan.allowance - k);
                    const __m256i over = _mm256_and_si256(_mm256_cmpgt_epi32(accLow, limit),
                                                          _mm256_cmpgt_epi32(accHigh, limit));
                    if (_mm256_movemask_epi8(over) == -1)
                        break;
                    const std::int32_t end = std::min(k + 4, n);
                    for (; k < end; ++k) step(k);
                }
            };
            if (half)
                block(std::false_type{});
            else
                block(std::true_type{});
            const __m256i limit = _mm256_set1_epi32(plan.allowance - n);
            const auto rejected = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(accLow, limit))) |
                (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(accHigh, limit))) << 8));
            const unsigned matched = ~rejected & 0xFFFFu;
            if (matched != 0)
                return centre(plan, x0 + __builtin_ctz(matched), y);
        }
    }
    return std::nullopt;
}

// Sixteen candidates per register and two registers per block, the lanes' counts kept with
// mask registers: the template pixel's range is loaded once for thirty-two candidates.
__attribute__((target("avx512f,avx512bw"))) std::optional<Point> searchAvx512(const Plan& plan) {
    constexpr std::int32_t kLanes = 32;
    if (plan.candidatesX < kLanes)
        return searchAvx2(plan);
    const std::int32_t n = plan.count;
    const std::int32_t unchecked = std::min(plan.allowance + 1, n);
    const std::int32_t* offsets = plan.offsets.data();
    const Probe* probes = plan.probes.data();
    const __m512i lanesLow = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i lanesHigh = _mm512_add_epi32(lanesLow, _mm512_set1_epi32(16));
    const __m512i rejectedCount = _mm512_set1_epi32(kRejected);
    const __m512i one = _mm512_set1_epi32(1);

    for (std::int32_t y = 0; y < plan.candidatesY; ++y) {
        const Pixel* row = plan.image + static_cast<std::ptrdiff_t>(y) * plan.imageWidth;
        for (std::int32_t x = 0; x < plan.candidatesX; x += kLanes) {
            // A row's last sixteen or fewer candidates take one register, not two.
            const bool half = plan.candidatesX - x <= kLanes / 2;
            const std::int32_t x0 = std::min(x, plan.candidatesX - (half ? kLanes / 2 : kLanes));
            const __m512i tried = _mm512_set1_epi32(x - x0);
            __m512i accLow = _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(tried, lanesLow), rejectedCount);
            __m512i accHigh =
                half ? rejectedCount
                     : _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(tried, lanesHigh), rejectedCount);
            const Pixel* base = row + x0;
            // acc counts differing pixels less the pixels compared: a pixel within range takes
            // one off, so differing = k + acc after k template pixels.
            auto block = [&](auto both) __attribute__((always_inline, target("avx512f,avx512bw"))) {
                auto step = [&](std::int32_t k) __attribute__((always_inline, target("avx512f,avx512bw"))) {
                    const Pixel* p = base + offsets[k];
                    // (the zero-masking form: GCC 12 warns of the plain one's undefined operand)
                    const __m512i lo = _mm512_maskz_broadcast_i32x4(
                        0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(probes[k].lo)));
                    const __m512i hi = _mm512_maskz_broadcast_i32x4(
                        0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(probes[k].hi)));
                    const __m512i v0 = _mm512_loadu_si512(p);
                    accLow = _mm512_mask_sub_epi32(
                        accLow, _mm512_cmpeq_epi32_mask(_mm512_min_epu8(_mm512_max_epu8(v0, lo), hi), v0),
                        accLow, one);
                    if constexpr (decltype(both)::value) {
                        const __m512i v1 = _mm512_loadu_si512(p + 16);
                        accHigh = _mm512_mask_sub_epi32(
                            accHigh,
                            _mm512_cmpeq_epi32_mask(_mm512_min_epu8(_mm512_max_epu8(v1, lo), hi), v1),
                            accHigh, one);
                    }
                };
                std::int32_t k = 0;
                for (; k < unchecked; ++k) step(k);
                // Every lane is rejected when acc > allowance - k in all of them.
                while (k < n) {
                    const __m512i limit = _mm512_set1_epi32(plan.allowance - k);
                    if ((_mm512_cmpgt_epi32_mask(accLow, limit) & _mm512_cmpgt_epi32_mask(accHigh, limit)) ==
                        0xFFFF)
                        break;
                    const std::int32_t end = std::min(k + 4, n);
                    for (; k < end; ++k) step(k);
                }
            };
            if (half)
                block(std::false_type{});
            else
                block(std::true_type{});
            const __m512i limit = _mm512_set1_epi32(plan.allowance - n);
            const auto rejected = static_cast<std::uint32_t>(_mm512_cmpgt_epi32_mask(accLow, limit)) |
                                  static_cast<std::uint32_t>(_mm512_cmpgt_epi32_mask(accHigh, limit)) << 16;
            const std::uint32_t matched = ~rejected;
            if (matched != 0)
                return centre(plan, x0 + __builtin_ctz(matched), y);
        }
    }
    return std::nullopt;
}

// The colour-plane kernel, for templates of few colours: the area is first turned into one
// byte plane per template colour (1 where the area's pixel differs from that colour's range,
// 0 where it is within), so comparing a template pixel for 32 neighbouring candidates is one
// load and one saturating byte add. Counts saturate at 255, so the allowance must stay below
// 255. Each plane row is padded with 32 differing bytes, and lanes past the row's last
// candidate start as rejected.
constexpr std::int32_t kPlaneLanes = 32;
constexpr std::int32_t kPlaneMaxAllowance = 254;

bool planesApply(const Plan& plan) {
    return plan.allowance <= kPlaneMaxAllowance && processorHasAvx2();
}

// Whether the planes are expected to be faster. Making a plane costs about as much per area
// pixel as a pairwise step per candidate, and the pairwise kernel gives most blocks up after
// allowance + 1 steps, so the planes pay only when the first probes use very few colours and
// the area is large: measured on the game's templates, a 429 x 346 quarter searched with a
// two- or three-colour anchor gains about a third, while areas of 51 x 51 to 72 x 88 pixels
// are searched faster pairwise even with six colours.
bool planesPay(const Plan& plan) {
    constexpr std::int64_t kMinCandidates = 8192;
    constexpr std::size_t kMaxColours = 4;
    if (static_cast<std::int64_t>(plan.candidatesX) * plan.candidatesY < kMinCandidates)
        return false;
    // The colours of the probes a block is usually given up within.
    const auto likely = static_cast<std::size_t>(std::min(plan.allowance + 9, plan.count));
    std::vector<bool> seen(plan.colours.size(), false);
    std::size_t colours = 0;
    for (std::size_t k = 0; k < likely && colours <= kMaxColours; ++k) {
        const auto c = static_cast<std::size_t>(plan.colourOf[k]);
        colours += seen[c] ? 0 : 1;
        seen[c] = true;
    }
    return colours <= kMaxColours;
}

__attribute__((target("avx2"))) std::optional<Point> searchPlanes(const Plan& plan) {
    const std::int32_t width = plan.candidatesX + plan.templWidth - 1;
    const std::int32_t height = plan.candidatesY + plan.templHeight - 1;
    const std::int32_t stride = width + kPlaneLanes;
    const std::size_t planeSize = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const std::size_t colours = plan.colours.size();
    // Every byte is written below (the planes, then their padding): no need to clear them first.
    const auto planes = std::make_unique_for_overwrite<std::uint8_t[]>(colours * planeSize);

    const __m256i one = _mm256_set1_epi8(1);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // A colour's plane is made when the first probe of that colour is reached: with the rarest
    // pixels first, most blocks are given up before the later colours are needed.
    // Plane rows are made as the candidate rows reach them, so a match near the top of the
    // area costs only the rows above it.
    auto makeRows = [&](std::size_t c, std::int32_t fromRow, std::int32_t toRow)
        __attribute__((target("avx2"))) {
        const __m256i lo =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(plan.colours[c].lo)));
        const __m256i hi =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(plan.colours[c].hi)));
        const Pixel loPixel = plan.colours[c].lo[0];
        const Pixel hiPixel = plan.colours[c].hi[0];
        for (std::int32_t y = fromRow; y < toRow; ++y) {
            const Pixel* row = plan.image + static_cast<std::ptrdiff_t>(y) * plan.imageWidth;
            std::uint8_t* out =
                planes.get() + c * planeSize + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
            auto within = [&](std::int32_t at) __attribute__((always_inline, target("avx2"))) {
                const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at));
                return _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v, lo), hi), v);
            };
            auto block = [&](std::int32_t at) __attribute__((always_inline, target("avx2"))) {
                const __m256i in01 = _mm256_packs_epi32(within(at), within(at + 8));
                const __m256i in23 = _mm256_packs_epi32(within(at + 16), within(at + 24));
                const __m256i in = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(in01, in23), order);
                // -1 (within) + 1 = 0, 0 + 1 = 1 (differs)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), _mm256_add_epi8(in, one));
            };
            std::int32_t x = 0;
            for (; x + kPlaneLanes <= width; x += kPlaneLanes) block(x);
            if (x < width && width >= kPlaneLanes) {
                block(width - kPlaneLanes);  // the last 32 pixels again: the same bytes where they overlap
                x = width;
            }
            for (; x < width; ++x) {
                const __m128i v = _mm_cvtsi32_si128(static_cast<int>(row[x]));
                const __m128i l = _mm_cvtsi32_si128(static_cast<int>(loPixel));
                const __m128i h = _mm_cvtsi32_si128(static_cast<int>(hiPixel));
                const bool in =
                    (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, l), h), v)) & 0xF) == 0xF;
                out[x] = in ? 0 : 1;
            }
            std::fill(out + width, out + stride, std::uint8_t{1});
        }
    };
    std::vector<std::size_t> made;  // the colours whose planes are made, up to rowsReady
    std::vector<bool> isMade(colours, false);
    std::int32_t rowsReady = 0;
    std::size_t ready = 0;  // the probes before this one have their planes
    auto makePlanesUpTo = [&](std::size_t end) {
        for (; ready < end; ++ready) {
            const auto c = static_cast<std::size_t>(plan.colourOf[ready]);
            if (!isMade[c]) {
                makeRows(c, 0, rowsReady);
                isMade[c] = true;
                made.push_back(c);
            }
        }
    };
    auto makeRowsUpTo = [&](std::int32_t rows) {
        const std::int32_t to = std::min(height, rows + 16);
        for (std::size_t c : made) makeRows(c, rowsReady, to);
        rowsReady = to;
    };

    const auto n = static_cast<std::size_t>(plan.count);
    std::vector<std::size_t> offsets(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t j = plan.offsets[k] / plan.imageWidth;
        const std::int32_t i = plan.offsets[k] % plan.imageWidth;
        offsets[k] = static_cast<std::size_t>(plan.colourOf[k]) * planeSize +
                     static_cast<std::size_t>(j) * static_cast<std::size_t>(stride) +
                     static_cast<std::size_t>(i);
    }
    const std::int32_t unchecked = std::min(plan.allowance + 1, plan.count);
    makeRowsUpTo(plan.templHeight);
    makePlanesUpTo(static_cast<std::size_t>(unchecked));
    const __m256i rejectedAt = _mm256_set1_epi8(static_cast<char>(plan.allowance + 1));
    const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                           19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    auto allRejected = [&](__m256i acc) __attribute__((always_inline, target("avx2"))) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(acc, rejectedAt), acc)) == -1;
    };
    for (std::int32_t y = 0; y < plan.candidatesY; ++y) {
        if (y + plan.templHeight > rowsReady)
            makeRowsUpTo(y + plan.templHeight);
        const std::uint8_t* row =
            planes.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (std::int32_t x = 0; x < plan.candidatesX; x += kPlaneLanes) {
            // Lanes at or past the row's last candidate start rejected.
            const __m256i past = _mm256_cmpgt_epi8(
                lanes, _mm256_set1_epi8(static_cast<char>(std::min(plan.candidatesX - x, kPlaneLanes) - 1)));
            __m256i acc = past;  // 255 there
            const std::uint8_t* base = row + x;
            auto step = [&](std::size_t k) __attribute__((always_inline, target("avx2"))) {
                acc = _mm256_adds_epu8(
                    acc, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + offsets[k])));
            };
            std::size_t k = 0;
            for (; k < static_cast<std::size_t>(unchecked); ++k) step(k);
            while (k < n) {
                if (allRejected(acc))
                    break;
                const std::size_t end = std::min(k + 4, n);
                if (end > ready)
                    makePlanesUpTo(end);
                for (; k < end; ++k) step(k);
            }
            const auto rejected = static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(acc, rejectedAt), acc)));
            const unsigned matched = ~rejected;
            if (matched != 0)
                return centre(plan, x + __builtin_ctz(matched), y);
        }
    }
    return std::nullopt;
}

std::optional<Point> search(MatchKernel kernel, const Plan& plan);

}  // namespace

bool processorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool processorHasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

std::optional<Point> findImageLooseWith(MatchKernel kernel, const Image& image, const Image& templ,
                                        std::int32_t percent, std::int32_t tolerance) {
    return findImageLooseWith(kernel, viewOf(image), templ, percent, tolerance);
}

std::optional<Point> findImageLooseWith(MatchKernel kernel, const PixelView& image, const Image& templ,
                                        std::int32_t percent, std::int32_t tolerance) {
    if (image.origin == nullptr || image.width <= 0 || image.height <= 0 || templ.empty() ||
        templ.width() > image.width || templ.height() > image.height)
        return std::nullopt;
    if (tolerance < 0) {
        // No pixel is within a negative tolerance: every template pixel differs everywhere.
        const std::int32_t n = templ.width() * templ.height();
        if (allowanceOf(percent, n) < n)
            return std::nullopt;
        return Point{templ.width() / 2, templ.height() / 2};
    }
    return search(kernel, makePlan(image, templ, percent, tolerance));
}

std::optional<Point> findImageLoose(const Image& image, const Image& templ, std::int32_t percent,
                                    std::int32_t tolerance) {
    return findImageLooseWith(MatchKernel::Automatic, image, templ, percent, tolerance);
}

struct MatchPlans::Prepared {
    Image templ;  // the template's own pixels, to recognise it
    Plan plan;
    int uses = 0;
};

MatchPlans::MatchPlans() = default;
MatchPlans::~MatchPlans() = default;

std::optional<Point> MatchPlans::find(const PixelView& image, const Image& templ, std::int32_t percent,
                                      std::int32_t tolerance) {
    if (image.origin == nullptr || image.width <= 0 || image.height <= 0 || templ.empty() ||
        templ.width() > image.width || templ.height() > image.height || tolerance < 0)
        return findImageLooseWith(MatchKernel::Automatic, image, templ, percent, tolerance);
    const Key key{&templ, tolerance, percent, image.width, image.height, image.stride};
    auto it = plans_.find(key);
    if (it == plans_.end() || it->second->templ != templ) {
        if (it == plans_.end() && plans_.size() >= kMaxPlans)
            plans_.clear();
        auto prepared = std::make_unique<Prepared>();
        prepared->templ = templ;
        prepared->plan = makePlan(image, templ, percent, tolerance);
        it = plans_.insert_or_assign(key, std::move(prepared)).first;
    } else if (++it->second->uses % kReorderInterval == 0) {
        it->second->plan.image = image.origin;
        orderByRarity(it->second->plan, image);
    }
    Plan& plan = it->second->plan;
    plan.image = image.origin;
    return search(MatchKernel::Automatic, plan);
}

namespace {

std::optional<Point> search(MatchKernel kernel, const Plan& plan) {
    switch (kernel) {
        case MatchKernel::Scalar:
            return searchScalar(plan);
        case MatchKernel::Sse2:
            return searchSse2(plan);
        case MatchKernel::ColourPlanes:
            if (planesApply(plan))
                return searchPlanes(plan);
            break;
        case MatchKernel::Automatic:
            if (planesApply(plan) && planesPay(plan))
                return searchPlanes(plan);
            break;
        case MatchKernel::Avx2:
            return processorHasAvx2() ? searchAvx2(plan) : searchSse2(plan);
        case MatchKernel::Avx512:
            break;
    }
    if (processorHasAvx512())
        return searchAvx512(plan);
    return processorHasAvx2() ? searchAvx2(plan) : searchSse2(plan);
}

}  // namespace

}  // namespace corvane::imaging
