#pragma once
// The Program options dialog's portable part: template 130 and its controls, the slider's
// range, the rules that tie the controls together (sound, play time, speed caption), Default,
// and what OK writes. The front end creates the controls from the table, forwards their
// events here and lets the logic read and set them through OptionsControls.

#include <array>
#include <optional>
#include <string>

#include "controller/timers.h"
#include "model/run_state.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "program/dialog_units.h"
#include "program/settings_access.h"

namespace corvane::program {

inline constexpr int IDD_PROGRAM_OPTIONS = 130;
inline constexpr platform::Size kOptionsTemplateDlu{214, 151};
inline constexpr const char* kOptionsCaption = "Program options";

// Control ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_SPEED_GROUP = 1001;
inline constexpr int IDC_PLAY_SOUND = 1036;
inline constexpr int IDC_BROWSE = 1037;
inline constexpr int IDC_SOUND_FILE = 1040;
inline constexpr int IDC_PLAY_TIME = 1041;
inline constexpr int IDC_ALWAYS_PLAY_AGAIN = 1042;
inline constexpr int IDC_ALWAYS_ON_TOP = 1043;
inline constexpr int IDC_ALWAYS_HINT = 1044;
inline constexpr int IDC_SPEED = 1045;
inline constexpr int IDC_SOUND_ON_START = 1047;
inline constexpr int IDC_DEFAULT = 1161;
inline constexpr int IDC_MINIMIZE_TO_TRAY = 1263;
inline constexpr int IDC_NONE = 0;  // a label or frame nobody addresses

enum class ControlKind {
    DefaultPushButton,
    PushButton,
    IconButton,
    GroupBox,
    CheckBox,
    Label,
    DropDownList,
    Edit,
    Slider
};

struct TemplateControl {
    int id;
    ControlKind kind;
    const char* text;  // the caption; an icon button's resource id is in `icon`
    DialogRect dlu;
    int icon = 0;
};

// The template's controls in template order.
inline constexpr std::array<TemplateControl, 20> kOptionsControls{{
    {IDOK, ControlKind::DefaultPushButton, "OK", {23, 130, 50, 14}},
    {IDCANCEL, ControlKind::PushButton, "Cancel", {143, 130, 50, 14}},
    {IDC_DEFAULT, ControlKind::PushButton, "Default", {83, 130, 50, 14}},
    {IDC_NONE, ControlKind::GroupBox, "General", {7, 7, 83, 43}},
    {IDC_ALWAYS_ON_TOP, ControlKind::CheckBox, "Always on top", {13, 16, 66, 10}},
    {IDC_ALWAYS_HINT, ControlKind::CheckBox, "Always hint", {13, 27, 66, 10}},
    {IDC_MINIMIZE_TO_TRAY, ControlKind::CheckBox, "Minimize to tray", {13, 38, 71, 8}},
    {IDC_NONE, ControlKind::GroupBox, "Auto play", {93, 7, 112, 43}},
    {IDC_ALWAYS_PLAY_AGAIN, ControlKind::CheckBox, "Always play again", {99, 18, 79, 10}},
    {IDC_NONE, ControlKind::Label, "Play Time", {100, 33, 33, 10}},
    // The height includes the open list.
    {IDC_PLAY_TIME, ControlKind::DropDownList, "", {139, 31, 57, 60}},
    {IDC_NONE, ControlKind::GroupBox, "Sound", {7, 52, 198, 39}},
    {IDC_SOUND_ON_START, ControlKind::CheckBox, "Play sound on startup", {18, 61, 88, 10}},
    {IDC_SOUND_FILE, ControlKind::Edit, "", {17, 74, 138, 12}},
    {IDC_PLAY_SOUND, ControlKind::IconButton, "Play the sound", {162, 74, 15, 13}, 133},
    {IDC_BROWSE, ControlKind::IconButton, "Choose a sound file", {182, 74, 15, 13}, 134},
    // Its caption is replaced with the speed when the dialog opens.
    {IDC_SPEED_GROUP, ControlKind::GroupBox, "Play Speed", {7, 95, 198, 28}},
    {IDC_SPEED, ControlKind::Slider, "Slider1", {37, 104, 140, 14}},
    {IDC_NONE, ControlKind::Label, "fast", {21, 108, 14, 8}},
    {IDC_NONE, ControlKind::Label, "slow", {177, 108, 14, 8}},
}};
// The control with this id; nothing for IDC_NONE or an unknown id.
std::optional<TemplateControl> optionsControl(int id);

// The Play Time list: index = PlayTime.
inline constexpr std::array<const char*, 7> kPlayTimeItems{"1 hour",  "2 hour",  "4 hour",    "8 hour",
                                                           "16 hour", "24 hour", "Never Stop"};
inline constexpr int kPlayTimeNeverStop = controller::kPlayTimeUnlimited;

// The speed slider: 1 (fast, at the left) to 10, a tick at every value.
inline constexpr int kSpeedMin = 1;
inline constexpr int kSpeedMax = 10;
inline constexpr int kSpeedTickStep = 1;
inline constexpr int kDefaultSpeed = 2;  // also what an out-of-range speed becomes

// The file-open dialog of Browse.
inline constexpr const char* kSoundDefaultExtension = "wav";
inline constexpr const char* kSoundInitialName = "*.wav";

// "Play Speed", eight spaces, the speed and two spaces.
std::string speedCaption(int speed);

// What the controls hold, as one exchange with them reads or writes it.
struct OptionsValues {
    bool alwaysOnTop = true;
    bool alwaysHint = true;
    bool minimizeToTray = false;
    bool alwaysPlayAgain = true;
    bool playSoundOnStart = false;
    int playTime = kPlayTimeNeverStop;  // the list's selected index; outside 0..6 none is selected
    std::string soundFile;
    int speed = kDefaultSpeed;  // the slider's position
    friend bool operator==(const OptionsValues&, const OptionsValues&) = default;
};

// The values the dialog opens with: the settings in memory.
OptionsValues optionsValuesFrom(const model::SettingValues& settings);
// What Default puts into the controls (nothing is written).
OptionsValues defaultOptionsValues();
// What OK writes.
model::SettingValues settingsFrom(const OptionsValues& values);

// The options dialog's controls as its logic reaches them.
class OptionsControls {
  public:
    virtual ~OptionsControls() = default;
    // Takes the values from the controls.
    virtual OptionsValues read() const = 0;
    // Puts the values into the controls.
    virtual void write(const OptionsValues& values) = 0;
    virtual void setSpeedCaption(const std::string& caption) = 0;
    // Box 1040 and buttons 1036 and 1037.
    virtual void setSoundControlsEnabled(bool enabled) = 0;
    virtual void setPlayTimeEnabled(bool enabled) = 0;
    virtual void selectPlayTime(int index) = 0;
    virtual void setSoundFile(const std::string& file) = 0;
};

// The message box after OK when the settings could not be written: which file and why
// (`failure`, as SettingsAccess::saveFailure gives it), and that the options chosen hold
// until the program ends.
inline constexpr const char* kSettingsNotSavedCaption = "Corvane";
std::string settingsNotSavedText(const std::string& failure);

class OptionsDialogLogic {
  public:
    // Everything given must outlive the logic.
    OptionsDialogLogic(OptionsControls& controls, model::RunState& run, SettingsAccess& settings,
                       platform::Shell& shell);

    // The dialog opens: the values in memory into the controls (a speed the slider cannot show
    // becomes the default one, in memory too), the speed caption, the sound and play-time rules.
    void open();
    // Every scroll notification of the slider.
    void onSpeedScrolled(int position);
    // "Play sound on startup" clicked.
    void onSoundOnStartClicked() { soundRule(); }
    // "Always play again" clicked.
    void onAlwaysPlayAgainClicked() { playTimeRule(); }
    // A play time chosen in the list.
    void onPlayTimeChosen();
    // The file the user chose in Browse's file dialog; nothing when cancelled.
    void onBrowsed(const std::optional<std::string>& file);
    void onPlay();
    void onDefault();
    // Writes every value and sets forceSearch; the front end then closes with OK. Cancel needs
    // nothing from the logic.
    void onOk();

    // The values of the last exchange with the controls.
    const OptionsValues& values() const { return values_; }

  private:
    void soundRule();
    void playTimeRule();

    OptionsControls& controls_;
    model::RunState& run_;
    SettingsAccess& settings_;
    platform::Shell& shell_;
    OptionsValues values_;
};

}  // namespace corvane::program
