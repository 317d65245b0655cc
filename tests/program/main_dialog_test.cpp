// The main dialog's portable part: dialog units, the high-resolution rule, the buttons'
// places, pictures and states, the status lines, and what start-up and the commands do.

#include "program/main_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "program/about_dialog.h"
#include "program/options_dialog.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/program_doubles.h"

namespace corvane::program {
namespace {

using platform::Rect;
using platform::Size;

// mulDiv rounds halves away from zero, and x values scale by 6/4 through it. The hint panel's left
// 5 gives 7.5 → 8 and its width 141 gives 211.5 → 212. Its y values 7 and 109 come out as 11 and
// 177, as a 13/8 factor gives.
TEST(DialogUnits, ConvertLikeDialogCreationForMsSansSerif8) {
    EXPECT_EQ(mulDiv(5, 6, 4), 8);    // 7.5 rounds up
    EXPECT_EQ(mulDiv(-5, 6, 4), -8);  // halves away from zero
    EXPECT_EQ(mulDiv(10, 96, 72), 13);
    // Position and size are converted separately: the hint panel's 5,7 141x109.
    EXPECT_EQ(dluToPixels(kHintPanelDlu), (DialogRect{8, 11, 212, 177}));
    // The templates' sizes in pixels.
    EXPECT_EQ(dluToPixelsX(kMainTemplateDlu.width), kSkinSize.width);
    EXPECT_EQ(dluToPixelsY(kMainTemplateDlu.height), kSkinSize.height);
    EXPECT_EQ(dluToPixelsX(kOptionsTemplateDlu.width), 321);
    EXPECT_EQ(dluToPixelsY(kOptionsTemplateDlu.height), 245);
    EXPECT_EQ(dluToPixelsX(kAboutTemplateDlu.width), 356);
    EXPECT_EQ(dluToPixelsY(kAboutTemplateDlu.height), 228);
}

// The width stays 233 while the height steps with the sum of both dots-per-inch values: up to 193
// there is no change, 194–241 gives 387, 242–289 gives 396 and 290 upward gives 455. The
// two-argument form at 290 turns a 100×100 skin into 103×139.
TEST(HighResolutionRule, WindowSizeBySumOfDotsPerInch) {
    struct Case {
        int dpiSum;
        std::optional<Size> window;
    };
    const Case cases[] = {
        {96 + 96, std::nullopt}, {193, std::nullopt},   {194, Size{233, 387}},
        {241, Size{233, 387}},   {242, Size{233, 396}}, {288, Size{233, 396}},
        {289, Size{233, 396}},   {290, Size{233, 455}}, {2 * 192, Size{233, 455}},
    };
    for (const Case& c : cases) EXPECT_EQ(highResolutionWindowSize(c.dpiSum), c.window) << c.dpiSum;
    // The factors apply to the skin's size, truncated.
    EXPECT_EQ(highResolutionWindowSize(290, {100, 100}), (Size{103, 139}));
}

// The collapsed window keeps each of the four buttons in its column but 232 pixels higher.
// IDC_DISPLAY has no button place at all.
TEST(MainButtons, PlacesInTheExpandedAndTheCollapsedWindow) {
    const std::pair<int, Rect> expanded[] = {{IDC_SHOWHINT, {7, 237, 109, 267}},
                                             {IDC_PLAYHINT, {7, 266, 109, 296}},
                                             {IDC_AUTOPLAY, {114, 236, 216, 266}},
                                             {IDC_COLLAPSE, {114, 266, 216, 296}}};
    for (const auto& [id, rect] : expanded) {
        EXPECT_EQ(buttonRect(id, true), rect) << id;
        const Rect up{rect.left, rect.top - 232, rect.right, rect.bottom - 232};
        EXPECT_EQ(buttonRect(id, false), up) << id;
    }
    EXPECT_EQ(buttonRect(IDC_DISPLAY, true), std::nullopt);
    // With 1 as first argument the skin is read from its top row; with 0 it is read from 232 rows
    // down.
    EXPECT_EQ(skinSourceTop(1, kCollapseDelta), 0);
    EXPECT_EQ(skinSourceTop(0, kCollapseDelta), 232);
}

// Each button starts with a set of four picture ids. autoPlayBitmaps(true) and
// collapseBitmaps(false) give other sets, and IDC_TEST has none.
TEST(MainButtons, PicturesAndEnabledStates) {
    EXPECT_EQ(initialBitmaps(IDC_AUTOPLAY), (ButtonBitmaps{150, 151, 152, 164}));
    EXPECT_EQ(initialBitmaps(IDC_PLAYHINT), (ButtonBitmaps{144, 145, 146, 162}));
    EXPECT_EQ(initialBitmaps(IDC_SHOWHINT), (ButtonBitmaps{147, 148, 149, 163}));
    EXPECT_EQ(initialBitmaps(IDC_COLLAPSE), (ButtonBitmaps{138, 139, 140, 160}));
    EXPECT_EQ(initialBitmaps(IDC_TEST), std::nullopt);
    EXPECT_EQ(autoPlayBitmaps(true), (ButtonBitmaps{153, 154, 155, 159}));
    EXPECT_EQ(collapseBitmaps(false), (ButtonBitmaps{141, 142, 143, 161}));

    struct Case {
        bool autoPlayOn, expanded;
        HintButtonStates states;
    };
    // With auto-play on, both hint buttons are disabled whatever the size. With it off, the
    // expanded window enables both and the collapsed one only the second.
    const Case cases[] = {{false, true, {true, true}},
                          {false, false, {false, true}},
                          {true, true, {false, false}},
                          {true, false, {false, false}}};
    for (const Case& c : cases)
        EXPECT_EQ(hintButtonStates(c.autoPlayOn, c.expanded), c.states) << c.autoPlayOn << c.expanded;
}

// A 96-high client moves every line up by 232 and leaves its columns alone. Since the lines hang
// from the bottom, the expanded client is 328 high.
TEST(StatusLines, RectanglesHangFromTheClientBottom) {
    const Rect expanded[] = {{9, 307, 152, 324},   {168, 309, 227, 324}, {9, 190, 111, 203},
                             {112, 190, 222, 203}, {9, 205, 222, 220},   {112, 203, 222, 218}};
    for (int line = 0; line < kStatusLineCount; ++line) {
        EXPECT_EQ(statusLineRect(line, kSkinSize), expanded[line]) << line;
        const Rect& e = expanded[line];
        EXPECT_EQ(statusLineRect(line, {227, 96}), (Rect{e.left, e.top - 232, e.right, e.bottom - 232}))
            << line;
    }
    // Only the main line is white; every other line is black.
    EXPECT_EQ(statusLineColour(kStatusMain), 0xFFFFFFu);
    for (int line = 1; line < kStatusLineCount; ++line) EXPECT_EQ(statusLineColour(line), 0u) << line;
    EXPECT_EQ(kStatusFontPixels, 13);
}

// The website area spans 141 to 230 units across, and 230 × 6/4 = 345, so pixel column 345 is
// inside and 346 is not.
TEST(AboutBox, LinksByTheirAreas) {
    EXPECT_EQ(aboutLinkAt({212, 107}), AboutLink::Website);  // inside 141,61 89x11 units
    EXPECT_EQ(aboutLinkAt({11, 100}), AboutLink::Contact);   // inside 7,61 110x11 units
    EXPECT_EQ(aboutLinkAt({5, 5}), std::nullopt);
    EXPECT_EQ(aboutLinkAt({345, 107}), AboutLink::Website);
    EXPECT_EQ(aboutLinkAt({346, 107}), std::nullopt);  // just past the website area's right edge
}

// A window that records what the logic asks of it.
class RecordingHost final : public MainDialogHost {
  public:
    // Every action the logic asks of the window, in order, as a short word; bug reports also carry
    // their topic and window id.
    std::vector<std::string> calls;
    std::vector<std::pair<int, std::string>> status;
    bool optionsAnswer = false;
    // Runs while the options dialog is open, so a test can change the stored settings as OK would
    // before the logic reloads them.
    std::function<void()> duringOptions;
    // Runs while the bug report is open, so a test can see what the status lines hold at that
    // moment.
    std::function<void()> duringReport;

