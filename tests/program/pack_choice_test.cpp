// The pack the desktop program starts with: --resources for one session, else the one kept in
// the settings; a damaged one leaves the built-in pack in use and is told of.

#include "program/pack_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "reading/glyph_font_text.h"
#include "reading/glyph_table.h"
#include "reading/resource_pack.h"
#include "testing/controller_doubles.h"

namespace corvane::program {
namespace {

namespace fs = std::filesystem;

// Settings that keep only a pack.
class KeptPack final : public SettingsAccess {
  public:
    explicit KeptPack(std::string folder) : folder_(std::move(folder)) {}
    model::SettingValues load() override { return {}; }
    bool save(const model::SettingValues&) override { return true; }
    std::string soundPath(const std::string& soundFile) const override { return soundFile; }
    std::string packFolder() override { return folder_; }

  private:
    std::string folder_;
};

// Two packs in a fresh folder: "good" with the built-in lane-total font as text, "damaged"
// whose font breaks on its third line.
struct Packs {
    Packs() {
        std::random_device seed;
        do root = fs::temp_directory_path() / ("corvane-packs-" + std::to_string(seed()));
        while (!fs::create_directory(root));
        for (const char* name : {"good", "damaged"}) fs::create_directories(root / name / "fonts");
        std::ofstream(reading::packFontFile(good(), 2011))
            << reading::fontSectionText(*reading::findFontSection(reading::glyphTable(), 2011));
        std::ofstream(reading::packFontFile(damaged(), 2011)) << "font 2011\nthreshold 75\nglyph 12\n";
    }
    ~Packs() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path good() const { return root / "good"; }
    fs::path damaged() const { return root / "damaged"; }
    fs::path root;
};

TEST(PackChoice, CommandLineWinsOverTheSettingsAndTheSettingsOverTheBuiltInPack) {
    const Packs packs;
    struct Case {
        fs::path commandLine;
        std::string kept;
        fs::path expected;  // empty: the built-in pack
        const char* from;
    };
    const Case cases[] = {
        {{}, "", {}, ""},
        {{}, packs.good().string(), packs.good(), "the settings"},
        {packs.good(), packs.damaged().string(), packs.good(), "--resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        imaging::ResourceStore store;
        KeptPack settings(c.kept);
        const PackChoice choice = loadStartPack(store, c.commandLine, settings);
        EXPECT_TRUE(choice.faults.empty());
        EXPECT_EQ(choice.folder, c.expected);
        EXPECT_EQ(choice.from, c.from);
        EXPECT_EQ(store.overrideFolder(), c.expected);
        EXPECT_EQ(store.glyphTable().empty(), c.expected.empty());
    }
}

TEST(PackChoice, ADamagedPackLeavesTheBuiltInPackAndTellsWhereOnTheStatusLine) {
    const Packs packs;
    imaging::ResourceStore store;
    KeptPack settings(packs.damaged().string());
    const PackChoice choice = loadStartPack(store, {}, settings);
    EXPECT_FALSE(choice.loaded());
    ASSERT_FALSE(choice.faults.empty());
    EXPECT_EQ(choice.faults.front().rfind(reading::packFontFile(packs.damaged(), 2011).string() + ":3", 0),
              0u)
        << choice.faults.front();
    EXPECT_TRUE(store.overrideFolder().empty());
    EXPECT_TRUE(store.glyphTable().empty());

    testing::ControllerInDoubles r;
    r.ctl.start();
    tellPackChoice(r.ctl, choice);
    r.loop.advance(500);
    EXPECT_EQ(r.view.lines[controller::kMainStatusLine], "Pack not loaded:");
}

}  // namespace
}  // namespace corvane::program
