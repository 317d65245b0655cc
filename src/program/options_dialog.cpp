/*
 * Implements the options dialog: a lookup in its control table, conversions between SettingValues
 * and OptionsValues, and OptionsDialogLogic, whose values_ holds the last exchange with
 * OptionsControls. open and onDefault write values into the controls, then run the sound and
 * play-time rules, which read the controls back. onOk reads them once more and saves them; only
 * open, which can reset the in-memory speed, and onOk change state outside the dialog.
 */
#include "program/options_dialog.h"

namespace corvane::program {

std::optional<TemplateControl> optionsControl(int id) {
    // Several labels and frames share IDC_NONE, so it names no single control.
    if (id == IDC_NONE)
        return std::nullopt;
    for (const TemplateControl& c : kOptionsControls)
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::string speedCaption(int speed) {
    // Speed 3 gives "Play Speed        3  ".
    return "Play Speed        " + std::to_string(speed) + "  ";
}

OptionsValues optionsValuesFrom(const model::SettingValues& s) {
    return {s.AlwaysOnTop,      s.AlwaysHint, s.MinimizeToTray, s.AlwaysPlayAgain,
            s.PlaySoundOnStart, s.PlayTime,   s.SoundFile,      s.PlaySpeed};
}

OptionsValues defaultOptionsValues() {
    // The defaults of every setting, the sound file's included.
    return optionsValuesFrom(model::SettingValues{});
}

model::SettingValues settingsFrom(const OptionsValues& v) {
    model::SettingValues out;
    out.PlaySpeed = v.speed;
    out.AlwaysHint = v.alwaysHint;
    out.MinimizeToTray = v.minimizeToTray;
    out.AlwaysOnTop = v.alwaysOnTop;
    out.AlwaysPlayAgain = v.alwaysPlayAgain;
    out.PlayTime = v.playTime;
    out.PlaySoundOnStart = v.playSoundOnStart;
    out.SoundFile = v.soundFile;
    return out;
}

OptionsDialogLogic::OptionsDialogLogic(OptionsControls& controls, model::RunState& run,
                                       SettingsAccess& settings, platform::Shell& shell)
    : controls_(controls), run_(run), settings_(settings), shell_(shell) {}

void OptionsDialogLogic::open() {
    model::SettingValues& s = run_.settings;
    // A speed the slider cannot show, such as 0 or 11, is reset in run.settings itself, not only
    // in the copy for the controls.
    if (s.PlaySpeed < kSpeedMin || s.PlaySpeed > kSpeedMax)
        s.PlaySpeed = kDefaultSpeed;
    values_ = optionsValuesFrom(s);
    controls_.setSpeedCaption(speedCaption(values_.speed));
    controls_.write(values_);
    // soundRule reads the controls into values_ first, so playTimeRule sees the same
    // alwaysPlayAgain before and after its own read; opening alone never forces Never Stop.
    soundRule();
    playTimeRule();
}

void OptionsDialogLogic::onSpeedScrolled(int position) {
    controls_.setSpeedCaption(speedCaption(position));
}

void OptionsDialogLogic::soundRule() {
    values_ = controls_.read();
    controls_.setSoundControlsEnabled(values_.playSoundOnStart);
}

void OptionsDialogLogic::playTimeRule() {
    const bool wasOn = values_.alwaysPlayAgain;
    values_ = controls_.read();
    controls_.setPlayTimeEnabled(values_.alwaysPlayAgain);
    // Only a change from checked to unchecked selects Never Stop; unchecked to checked only
    // enables the list.
    if (!values_.alwaysPlayAgain && wasOn) {
        // No playing again means no play-time limit.
        values_.playTime = kPlayTimeNeverStop;
        controls_.selectPlayTime(kPlayTimeNeverStop);
    }
}

void OptionsDialogLogic::onPlayTimeChosen() {
    // A play-time limit always comes with playing again.
    values_ = controls_.read();
    // Writing everything back also ticks the Always play again box in the controls.
    values_.alwaysPlayAgain = true;
    controls_.write(values_);
}

void OptionsDialogLogic::onBrowsed(const std::optional<std::string>& file) {
    if (!file)
        return;
    // values_ is updated directly, without reading the controls.
    values_.soundFile = *file;
    controls_.setSoundFile(*file);
}

void OptionsDialogLogic::onPlay() {
    values_ = controls_.read();
    // A missing file plays nothing and reports nothing.
    if (values_.soundFile.empty())
        return;
    shell_.playWavAsync(settings_.soundPath(values_.soundFile));
}

void OptionsDialogLogic::onDefault() {
    // Built from default SettingValues, so Default also clears the sound file to its default.
    values_ = defaultOptionsValues();
    controls_.setSpeedCaption(speedCaption(values_.speed));
    controls_.write(values_);
    soundRule();
    playTimeRule();
}

std::string settingsNotSavedText(const std::string& failure) {
    // An empty failure falls back to the generic wording "the settings file".
    return "The options could not be saved to " +
           (failure.empty() ? std::string("the settings file") : failure) +
           ".\n\nThey apply until Corvane ends; next time it starts with the options it had before.";
}

void OptionsDialogLogic::onOk() {
    values_ = controls_.read();
    if (!settings_.save(settingsFrom(values_)))
        shell_.messageBox(settingsNotSavedText(settings_.saveFailure()), kSettingsNotSavedCaption);
    // Set whether or not the save succeeded.
    run_.forceSearch = true;  // the engine searches again with the new settings
}

}  // namespace corvane::program
