// The Program options dialog: what it shows, its rules, Default, OK and Cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/config_settings.h"
#include "app/dialog_units.h"
#include "app/program_options.h"
#include "gui_fixture.h"

namespace corvane::app {
namespace {

// Index of "Never Stop" in the play-time list, the seventh of the seven items checked in
// TemplateSizeAndCaptions; the play-time rules fall back to this index.
constexpr int kNeverStop = 6;

// Each test gets a fresh RunState, an in-memory settings store and a shell that records what it is
// asked to play, so the effects of OK, Cancel and Play can be read back afterwards.
class OptionsTest : public ::testing::Test {
  protected:
    // Widgets can be built only once a Qt application exists.
    void SetUp() override { test::application(); }

    // The dialog takes run.settings when it is built, so a test sets the values it wants in run
    // before calling open().
    std::unique_ptr<CProgramOptions> open() {
        return std::make_unique<CProgramOptions>(run, settings, shell, QIcon(), QIcon());
    }
    // Looks a check box up by its control id and reads its state.
    static bool checked(const CProgramOptions& d, int id) { return d.checkBox(id)->isChecked(); }

    // The values the dialog opens with; OK leaves run.settings as it was and only sets
    // forceSearch.
    model::RunState run;
    // Receives what OK saves, one entry in saves per save.
    test::MemorySettings settings;
    // Collects in played the path of every sound the dialog asks it to play.
    test::RecordingShell shell;
};

TEST_F(OptionsTest, TemplateSizeAndCaptions) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Program options"));
    EXPECT_EQ(d->size(), QSize(321, 245));  // 214 x 151 dialog units
    // dluRect converts template coordinates to pixels by the same scale as the dialog size, so
    // each control can be compared against its template numbers.
    EXPECT_EQ(d->pushButton(1)->geometry(), dluRect(23, 130, 50, 14));
    EXPECT_EQ(d->speedSlider()->geometry(), dluRect(37, 104, 140, 14));
    EXPECT_EQ(d->pushButton(1)->text(), QStringLiteral("OK"));
    EXPECT_TRUE(d->pushButton(1)->isDefault());
    QStringList items;
    for (int i = 0; i < d->playTimeList()->count(); ++i) items << d->playTimeList()->itemText(i);
    EXPECT_EQ(items,
              (QStringList{"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"}));
    // speedCaption pads the number with fixed runs of spaces, so the group titles in the later
    // tests must match it space for space.
    EXPECT_EQ(speedCaption(7), QStringLiteral("Play Speed        7  "));
}

TEST_F(OptionsTest, OpensWithTheValuesInMemory) {
    // These values mix true and false, so each check box is shown to follow its own field and not
    // a shared default.
    run.settings = {.PlaySpeed = 4,
                    .AlwaysHint = false,
                    .MinimizeToTray = true,
                    .AlwaysOnTop = false,
                    .AlwaysPlayAgain = true,
                    .PlayTime = 3,
                    .PlaySoundOnStart = true,
                    .SoundFile = "sounds\\ding.wav"};
    auto d = open();
    EXPECT_FALSE(checked(*d, IDC_ALWAYS_ON_TOP));
    EXPECT_FALSE(checked(*d, IDC_ALWAYS_HINT));
    EXPECT_TRUE(checked(*d, IDC_MINIMIZE_TO_TRAY));
    EXPECT_TRUE(checked(*d, IDC_ALWAYS_PLAY_AGAIN));
    EXPECT_TRUE(checked(*d, IDC_SOUND_ON_START));
    // PlayTime is the list index itself: 3 shows "8 hour".
    EXPECT_EQ(d->playTimeList()->currentIndex(), 3);
    EXPECT_EQ(d->soundFileBox()->text(), QStringLiteral("sounds\\ding.wav"));
    EXPECT_EQ(d->speedSlider()->value(), 4);
    EXPECT_EQ(d->speedGroup()->title(), QStringLiteral("Play Speed        4  "));
    // The sound box starts enabled because PlaySoundOnStart is true.
    EXPECT_TRUE(d->soundFileBox()->isEnabled());
}

// The slider cannot show 0, 11 or -3. Each of them opens as 2, and the same 2 is written back into
// run.settings, so memory and slider agree before OK or Cancel.
TEST_F(OptionsTest, ASpeedTheSliderCannotShowBecomesTwoInMemoryToo) {
    for (int speed : {0, 11, -3}) {
        run.settings.PlaySpeed = speed;
        auto d = open();
        EXPECT_EQ(d->speedSlider()->value(), 2) << speed;
        EXPECT_EQ(run.settings.PlaySpeed, 2) << speed;
    }
}

// Each click toggles "Always play again" and runs its handler; together these steps walk every way
// the box and the play-time list change each other.
TEST_F(OptionsTest, PlayTimeRules) {
    run.settings.PlayTime = kNeverStop;
    run.settings.AlwaysPlayAgain = true;
    auto d = open();
    QComboBox* list = d->playTimeList();
    EXPECT_EQ(list->currentIndex(), kNeverStop);
    EXPECT_TRUE(list->isEnabled());

    // Unchecking "Always play again" disables the list and keeps "Never Stop".
    d->checkBox(IDC_ALWAYS_PLAY_AGAIN)->click();
    // The disabled list keeps its selection, index 6.
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), kNeverStop);

    // Checking it again enables the list, still on "Never Stop".
    d->checkBox(IDC_ALWAYS_PLAY_AGAIN)->click();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), kNeverStop);

    // A chosen limit while unchecked: "8 hour" checks "Always play again".
    d->checkBox(IDC_ALWAYS_PLAY_AGAIN)->click();
    // setCurrentIndex does not emit activated, which a user's pick would, so the test emits it by
    // hand.
    list->setCurrentIndex(3);
    emit list->activated(3);
    // A pick made while the box was unchecked checks it again and keeps "8 hour" (index 3).
    EXPECT_TRUE(checked(*d, IDC_ALWAYS_PLAY_AGAIN));
    EXPECT_EQ(list->currentIndex(), 3);

    // Unchecking with a limit chosen falls back to "Never Stop".
    d->checkBox(IDC_ALWAYS_PLAY_AGAIN)->click();
    // With index 3 chosen, unchecking replaces it with index 6 and disables the list.
    EXPECT_EQ(list->currentIndex(), kNeverStop);
    EXPECT_FALSE(list->isEnabled());
}

