// Every kernel of the loose template match against the straightforward implementation.

#include <gtest/gtest.h>

#include <random>

#include "imaging/template_match.h"
#include "testing/oracle.h"

using namespace corvane;
using imaging::MatchKernel;
using platform::Image;

namespace {

// Pictures from a few base colours with noise, so that templates cut from them match with
// some tolerances and allowances and not with others.
Image noisy(std::mt19937& rng, int w, int h, int colours, int noise) {
    std::vector<platform::Pixel> base(static_cast<std::size_t>(colours));
    for (auto& c : base) c = rng() & 0xFFFFFF;
    Image img(w, h);
    for (auto& p : img.pixels()) {
        platform::Pixel c = base[rng() % base.size()];
        for (int shift = 0; shift < 24; shift += 8) {
            int v = static_cast<int>((c >> shift) & 0xFF) + static_cast<int>(rng() % (2 * noise + 1)) - noise;
            v = std::clamp(v, 0, 255);
            c = (c & ~(0xFFu << shift)) | (static_cast<platform::Pixel>(v) << shift);
        }
        p = c | (rng() % 2 ? 0xAB000000u : 0u);  // the unused byte is never compared
    }
    return img;
}

const char* nameOf(MatchKernel k) {
    switch (k) {
        case MatchKernel::Automatic:
            return "Automatic";
        case MatchKernel::Scalar:
            return "Scalar";
        case MatchKernel::Sse2:
            return "Sse2";
        case MatchKernel::Avx2:
            return "Avx2";
        case MatchKernel::Avx512:
            return "Avx512";
        case MatchKernel::ColourPlanes:
            return "ColourPlanes";
    }
    return "?";
}

// Each kernel is its own test; one whose instructions this processor lacks is skipped with a
// notice (it would fall back to a narrower kernel and test that one again).
class MatchKernels : public ::testing::TestWithParam<MatchKernel> {
  protected:
    void SetUp() override {
        if (GetParam() == MatchKernel::Avx2 && !imaging::processorHasAvx2())
            GTEST_SKIP() << "this processor has no AVX2: the AVX2 kernel is not tested here";
        if (GetParam() == MatchKernel::Avx512 && !imaging::processorHasAvx512())
            GTEST_SKIP() << "this processor has no AVX-512F/BW: the AVX-512 kernel is not tested here";
    }
};

// The straightforward search's answers, worked out once for all kernels: each kernel's test
// draws the same pictures from the same seed and asks in the same order.
class Expectations {
  public:
    std::optional<platform::Point> operator()(const Image& img, const Image& templ, int percent,
                                              int tolerance) {
        if (next_ == answers_.size())
            answers_.push_back(corvane::testing::findImageLoose(img, templ, percent, tolerance));
        return answers_[next_++];
    }
    void rewind() { next_ = 0; }

