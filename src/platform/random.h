#pragma once
// Random: the program's one pseudo-random generator, seeded like the C runtime's rand().
// The same seed gives the same sequence on every platform, so a seeded run reproduces
// every click point.

#include <cstdint>

namespace corvane::platform {

class Random {
  public:
    static constexpr int kMax = 0x7FFF;

    void seed(std::uint32_t s) { state_ = s; }
    // Next draw in 0..kMax (the linear congruential generator of the Windows C runtime).
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

  private:
    std::uint32_t state_ = 1;
};

}  // namespace corvane::platform