// Sound starts on, so the first click turns it off and the second turns it back on.
TEST_F(OptionsTest, SoundRuleEnablesTheSoundControls) {
    run.settings.PlaySoundOnStart = true;
    auto d = open();
    d->checkBox(IDC_SOUND_ON_START)->click();
    // The sound box and both the Play and Browse buttons follow the check box together.
    EXPECT_FALSE(d->soundFileBox()->isEnabled());
    EXPECT_FALSE(d->pushButton(IDC_PLAY_SOUND)->isEnabled());
    EXPECT_FALSE(d->pushButton(IDC_BROWSE)->isEnabled());
    d->checkBox(IDC_SOUND_ON_START)->click();
    EXPECT_TRUE(d->soundFileBox()->isEnabled());
    EXPECT_TRUE(d->pushButton(IDC_PLAY_SOUND)->isEnabled());
    EXPECT_TRUE(d->pushButton(IDC_BROWSE)->isEnabled());
}

// Sound is on so that Browse and Play are enabled.
TEST_F(OptionsTest, BrowseAndPlay) {
    run.settings.PlaySoundOnStart = true;
    auto d = open();
    // setFileChooser replaces the file dialog with a function that returns the picked path, or an
    // empty optional for a cancel.
    d->setFileChooser([] { return std::optional<QString>("/home/u/chime.wav"); });
    d->pushButton(IDC_BROWSE)->click();
    EXPECT_EQ(d->soundFileBox()->text(), QStringLiteral("/home/u/chime.wav"));
    d->pushButton(IDC_PLAY_SOUND)->click();
    // The shell receives the box's text behind a fixed "/opt/corvane/" prefix, which is added even
    // when the text is already an absolute path.
    EXPECT_EQ(shell.played, (std::vector<std::string>{"/opt/corvane//home/u/chime.wav"}));

    d->setFileChooser([] { return std::optional<QString>(); });  // cancelled: the box keeps its text
    d->pushButton(IDC_BROWSE)->click();
    EXPECT_EQ(d->soundFileBox()->text(), QStringLiteral("/home/u/chime.wav"));

    // With an empty box Play does nothing, so played keeps its single entry.
    d->soundFileBox()->clear();
    d->pushButton(IDC_PLAY_SOUND)->click();
    EXPECT_EQ(shell.played.size(), 1u);  // nothing to play
}

