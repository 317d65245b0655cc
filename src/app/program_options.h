#pragma once
// CProgramOptions: the modal dialog in which the user edits the settings. It opens with the
// values in memory and writes all of them on OK (then sets forceSearch); the caller reloads the
// file. Cancel and Default change nothing outside the dialog.

#include <QDialog>
#include <QIcon>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/settings_access.h"
#include "model/run_state.h"
#include "platform/shell.h"
#include "program/options_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace corvane::app {

// Control ids of the options dialog (program/options_dialog.h).
using program::IDC_ALWAYS_HINT;
using program::IDC_ALWAYS_ON_TOP;
using program::IDC_ALWAYS_PLAY_AGAIN;
using program::IDC_BROWSE;
using program::IDC_DEFAULT;
using program::IDC_MINIMIZE_TO_TRAY;
using program::IDC_PLAY_SOUND;
using program::IDC_PLAY_TIME;
using program::IDC_SOUND_FILE;
using program::IDC_SOUND_ON_START;
using program::IDC_SPEED;
using program::IDC_SPEED_GROUP;

// "Play Speed", eight spaces, the speed and two spaces.
QString speedCaption(int speed);

// The dialog's window: creates the template's controls, forwards their events to the portable
// logic (program::OptionsDialogLogic) and lets it read and set them.
class CProgramOptions final : public QDialog, private program::OptionsControls {
    Q_OBJECT
  public:
    // Chooses a sound file; nothing when the user cancels. The default is the system's
    // file-open dialog for "*.wav".
    using FileChooser = std::function<std::optional<QString>()>;

    CProgramOptions(model::RunState& run, SettingsAccess& settings, platform::Shell& shell, QIcon playIcon,
                    QIcon browseIcon, QWidget* parent = nullptr);
    ~CProgramOptions() override;

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // The controls, by id (tests and screenshots).
    QCheckBox* checkBox(int id) const;
    QComboBox* playTimeList() const { return playTime_; }
    QSlider* speedSlider() const { return speed_; }
    QLineEdit* soundFileBox() const { return soundFile_; }
    QGroupBox* speedGroup() const { return speedGroup_; }
    QPushButton* pushButton(int id) const;

    // The buttons' handlers.
    void onDefault();
    void onBrowse();
    void onPlay();
    void accept() override;

  private:
    // ---- the controls as the logic reaches them ----
    program::OptionsValues read() const override;
    void write(const program::OptionsValues& values) override;
    void setSpeedCaption(const std::string& caption) override;
    void setSoundControlsEnabled(bool enabled) override;
    void setPlayTimeEnabled(bool enabled) override;
    void selectPlayTime(int index) override;
    void setSoundFile(const std::string& file) override;

    program::OptionsDialogLogic logic_;
    FileChooser chooser_;

    std::map<int, QCheckBox*> checkBoxes_;     // by id; owned by the Qt parent
    std::map<int, QPushButton*> pushButtons_;  // OK, Cancel, Default, play, browse
    QComboBox* playTime_ = nullptr;
    QLineEdit* soundFile_ = nullptr;
    QGroupBox* speedGroup_ = nullptr;
    QSlider* speed_ = nullptr;
};

}  // namespace corvane::app