    bool setStatusText(int line, const std::string& text, bool) override {
        status.emplace_back(line, text);
        return true;
    }
    void applyTopmost(bool on) override { calls.push_back(on ? "topmost" : "not topmost"); }
    bool runProgramOptions() override {
        calls.push_back("options");
        if (duringOptions)
            duringOptions();
        return optionsAnswer;
    }
    void runAbout() override { calls.push_back("about"); }
    void runBugReport(const std::string& topic, platform::WindowId window) override {
        calls.push_back("bug report " + topic + " " + std::to_string(window));
        if (duringReport)
            duringReport();
    }
    void callSupport(SupportEntry entry) override {
        calls.push_back(entry == SupportEntry::HelpFile ? "help"
                        : entry == SupportEntry::Forum  ? "forum"
                                                        : "feature");
    }
    void restoreFromTray() override { calls.push_back("restore"); }
    void closeWindow() override { calls.push_back("close"); }
};

using corvane::testing::MemorySettings;
using corvane::testing::RecordingShell;

class MainDialogLogicTest : public ::testing::Test {
  protected:
    RecordingHost host;
    model::RunState run;
    MemorySettings settings;
    RecordingShell shell;
    GameLayout layout;
    platform::Random random;
    sim::VirtualEventLoop clock;
    // The layout is read through a lambda, so a test can change layout after the logic is built
    // and the logic sees the new value.
    MainDialogLogic logic{{host, run, settings, shell, [this] { return layout; }, &random, &clock}};
};

// Start-up seeds the generator with the local time in seconds: runs started in different
// seconds click different points.
TEST_F(MainDialogLogicTest, StartUpSeedsTheGeneratorWithTheTime) {
    // The clock advances by 0, then 1000, then 2000 more, so each start-up sees a later local
    // time. The expected draw comes from a fresh generator seeded with that time.
    std::vector<int> firstDraws;
    for (const std::uint64_t later : {0u, 1000u, 2000u}) {
        clock.advance(later);
        logic.initDialog();
        platform::Random expected;
        expected.seed(static_cast<std::uint32_t>(clock.localSeconds()));
        const int draw = random.next();
        EXPECT_EQ(draw, expected.next());
        firstDraws.push_back(draw);
    }
    EXPECT_NE(firstDraws[0], firstDraws[1]);
    EXPECT_NE(firstDraws[1], firstDraws[2]);
}

TEST_F(MainDialogLogicTest, StartUpLoadsTheSettingsAppliesThemAndWritesTheCounts) {
    settings.stored.AlwaysOnTop = false;
    settings.stored.PlaySoundOnStart = true;
    settings.stored.SoundFile = "ding.wav";
    logic.initDialog();
    EXPECT_EQ(run.settings, settings.stored);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"not topmost"}));
    EXPECT_EQ(shell.played, (std::vector<std::string>{"/opt/corvane/ding.wav"}));
    EXPECT_EQ(host.status, (std::vector<std::pair<int, std::string>>{{2, "Games: 0"}, {4, "Wins: 0"}}));

    // The second start-up adds no play, so the count stays at one.
    settings.stored.SoundFile.clear();  // nothing to play
    logic.initDialog();
    EXPECT_EQ(shell.played.size(), 1u);
}