// The dialog opens on default SettingValues; the test changes one value of each kind and then
// presses OK.
TEST_F(OptionsTest, OkWritesEveryValueAndForcesASearch) {
    auto d = open();
    // Moving the slider updates the group title at once, without waiting for OK.
    d->speedSlider()->setValue(7);
    EXPECT_EQ(d->speedGroup()->title(), QStringLiteral("Play Speed        7  "));
    // Each click flips a default, so the expected record has AlwaysHint false and both
    // MinimizeToTray and PlaySoundOnStart true.
    d->checkBox(IDC_ALWAYS_HINT)->click();
    d->checkBox(IDC_MINIMIZE_TO_TRAY)->click();
    d->checkBox(IDC_SOUND_ON_START)->click();
    d->soundFileBox()->setText(QStringLiteral("chime.wav"));
    d->playTimeList()->setCurrentIndex(1);
    emit d->playTimeList()->activated(1);
    // Button id 1 is OK, as TemplateSizeAndCaptions checks.
    d->pushButton(1)->click();

    EXPECT_EQ(d->result(), QDialog::Accepted);
    // ASSERT stops the test before saves[0] is read if nothing was saved.
    ASSERT_EQ(settings.saves.size(), 1u);
    const model::SettingValues expected{.PlaySpeed = 7,
                                        .AlwaysHint = false,
                                        .MinimizeToTray = true,
                                        .AlwaysOnTop = true,
                                        .AlwaysPlayAgain = true,
                                        .PlayTime = 1,
                                        .PlaySoundOnStart = true,
                                        .SoundFile = "chime.wav"};
    EXPECT_EQ(settings.saves[0], expected);
    // OK marks the run state so that the next tick searches for the game again.
    EXPECT_TRUE(run.forceSearch);
    EXPECT_EQ(run.settings, model::SettingValues{}) << "memory changes only when the caller reloads";
}