  private:
    std::vector<std::optional<platform::Point>> answers_;
    std::size_t next_ = 0;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryKernel, MatchKernels,
                         ::testing::Values(MatchKernel::Scalar, MatchKernel::Sse2, MatchKernel::Avx2,
                                           MatchKernel::Avx512, MatchKernel::ColourPlanes,
                                           MatchKernel::Automatic),
                         [](const ::testing::TestParamInfo<MatchKernel>& kernel) {
                             return nameOf(kernel.param);
                         });

TEST_P(MatchKernels, SameResultsAsTheStraightforwardSearch) {
    static Expectations oracleAnswer;
    oracleAnswer.rewind();
    std::mt19937 rng(42);
    const MatchKernel k = GetParam();
    int matches = 0, misses = 0;
    for (int round = 0; round < 1500; ++round) {
        const int W = 1 + static_cast<int>(rng() % 48), H = 1 + static_cast<int>(rng() % 32);
        const int colours = 1 + static_cast<int>(rng() % 4);
        const Image img = noisy(rng, W, H, colours, static_cast<int>(rng() % 40));
        Image templ;
        if (rng() % 4 == 0) {
            templ =
                noisy(rng, 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 12), colours, 20);
        } else {
            // Cut from the picture itself, then disturbed.
            const int w = 1 + static_cast<int>(rng() % std::min(W, 20)),
                      h = 1 + static_cast<int>(rng() % std::min(H, 20));
            const int x0 = static_cast<int>(rng() % static_cast<unsigned>(W - w + 1));
            const int y0 = static_cast<int>(rng() % static_cast<unsigned>(H - h + 1));
            templ = Image(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    templ.setPixel(x, y,
                                   img.pixel(x0 + x, y0 + y) ^ (rng() % 5 == 0 ? rng() & 0x3F3F3F : 0u));
        }
        const int percent = static_cast<int>(rng() % 40) - 2;
        const int tolerance = rng() % 10 == 0 ? 255 : static_cast<int>(rng() % 70);
        const auto expected = oracleAnswer(img, templ, percent, tolerance);
        (expected ? matches : misses)++;
        ASSERT_EQ(imaging::findImageLooseWith(k, img, templ, percent, tolerance), expected)
            << "round " << round << " kernel " << nameOf(k) << " image " << W << "x" << H << " template "
            << templ.width() << "x" << templ.height() << " percent " << percent << " tolerance " << tolerance;
    }
    // Both outcomes are well represented, so the comparison means something.
    EXPECT_GT(matches, 300);
    EXPECT_GT(misses, 300);
}

TEST_P(MatchKernels, LargeAreasAndTheLastBlockOfARow) {
    static Expectations oracleAnswer;
    oracleAnswer.rewind();
    std::mt19937 rng(7);
    const MatchKernel k = GetParam();
    for (int round = 0; round < 60; ++round) {
        const int W = 19 + static_cast<int>(rng() % 200), H = 19 + static_cast<int>(rng() % 60);
        // Plain to busy areas: the kernels order template pixels by how rare they are there.
        const int colours = 1 + static_cast<int>(rng() % 4), noise = static_cast<int>(rng() % 31);
        Image img = noisy(rng, W, H, colours, noise);
        Image templ = noisy(rng, 19, 19, colours, noise);
        // Plant the template near the right end of a row, where the last block overlaps.
        const int x0 = std::max(0, W - 19 - static_cast<int>(rng() % 8)),
                  y0 = static_cast<int>(rng() % static_cast<unsigned>(H - 18));
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x)
                if (rng() % 12 != 0)
                    img.setPixel(x0 + x, y0 + y, templ.pixel(x, y));
        for (int tolerance : {0, 35, 45}) {
            for (int percent : {10, 15, 20}) {
                const auto expected = oracleAnswer(img, templ, percent, tolerance);
                ASSERT_EQ(imaging::findImageLooseWith(k, img, templ, percent, tolerance), expected)
                    << round << " " << tolerance << " " << percent;
            }
        }
    }
}

// Prepared templates over views of a larger picture: every search, also past the re-ordering
// interval and as the picture changes, gives the straightforward result for the cut-out, and
// a template whose pixels change at the same address is never searched with its old plan.
TEST(MatchPlans, SameResultsAsTheStraightforwardSearchOfTheCutOut) {
    std::mt19937 rng(11);
    imaging::MatchPlans plans;
    Image templ = noisy(rng, 19, 19, 3, 20);
    int matches = 0;
    for (int round = 0; round < 3 * imaging::MatchPlans::kReorderInterval; ++round) {
        Image picture = noisy(rng, 120, 90, 3, static_cast<int>(rng() % 30));
        if (round % 3 == 0)
            for (int y = 0; y < 19; ++y)
                for (int x = 0; x < 19; ++x)
                    if (rng() % 10 != 0)
                        picture.setPixel(40 + x + round % 20, 30 + y, templ.pixel(x, y));
        if (round == imaging::MatchPlans::kReorderInterval + 5)
            templ = noisy(rng, 19, 19, 3, 20);       // a new picture in the same Image object
        const int x1 = 20, y1 = 25, w = 72, h = 44;  // the same area every round, as a reader searches
        const imaging::PixelView view{picture.row(y1) + x1, w, h, picture.width()};
        Image cut(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cut.setPixel(x, y, picture.pixel(x1 + x, y1 + y));
        for (int tolerance : {35, 55}) {
            const auto expected = corvane::testing::findImageLoose(cut, templ, 15, tolerance);
            matches += expected ? 1 : 0;
            ASSERT_EQ(plans.find(view, templ, 15, tolerance), expected) << round << " " << tolerance;
            ASSERT_EQ(imaging::findImageLooseWith(MatchKernel::Automatic, view, templ, 15, tolerance),
                      expected);
        }
    }
    EXPECT_GT(matches, 20);
    EXPECT_LE(plans.size(), 2u);  // one plan per tolerance, replaced when the template changed
}
