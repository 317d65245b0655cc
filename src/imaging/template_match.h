#pragma once
// The kernels behind findImageLoose, exposed so tests can hold every one of them to the
// straightforward implementation. Callers use findImageLoose (imaging/search.h), which picks
// the widest kernel the processor runs.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/image.h"

namespace corvane::imaging {

enum class MatchKernel {
    Automatic,  // ColourPlanes or the widest pairwise kernel the processor runs, by estimated cost
    Scalar,     // one candidate at a time
    Sse2,       // eight neighbouring candidates per template pixel
    Avx2,       // sixteen neighbouring candidates per template pixel (SSE2 without AVX2)
    Avx512,     // thirty-two neighbouring candidates per template pixel (AVX2 without AVX-512BW)
    // thirty-two candidates per template pixel on one byte plane per template colour, made
    // first; for templates of few colours (the widest pairwise kernel otherwise, or when the
    // allowance exceeds 254)
    ColourPlanes,
};

bool processorHasAvx2();
bool processorHasAvx512();  // AVX-512F and BW

// A rectangle of an image's pixels searched in place: `width` x `height` pixels from `origin`,
// rows `stride` pixels apart. Every pixel it names must lie inside one image.
struct PixelView {
    const platform::Pixel* origin = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
};

// The whole of `image` as a view.
inline PixelView viewOf(const platform::Image& image) {
    return {image.pixels().data(), image.width(), image.height(), image.width()};
}

// findImageLoose with a chosen kernel; every kernel gives the same result.
std::optional<platform::Point> findImageLooseWith(MatchKernel kernel, const platform::Image& image,
                                                  const platform::Image& templ, std::int32_t percent,
                                                  std::int32_t tolerance);
// The same over a view, with the same results as over a copy of its pixels.
std::optional<platform::Point> findImageLooseWith(MatchKernel kernel, const PixelView& image,
                                                  const platform::Image& templ, std::int32_t percent,
                                                  std::int32_t tolerance);

// Prepared templates kept between searches, one per template, tolerance, share and area shape
// (the readers search the same template in the same area pass after pass). A template's pixel
// ranges and the order in which they are compared are worked out on its first search instead
// of on every one, and the order is derived afresh from the area searched every
// kReorderInterval-th search, so it follows what the area shows. The order sets only the speed:
// find gives exactly findImageLooseWith's results. A template is recognised by its pixels, so
// a picture freed and another decoded at the same address is never mistaken for it.
class MatchPlans {
  public:
    static constexpr int kReorderInterval = 32;
    static constexpr std::size_t kMaxPlans = 256;  // beyond this the oldest plans are all dropped

    MatchPlans();
    ~MatchPlans();
    MatchPlans(const MatchPlans&) = delete;
    MatchPlans& operator=(const MatchPlans&) = delete;

    std::optional<platform::Point> find(const PixelView& image, const platform::Image& templ,
                                        std::int32_t percent, std::int32_t tolerance);
    std::size_t size() const { return plans_.size(); }

  private:
    struct Prepared;
    using Key = std::tuple<const platform::Image*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t>;
    std::map<Key, std::unique_ptr<Prepared>> plans_;
};

}  // namespace corvane::imaging