// A confirmed dialog reloads the settings, a second load after the one at start-up, and applies
// the topmost state just reloaded. A cancelled one neither loads nor calls the window again.
TEST_F(MainDialogLogicTest, OptionsConfirmedReloadAndApplyTopmostCancelledChangeNothing) {
    logic.initDialog();
    host.calls.clear();
    host.duringOptions = [this] { settings.stored.AlwaysOnTop = false; };  // what OK wrote
    host.optionsAnswer = true;
    EXPECT_TRUE(logic.onCommand(ID_TRAY_OPTIONS));
    EXPECT_EQ(settings.loads, 2);
    EXPECT_FALSE(run.settings.AlwaysOnTop);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"options", "not topmost"}));

    host.calls.clear();
    host.optionsAnswer = false;
    EXPECT_TRUE(logic.onCommand(ID_PROGRAM_OPTIONS));
    EXPECT_EQ(settings.loads, 2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"options"}));
}

TEST_F(MainDialogLogicTest, BugReportShowsTheLayoutWhileOpenThenASpace) {
    for (const int kind : {5, 0}) {
        layout = {kind, {312, 208}, 77};
        host.status.clear();
        std::vector<std::pair<int, std::string>> during;
        host.duringReport = [&] { during = host.status; };
        EXPECT_TRUE(logic.onCommand(ID_BUG_REPORT));
        if (kind != 0)
            EXPECT_EQ(during, (std::vector<std::pair<int, std::string>>{{3, "Screen: 5:312,208"}}));
        else
            EXPECT_TRUE(during.empty());
        EXPECT_EQ(host.status.back(), (std::pair<int, std::string>{3, " "}));
        EXPECT_EQ(host.calls.back(), "bug report hlpmenu 77");
    }
}

// Each listed id leads to one host action. ID_POGO instead opens the game page through the shell,
// and an unknown id such as 32773 returns false and calls nothing.
TEST_F(MainDialogLogicTest, EveryMenuCommandReachesItsAction) {
    const std::pair<int, const char*> commands[] = {
        {ID_REQUEST_FEATURE, "feature"}, {ID_ABOUT, "about"},          {ID_WEBSITE, "forum"},
        {ID_INSTRUCTIONS, "help"},       {ID_TRAY_RESTORE, "restore"}, {ID_APP_EXIT, "close"}};
    for (const auto& [id, call] : commands) {
        EXPECT_TRUE(logic.onCommand(id)) << id;
        EXPECT_EQ(host.calls.back(), call) << id;
    }
    EXPECT_TRUE(logic.onCommand(ID_POGO));
    EXPECT_EQ(shell.opened, (std::vector<std::string>{kGamePageUrl}));
    const std::size_t before = host.calls.size();
    EXPECT_FALSE(logic.onCommand(32773));
    EXPECT_EQ(host.calls.size(), before);
    // Every command of the two menus is one the logic knows.
    for (const auto& menu : {std::vector<MenuItem>(kMainMenu.begin(), kMainMenu.end()),
                             std::vector<MenuItem>(kTrayMenu.begin(), kTrayMenu.end())})
        for (const MenuItem& item : menu) {
            // Items with null text are skipped; every other item's command must be accepted.
            if (item.text != nullptr) {
                EXPECT_TRUE(logic.onCommand(item.command)) << item.text;
            }
        }
}

}  // namespace
}  // namespace corvane::program
