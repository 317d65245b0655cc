#pragma once
// CProgramOptions: the modal dialog in which the user edits the settings. It opens with the
// values in memory and writes all of them on OK (then sets forceSearch); the caller reloads the
// file. Cancel and Default change nothing outside the dialog.

#include <QDialog>
#include <QIcon>

#include <functional>
#include <optional>
#include <string>

#include "app/settings_access.h"
#include "model/run_state.h"
#include "platform/shell.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace corvane::app {

// Control ids of the options dialog.
inline constexpr int IDC_PLAY_SOUND = 1036;
inline constexpr int IDC_BROWSE = 1037;
inline constexpr int IDC_SOUND_FILE = 1040;
inline constexpr int IDC_PLAY_TIME = 1041;
inline constexpr int IDC_ALWAYS_PLAY_AGAIN = 1042;
inline constexpr int IDC_ALWAYS_ON_TOP = 1043;
inline constexpr int IDC_ALWAYS_HINT = 1044;
inline constexpr int IDC_SPEED = 1045;
inline constexpr int IDC_SOUND_ON_START = 1047;
inline constexpr int IDC_SPEED_GROUP = 1001;
inline constexpr int IDC_DEFAULT = 1161;
inline constexpr int IDC_MINIMIZE_TO_TRAY = 1263;

// "Play Speed", eight spaces, the speed and two spaces.
QString speedCaption(int speed);

class CProgramOptions final : public QDialog {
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
    // The dialog's copies of the values (what the controls showed at the last exchange); the
    // member defaults are the settings' defaults, which Default puts back.
    struct Values {
        bool alwaysOnTop = true;
        bool alwaysHint = true;
        bool minimizeToTray = false;
        bool alwaysPlayAgain = true;
        bool playSoundOnStart = false;
        int playTime = 6;
        QString soundFile;
    };

    void takeFromControls();
    void putIntoControls();
    void soundRule();
    void playTimeRule();
    void playTimeChosen();
    void showSpeedCaption(int speed);

    model::RunState& run_;
    SettingsAccess& settings_;
    platform::Shell& shell_;
    FileChooser chooser_;
    Values values_;

    QCheckBox* alwaysOnTop_;
    QCheckBox* alwaysHint_;
    QCheckBox* minimizeToTray_;
    QCheckBox* alwaysPlayAgain_;
    QCheckBox* soundOnStart_;
    QComboBox* playTime_;
    QLineEdit* soundFile_;
    QPushButton* play_;
    QPushButton* browse_;
    QGroupBox* speedGroup_;
    QSlider* speed_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* default_;
};

}  // namespace corvane::app
