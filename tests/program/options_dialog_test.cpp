// The options dialog's logic on controls that hold their state like the real ones: what it
// shows when it opens, the sound and play-time rules, the speed caption, Default, Browse,
// Play and what OK writes.

#include "program/options_dialog.h"

#include <gtest/gtest.h>

#include "testing/program_doubles.h"

namespace corvane::program {
namespace {

// The dialog's controls: their values, enabled states and the speed group's caption.
class FakeControls final : public OptionsControls {
  public:
    // What the controls show: write replaces it and read returns it as it stands.
    OptionsValues shown;
    std::string caption;
    // Both enabled states start true, so a test sees only what the logic turns off.
    bool soundEnabled = true;
    bool playTimeEnabled = true;

    OptionsValues read() const override { return shown; }
    void write(const OptionsValues& values) override {
        shown = values;
        selectPlayTime(values.playTime);
    }
    void setSpeedCaption(const std::string& text) override { caption = text; }
    void setSoundControlsEnabled(bool enabled) override { soundEnabled = enabled; }
    void setPlayTimeEnabled(bool enabled) override { playTimeEnabled = enabled; }
    // An index outside kPlayTimeItems reads back as −1. write goes through here too, so an
    // out-of-range play time in memory also shows as −1.
    void selectPlayTime(int index) override {
        shown.playTime = index >= 0 && index < static_cast<int>(kPlayTimeItems.size()) ? index : -1;
    }
    void setSoundFile(const std::string& file) override { shown.soundFile = file; }
};

class OptionsLogicTest : public ::testing::Test {
  protected:
    FakeControls controls;
    model::RunState run;
    corvane::testing::MemorySettings settings;
    corvane::testing::RecordingShell shell;
    // Each test reads the logic's effect from these fakes and from run.
    OptionsDialogLogic logic{controls, run, settings, shell};
};

TEST_F(OptionsLogicTest, OpensWithTheValuesInMemory) {
    run.settings = {.PlaySpeed = 4,
                    .AlwaysHint = false,
                    .MinimizeToTray = true,
                    .AlwaysOnTop = false,
                    .AlwaysPlayAgain = true,
                    .PlayTime = 3,
                    .PlaySoundOnStart = true,
                    .SoundFile = "sounds\\ding.wav"};
    logic.open();
    EXPECT_EQ(controls.shown, (OptionsValues{false, false, true, true, true, 3, "sounds\\ding.wav", 4}));
    // The caption puts eight spaces between the words and the speed, and two after it.
    EXPECT_EQ(controls.caption, "Play Speed        4  ");
    EXPECT_TRUE(controls.soundEnabled);
    EXPECT_TRUE(controls.playTimeEnabled);
}

// The expected value is computed from kSpeedMin and kSpeedMax. Speeds inside the range stay, and
// those outside become kDefaultSpeed on the slider and in run.settings alike.
TEST_F(OptionsLogicTest, ASpeedTheSliderCannotShowBecomesTwoInMemoryToo) {
    for (const int speed : {0, 11, -3, 1, 10}) {
        run.settings.PlaySpeed = speed;
        logic.open();
        const int expected = speed >= kSpeedMin && speed <= kSpeedMax ? speed : kDefaultSpeed;
        EXPECT_EQ(controls.shown.speed, expected) << speed;
        EXPECT_EQ(run.settings.PlaySpeed, expected) << speed;
    }
}

TEST_F(OptionsLogicTest, PlayTimeRules) {
    run.settings.PlayTime = kPlayTimeNeverStop;
    run.settings.AlwaysPlayAgain = true;
    logic.open();
    EXPECT_EQ(controls.shown.playTime, kPlayTimeNeverStop);
    EXPECT_TRUE(controls.playTimeEnabled);

    // Unchecking "Always play again" disables the list and keeps "Never Stop".
    controls.shown.alwaysPlayAgain = false;
    logic.onAlwaysPlayAgainClicked();
    EXPECT_FALSE(controls.playTimeEnabled);
    EXPECT_EQ(controls.shown.playTime, kPlayTimeNeverStop);

    // Checking it again enables the list, still on "Never Stop".
    controls.shown.alwaysPlayAgain = true;
    logic.onAlwaysPlayAgainClicked();
    EXPECT_TRUE(controls.playTimeEnabled);
    EXPECT_EQ(controls.shown.playTime, kPlayTimeNeverStop);

    // "8 hour" chosen while unchecked checks "Always play again"; the list stays enabled.
    controls.shown.alwaysPlayAgain = false;
    logic.onAlwaysPlayAgainClicked();
    controls.shown.playTime = 3;
    logic.onPlayTimeChosen();
    EXPECT_TRUE(controls.shown.alwaysPlayAgain);
    EXPECT_EQ(controls.shown.playTime, 3);

    // Unchecking with a limit chosen falls back to "Never Stop".
    controls.shown.alwaysPlayAgain = false;
    logic.onAlwaysPlayAgainClicked();
    EXPECT_EQ(controls.shown.playTime, kPlayTimeNeverStop);
    EXPECT_FALSE(controls.playTimeEnabled);
}

TEST_F(OptionsLogicTest, SoundRuleAndPlay) {
    run.settings.PlaySoundOnStart = true;
    logic.open();
    controls.shown.playSoundOnStart = false;
    // Clearing "play sound on start" disables the sound controls, and setting it again enables
    // them.
    logic.onSoundOnStartClicked();
    EXPECT_FALSE(controls.soundEnabled);
    controls.shown.playSoundOnStart = true;
    logic.onSoundOnStartClicked();
    EXPECT_TRUE(controls.soundEnabled);

    logic.onBrowsed(std::string("/home/u/chime.wav"));
    EXPECT_EQ(controls.shown.soundFile, "/home/u/chime.wav");
    logic.onBrowsed(std::nullopt);  // cancelled: the box keeps its text
    EXPECT_EQ(controls.shown.soundFile, "/home/u/chime.wav");
    logic.onPlay();
    // Play puts the "/opt/corvane/" prefix these test settings give in front of the box text as it
    // stands, so an absolute name is still prefixed, hence the doubled slash.
    EXPECT_EQ(shell.played, (std::vector<std::string>{"/opt/corvane//home/u/chime.wav"}));
    controls.shown.soundFile.clear();
    logic.onPlay();
    EXPECT_EQ(shell.played.size(), 1u);  // nothing to play
}

TEST_F(OptionsLogicTest, SpeedCaptionFollowsTheSliderAndOkWritesEverything) {
    logic.open();
    controls.shown.speed = 7;
    logic.onSpeedScrolled(7);
    EXPECT_EQ(controls.caption, "Play Speed        7  ");
    controls.shown.alwaysHint = false;
    controls.shown.minimizeToTray = true;
    controls.shown.playSoundOnStart = true;
    controls.shown.soundFile = "chime.wav";
    controls.shown.playTime = 1;
    logic.onPlayTimeChosen();
    // OK saves what the controls show, including AlwaysOnTop, which the test never touched, and
    // sets forceSearch.
    logic.onOk();
    ASSERT_EQ(settings.saves.size(), 1u);
    EXPECT_EQ(settings.saves[0], (model::SettingValues{.PlaySpeed = 7,
                                                       .AlwaysHint = false,
                                                       .MinimizeToTray = true,
                                                       .AlwaysOnTop = true,
                                                       .AlwaysPlayAgain = true,
                                                       .PlayTime = 1,
                                                       .PlaySoundOnStart = true,
                                                       .SoundFile = "chime.wav"}));
    EXPECT_TRUE(run.forceSearch);
    EXPECT_EQ(run.settings, model::SettingValues{}) << "memory changes only when the caller reloads";
}

// A save that fails is told, with the file and the reason; one that works is not.
TEST_F(OptionsLogicTest, AFailedSaveIsToldWithTheFileAndTheReason) {
    logic.open();
    // With no failure set, the first OK shows no message. The second, with a failure set, shows
    // one that starts with "Corvane|" and contains the failure text.
    logic.onOk();
    EXPECT_TRUE(shell.messages.empty());
    settings.failure = "/usr/bin/Tavrin.ini: Read-only file system";
    controls.shown.speed = 9;
    logic.onOk();
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find("/usr/bin/Tavrin.ini: Read-only file system"), std::string::npos)
        << shell.messages[0];
    EXPECT_EQ(shell.messages[0].rfind("Corvane|", 0), 0u);
}

TEST_F(OptionsLogicTest, DefaultSetsTheControlsOnlyAndAppliesTheRules) {
    run.settings = {.PlaySpeed = 9,
                    .AlwaysHint = false,
                    .MinimizeToTray = true,
                    .AlwaysOnTop = false,
                    .AlwaysPlayAgain = false,
                    .PlayTime = 2,
                    .PlaySoundOnStart = true,
                    .SoundFile = "x.wav"};
    const model::SettingValues before = run.settings;
    logic.open();
    // Opening with AlwaysPlayAgain off disables the play-time list.
    EXPECT_FALSE(controls.playTimeEnabled);
    // Default rewrites only the controls: speed 2 with its caption, "Never Stop" and "Tavrin.wav".
    // The sound controls end disabled and the play-time list enabled.
    logic.onDefault();
    EXPECT_EQ(controls.shown,
              (OptionsValues{true, true, false, true, false, kPlayTimeNeverStop, "Tavrin.wav", 2}));
    EXPECT_EQ(controls.caption, "Play Speed        2  ");
    EXPECT_FALSE(controls.soundEnabled);
    EXPECT_TRUE(controls.playTimeEnabled);
    // Cancel asks nothing of the logic: nothing was written and memory is as it was.
    EXPECT_TRUE(settings.saves.empty());
    EXPECT_EQ(run.settings, before);
    EXPECT_FALSE(run.forceSearch);
}

TEST(OptionsTemplate, ControlsAndTexts) {
    EXPECT_EQ(speedCaption(10), "Play Speed        10  ");
    EXPECT_EQ(kPlayTimeItems[kPlayTimeNeverStop], std::string("Never Stop"));
    // The OK button is the default push button, and its units convert to 35,211 75x23 pixels.
    const std::optional<TemplateControl> ok = optionsControl(IDOK);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->kind, ControlKind::DefaultPushButton);
    EXPECT_EQ(dluToPixels(ok->dlu), (DialogRect{35, 211, 75, 23}));
    EXPECT_EQ(optionsControl(IDC_SPEED)->dlu, (DialogRect{37, 104, 140, 14}));
    // Looking up IDC_NONE finds no control, and entries carrying it are skipped by the uniqueness
    // check below.
    EXPECT_EQ(optionsControl(IDC_NONE), std::nullopt);
    // Every control id appears once.
    for (const TemplateControl& c : kOptionsControls) {
        if (c.id == IDC_NONE)
            continue;
        int count = 0;
        // Counts matches by id across the whole table, so any id other than IDC_NONE must match
        // exactly one entry.
        for (const TemplateControl& other : kOptionsControls) count += other.id == c.id ? 1 : 0;
        EXPECT_EQ(count, 1) << c.id;
    }
}

}  // namespace
}  // namespace corvane::program