TEST_F(OptionsTest, DefaultResetsTheControlsAndCancelKeepsEverything) {
    // These values differ from Default's in speed, play time, sound file and several check boxes,
    // so any of them Default misses would show.
    run.settings = {.PlaySpeed = 9,
                    .AlwaysHint = false,
                    .MinimizeToTray = true,
                    .AlwaysOnTop = false,
                    .AlwaysPlayAgain = true,
                    .PlayTime = 2,
                    .PlaySoundOnStart = true,
                    .SoundFile = "x.wav"};
    const model::SettingValues before = run.settings;
    auto d = open();
    // Default sets only the controls; nothing reaches settings or memory until OK.
    d->pushButton(IDC_DEFAULT)->click();
    EXPECT_TRUE(checked(*d, IDC_ALWAYS_HINT));
    EXPECT_FALSE(checked(*d, IDC_MINIMIZE_TO_TRAY));
    EXPECT_TRUE(checked(*d, IDC_ALWAYS_ON_TOP));
    EXPECT_TRUE(checked(*d, IDC_ALWAYS_PLAY_AGAIN));
    EXPECT_FALSE(checked(*d, IDC_SOUND_ON_START));
    EXPECT_EQ(d->playTimeList()->currentIndex(), kNeverStop);
    EXPECT_EQ(d->soundFileBox()->text(), QStringLiteral("Tavrin.wav"));
    EXPECT_EQ(d->speedSlider()->value(), 2);
    EXPECT_EQ(d->speedGroup()->title(), QStringLiteral("Play Speed        2  "));
    // The sound box is disabled because Default turns PlaySoundOnStart off, and the list is
    // enabled because it turns AlwaysPlayAgain on.
    EXPECT_FALSE(d->soundFileBox()->isEnabled());
    EXPECT_TRUE(d->playTimeList()->isEnabled());

    // Button id 2 is Cancel. Nothing is saved and memory matches its copy from before the dialog,
    // although Default had changed every control.
    d->pushButton(2)->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(settings.saves.empty());
    EXPECT_EQ(run.settings, before);
    EXPECT_FALSE(run.forceSearch);
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// instead of stopping the test.
QByteArray readAll(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The dialog writes through the real ConfigSettings into a temporary folder, so OK produces the
// text on disk and a second load reads it back.
TEST_F(OptionsTest, OkWritesTheSettingsFileThatTheNextLoadReads) {
    QTemporaryDir dir;
    ConfigSettings file(std::filesystem::path(dir.path().toStdString()) / "Tavrin.ini",
                        dir.path().toStdString());
    // No file exists yet, so load returns the defaults: AlwaysPlayAgain starts true.
    run.settings = file.load();  // no file yet: the defaults
    CProgramOptions d(run, file, shell, QIcon(), QIcon());
    d.speedSlider()->setValue(7);
    d.checkBox(IDC_MINIMIZE_TO_TRAY)->click();
    // With the limit unchecked, PlayTime is saved as 6 ("Never Stop").
    d.checkBox(IDC_ALWAYS_PLAY_AGAIN)->click();  // off: the list falls back to "Never Stop"
    d.pushButton(1)->click();

    const QByteArray text = readAll(file.path());
    // Values are written as "Key:=value" lines under bracketed sections, with booleans as 1 or 0;
    // contains() ignores line order and any other lines.
    for (const char* line : {"[SPEED]", "PlaySpeed:=7", "[GENERAL]", "AlwaysHint:=1", "MinimizeToTray:=1",
                             "AlwaysOnTop:=1", "[AUTO-PLAY]", "AlwaysPlayAgain:=0", "PlayTime:=6", "[SOUND]",
                             "PlaySoundOnStart:=0", "SoundFile:=Tavrin.wav"})
        EXPECT_TRUE(text.contains(line)) << line << " missing from\n" << text.toStdString();
    // A second load must read back exactly what OK wrote.
    const model::SettingValues loaded = file.load();
    EXPECT_EQ(loaded.PlaySpeed, 7);
    EXPECT_TRUE(loaded.MinimizeToTray);
    EXPECT_FALSE(loaded.AlwaysPlayAgain);
    EXPECT_EQ(loaded.PlayTime, kNeverStop);
}

// The file holds known values first; Default followed by Cancel must leave its bytes unchanged.
TEST_F(OptionsTest, DefaultThenCancelLeavesTheFileAlone) {
    QTemporaryDir dir;
    ConfigSettings file(std::filesystem::path(dir.path().toStdString()) / "Tavrin.ini",
                        dir.path().toStdString());
    model::SettingValues mine;
    mine.PlaySpeed = 9;
    mine.AlwaysHint = false;
    mine.PlayTime = 4;
    mine.SoundFile = "chime.wav";
    // The byte comparison at the end means nothing unless this save wrote a file.
    ASSERT_TRUE(file.save(mine));
    const QByteArray before = readAll(file.path());
    run.settings = file.load();
    const model::SettingValues inMemory = run.settings;

    CProgramOptions d(run, file, shell, QIcon(), QIcon());
    d.pushButton(IDC_DEFAULT)->click();
    // Button id 2, Cancel.
    d.pushButton(2)->click();
    EXPECT_EQ(readAll(file.path()), before);
    EXPECT_EQ(run.settings, inMemory);
    EXPECT_FALSE(run.forceSearch);
}

}  // namespace
}  // namespace corvane::app
