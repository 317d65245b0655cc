/*
 * Checks PNG encoding and decoding, and the resource store's override folder. A round trip must
 * give back identical pixels. Input that is not a PNG, or is truncated, decodes to nothing, and an
 * empty image encodes to no bytes. ResourceStore finds numbered resources as "<id>.png" and named
 * ones by relative path inside the override folder. It keeps a decoded image at a stable address
 * across calls, switches to the new folder's files when the folder changes, and finds nothing once
 * the folder is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imaging/png.h"
#include "imaging/resources.h"

using namespace corvane;
using platform::Image;

namespace {

// Red steps by column (0 to 160), green steps by row (0, 90, 180) and blue is fixed at 7, so a
// round trip that swapped or lost a channel would not compare equal.
Image sample() {
    Image img(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.setColour(x, y,
                          platform::makeColour(static_cast<std::uint8_t>(x * 40),
                                               static_cast<std::uint8_t>(y * 90), 7));
    return img;
}

// The name includes the process id and the object's address, so the two directories alive together
// in one test do not collide; the destructor deletes everything written into the directory.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path =
            std::filesystem::temp_directory_path() / ("corvane-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(Png, RoundTripKeepsEveryChannel) {
    Image img = sample();
    auto bytes = imaging::encodePng(img);
    ASSERT_FALSE(bytes.empty());
    auto back = imaging::decodePng(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);
}

TEST(Png, RejectsWhatIsNotAPng) {
    std::vector<unsigned char> junk(100, 0x42);
    EXPECT_FALSE(imaging::decodePng(junk));
    auto bytes = imaging::encodePng(sample());
    bytes.resize(bytes.size() / 2);  // truncated
    EXPECT_FALSE(imaging::decodePng(bytes));
    EXPECT_TRUE(imaging::encodePng(Image()).empty());
}

TEST(ResourceStore, OverrideFolderSuppliesNumberedAndNamedResources) {
    TempDir dir;
    imaging::ResourceStore store;
    EXPECT_EQ(store.bitmap(999999), nullptr);  // no such id
    ASSERT_TRUE(imaging::writePngFile(dir.path / "999999.png", sample()));
    std::filesystem::create_directories(dir.path / "sprites");
    ASSERT_TRUE(imaging::writePngFile(dir.path / "sprites" / "x.png", sample()));
    store.setOverrideFolder(dir.path);
    const Image* a = store.bitmap(999999);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, sample());
    EXPECT_EQ(store.bitmap(999999), a);  // decoded once
    ASSERT_NE(store.named("sprites/x.png"), nullptr);
    // A broken file gives no image rather than a crash.
    std::ofstream(dir.path / "999998.png") << "not a png";
    EXPECT_EQ(store.bitmap(999998), nullptr);
    // Another folder: its pictures, not the ones looked up before.
    TempDir other;
    Image wide(3, 1, 0x00123456);
    ASSERT_TRUE(imaging::writePngFile(other.path / "999999.png", wide));
    // After the switch, the same id must give the new folder's 3 x 1 picture, not the image
    // decoded earlier from the first folder.
    store.setOverrideFolder(other.path);
    ASSERT_NE(store.bitmap(999999), nullptr);
    EXPECT_EQ(*store.bitmap(999999), wide);
    // Clearing the folder with an empty path leaves the id unresolved again.
    store.setOverrideFolder({});
    EXPECT_EQ(store.bitmap(999999), nullptr);
}
