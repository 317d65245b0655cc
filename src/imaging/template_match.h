#pragma once
// The kernels behind findImageLoose, exposed so tests can hold every one of them to the
// straightforward implementation. Callers use findImageLoose (imaging/search.h), which picks
// the widest kernel the processor runs.

#include <cstdint>
#include <optional>

#include "platform/image.h"

namespace corvane::imaging {

enum class MatchKernel {
    Automatic,  // AVX2 when the processor has it, SSE2 otherwise
    Scalar,     // one candidate at a time
    Sse2,       // eight neighbouring candidates per template pixel
    Avx2,       // sixteen neighbouring candidates per template pixel (SSE2 without AVX2)
};

bool processorHasAvx2();

// findImageLoose with a chosen kernel; every kernel gives the same result.
std::optional<platform::Point> findImageLooseWith(MatchKernel kernel, const platform::Image& image,
                                                  const platform::Image& templ, std::int32_t percent,
                                                  std::int32_t tolerance);

}  // namespace corvane::imaging
