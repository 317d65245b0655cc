#include "app/program_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/dialog_units.h"

namespace corvane::app {

namespace {

constexpr int kNeverStop = 6;
constexpr int kDefaultSpeed = 2;

template <class W>
W* place(W* widget, int id, QRect dlu) {
    if (id != 0)
        widget->setObjectName(QString::number(id));
    widget->setGeometry(dlu);
    return widget;
}

}  // namespace

QString speedCaption(int speed) {
    return QStringLiteral("Play Speed        %1  ").arg(speed);
}

CProgramOptions::CProgramOptions(model::RunState& run, SettingsAccess& settings, platform::Shell& shell,
                                 QIcon playIcon, QIcon browseIcon, QWidget* parent)
    : QDialog(parent), run_(run), settings_(settings), shell_(shell) {
    setWindowTitle(QStringLiteral("Program options"));
    setObjectName(QStringLiteral("130"));
    setFixedSize(dluToPixelsX(214), dluToPixelsY(151));
    setFont(dialogFont());
    // Group frames with their caption on the frame line, as the template was drawn for.
    setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid #b4bcc6; border-radius: 3px; margin-top: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 7px; padding: 0 3px; }"));

    // Group boxes first, so that the controls drawn over them stay on top.
    place(new QGroupBox(QStringLiteral("General"), this), 0, dluRect(7, 7, 83, 43));
    place(new QGroupBox(QStringLiteral("Auto play"), this), 0, dluRect(93, 7, 112, 43));
    place(new QGroupBox(QStringLiteral("Sound"), this), 0, dluRect(7, 52, 198, 39));
    speedGroup_ =
        place(new QGroupBox(QStringLiteral("Play Speed"), this), IDC_SPEED_GROUP, dluRect(7, 95, 198, 28));

    alwaysOnTop_ = place(new QCheckBox(QStringLiteral("Always on top"), this), IDC_ALWAYS_ON_TOP,
                         dluRect(13, 16, 66, 10));
    alwaysHint_ =
        place(new QCheckBox(QStringLiteral("Always hint"), this), IDC_ALWAYS_HINT, dluRect(13, 27, 66, 10));
    minimizeToTray_ = place(new QCheckBox(QStringLiteral("Minimize to tray"), this), IDC_MINIMIZE_TO_TRAY,
                            dluRect(13, 38, 71, 8));
    alwaysPlayAgain_ = place(new QCheckBox(QStringLiteral("Always play again"), this), IDC_ALWAYS_PLAY_AGAIN,
                             dluRect(99, 18, 79, 10));
    place(new QLabel(QStringLiteral("Play Time"), this), 0, dluRect(100, 33, 33, 10));
    playTime_ = new QComboBox(this);
    playTime_->addItems({QStringLiteral("1 hour"), QStringLiteral("2 hour"), QStringLiteral("4 hour"),
                         QStringLiteral("8 hour"), QStringLiteral("16 hour"), QStringLiteral("24 hour"),
                         QStringLiteral("Never Stop")});
    // The template's 60 units include the open list; the closed box is as tall as the style wants.
    const QRect listRect = dluRect(139, 31, 57, 60);
    place(playTime_, IDC_PLAY_TIME,
          QRect(listRect.topLeft(), QSize(listRect.width(), playTime_->sizeHint().height())));
    playTime_->move(listRect.left(), listRect.top() - (playTime_->height() - dluToPixelsY(10)) / 2);

    soundOnStart_ = place(new QCheckBox(QStringLiteral("Play sound on startup"), this), IDC_SOUND_ON_START,
                          dluRect(18, 61, 88, 10));
    soundFile_ = place(new QLineEdit(this), IDC_SOUND_FILE, dluRect(17, 74, 138, 12));
    play_ = place(new QPushButton(playIcon, QString(), this), IDC_PLAY_SOUND, dluRect(162, 74, 15, 13));
    browse_ = place(new QPushButton(browseIcon, QString(), this), IDC_BROWSE, dluRect(182, 74, 15, 13));
    play_->setToolTip(QStringLiteral("Play the sound"));
    browse_->setToolTip(QStringLiteral("Choose a sound file"));
    for (QPushButton* b : {play_, browse_}) {
        b->setIconSize(QSize(16, 16));
        b->setAutoDefault(false);
    }

    speed_ = place(new QSlider(Qt::Horizontal, this), IDC_SPEED, dluRect(37, 104, 140, 14));
    speed_->setRange(1, 10);
    speed_->setTickPosition(QSlider::TicksBelow);
    speed_->setTickInterval(1);
    speed_->setPageStep(1);
    place(new QLabel(QStringLiteral("fast"), this), 0, dluRect(21, 108, 14, 8));
    place(new QLabel(QStringLiteral("slow"), this), 0, dluRect(177, 108, 14, 8));

    ok_ = place(new QPushButton(QStringLiteral("OK"), this), 1, dluRect(23, 130, 50, 14));
    default_ = place(new QPushButton(QStringLiteral("Default"), this), IDC_DEFAULT, dluRect(83, 130, 50, 14));
    cancel_ = place(new QPushButton(QStringLiteral("Cancel"), this), 2, dluRect(143, 130, 50, 14));
    ok_->setDefault(true);
    default_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    chooser_ = [this]() -> std::optional<QString> {
        QFileDialog dialog(nullptr, QString(), QString(), QString());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("wav"));
        dialog.selectFile(QStringLiteral("*.wav"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };

    // Open: the values in memory; a speed the slider cannot show becomes the default one.
    model::SettingValues& s = run_.settings;
    if (s.PlaySpeed < 1 || s.PlaySpeed > 10)
        s.PlaySpeed = kDefaultSpeed;
    values_ = {s.AlwaysOnTop,
               s.AlwaysHint,
               s.MinimizeToTray,
               s.AlwaysPlayAgain,
               s.PlaySoundOnStart,
               s.PlayTime,
               QString::fromStdString(s.SoundFile)};
    speed_->setValue(s.PlaySpeed);
    showSpeedCaption(s.PlaySpeed);
    putIntoControls();
    soundRule();
    playTimeRule();

    connect(speed_, &QSlider::valueChanged, this, &CProgramOptions::showSpeedCaption);
    connect(soundOnStart_, &QCheckBox::clicked, this, &CProgramOptions::soundRule);
    connect(alwaysPlayAgain_, &QCheckBox::clicked, this, &CProgramOptions::playTimeRule);
    connect(playTime_, &QComboBox::activated, this, &CProgramOptions::playTimeChosen);
    connect(play_, &QPushButton::clicked, this, &CProgramOptions::onPlay);
    connect(browse_, &QPushButton::clicked, this, &CProgramOptions::onBrowse);
    connect(default_, &QPushButton::clicked, this, &CProgramOptions::onDefault);
    connect(ok_, &QPushButton::clicked, this, &CProgramOptions::accept);
    connect(cancel_, &QPushButton::clicked, this, &CProgramOptions::reject);
}

CProgramOptions::~CProgramOptions() = default;

QCheckBox* CProgramOptions::checkBox(int id) const {
    switch (id) {
        case IDC_ALWAYS_ON_TOP:
            return alwaysOnTop_;
        case IDC_ALWAYS_HINT:
            return alwaysHint_;
        case IDC_MINIMIZE_TO_TRAY:
            return minimizeToTray_;
        case IDC_ALWAYS_PLAY_AGAIN:
            return alwaysPlayAgain_;
        case IDC_SOUND_ON_START:
            return soundOnStart_;
        default:
            return nullptr;
    }
}

QPushButton* CProgramOptions::pushButton(int id) const {
    switch (id) {
        case 1:
            return ok_;
        case 2:
            return cancel_;
        case IDC_DEFAULT:
            return default_;
        case IDC_PLAY_SOUND:
            return play_;
        case IDC_BROWSE:
            return browse_;
        default:
            return nullptr;
    }
}

void CProgramOptions::takeFromControls() {
    values_.alwaysOnTop = alwaysOnTop_->isChecked();
    values_.alwaysHint = alwaysHint_->isChecked();
    values_.minimizeToTray = minimizeToTray_->isChecked();
    values_.alwaysPlayAgain = alwaysPlayAgain_->isChecked();
    values_.playSoundOnStart = soundOnStart_->isChecked();
    values_.playTime = playTime_->currentIndex();
    values_.soundFile = soundFile_->text();
}

void CProgramOptions::putIntoControls() {
    alwaysOnTop_->setChecked(values_.alwaysOnTop);
    alwaysHint_->setChecked(values_.alwaysHint);
    minimizeToTray_->setChecked(values_.minimizeToTray);
    alwaysPlayAgain_->setChecked(values_.alwaysPlayAgain);
    soundOnStart_->setChecked(values_.playSoundOnStart);
    // A play time the list does not hold (outside 0..6) shows no selection.
    playTime_->setCurrentIndex(
        values_.playTime >= 0 && values_.playTime < playTime_->count() ? values_.playTime : -1);
    soundFile_->setText(values_.soundFile);
}

void CProgramOptions::showSpeedCaption(int speed) {
    speedGroup_->setTitle(speedCaption(speed));
}

void CProgramOptions::soundRule() {
    takeFromControls();
    const bool on = values_.playSoundOnStart;
    soundFile_->setEnabled(on);
    play_->setEnabled(on);
    browse_->setEnabled(on);
}

void CProgramOptions::playTimeRule() {
    const bool wasOn = values_.alwaysPlayAgain;
    takeFromControls();
    playTime_->setEnabled(values_.alwaysPlayAgain);
    if (!values_.alwaysPlayAgain && wasOn) {
        // No playing again means no play-time limit.
        values_.playTime = kNeverStop;
        playTime_->setCurrentIndex(kNeverStop);
    }
}

void CProgramOptions::playTimeChosen() {
    // A play-time limit always comes with playing again.
    takeFromControls();
    values_.alwaysPlayAgain = true;
    putIntoControls();
}

void CProgramOptions::onBrowse() {
    if (const std::optional<QString> file = chooser_ ? chooser_() : std::nullopt) {
        values_.soundFile = *file;
        soundFile_->setText(*file);
    }
}

void CProgramOptions::onPlay() {
    takeFromControls();
    if (values_.soundFile.isEmpty())
        return;
    shell_.playWavAsync(settings_.soundPath(values_.soundFile.toStdString()));
}

void CProgramOptions::onDefault() {
    values_ = {};                                      // the defaults of every setting...
    values_.soundFile = QStringLiteral("Tavrin.wav");  // ...and of the sound file
    speed_->setValue(kDefaultSpeed);
    showSpeedCaption(kDefaultSpeed);
    putIntoControls();
    soundRule();
    playTimeRule();
}

void CProgramOptions::accept() {
    takeFromControls();
    model::SettingValues out;
    out.PlaySpeed = speed_->value();
    out.AlwaysHint = values_.alwaysHint;
    out.MinimizeToTray = values_.minimizeToTray;
    out.AlwaysOnTop = values_.alwaysOnTop;
    out.AlwaysPlayAgain = values_.alwaysPlayAgain;
    out.PlayTime = values_.playTime;
    out.PlaySoundOnStart = values_.playSoundOnStart;
    out.SoundFile = values_.soundFile.toStdString();
    settings_.save(out);
    run_.forceSearch = true;  // the engine searches again with the new settings
    QDialog::accept();
}

}  // namespace corvane::app
