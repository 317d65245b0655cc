/*
 * Builds the Options dialog from program::kOptionsControls, converting each control's dialog-unit
 * rectangle to pixels, and leaves the behaviour to logic_. The constructor creates the widgets and
 * keeps the ones logic_ needs, by id or in named members. It then lets logic_ fill them and only
 * after that connects the signals. read and write move a whole OptionsValues to and from the
 * widgets, the setters change single parts, and the handlers forward to logic_.
 */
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

#include <algorithm>
#include <vector>

namespace corvane::app {

namespace {

// Control texts are taken as Latin-1, one byte per character.
QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

}  // namespace

QString speedCaption(int speed) {
    return QString::fromStdString(program::speedCaption(speed));
}

CProgramOptions::CProgramOptions(model::RunState& run, SettingsAccess& settings, platform::Shell& shell,
                                 QIcon playIcon, QIcon browseIcon, QWidget* parent)
    : QDialog(parent), logic_(*this, run, settings, shell) {
    using program::ControlKind;
    setWindowTitle(text(program::kOptionsCaption));
    setObjectName(QString::number(program::IDD_PROGRAM_OPTIONS));
    setFixedSize(dluToPixelsX(program::kOptionsTemplateDlu.width),
                 dluToPixelsY(program::kOptionsTemplateDlu.height));
    setFont(dialogFont());
    // Group frames with their caption on the frame line, as the template was drawn for.
    setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid #b4bcc6; border-radius: 3px; margin-top: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 7px; padding: 0 3px; }"));

    // The template's controls: group boxes first, so that the controls drawn over them stay on
    // top; the push buttons last, left to right.
    const auto create = [&](const program::TemplateControl& c) {
        // Every case sets w except the drop-down list, which places itself and returns.
        QWidget* w = nullptr;
        switch (c.kind) {
            case ControlKind::GroupBox: {
                auto* group = new QGroupBox(text(c.text), this);
                // Only the speed group is kept, because setSpeedCaption retitles it; other groups
                // are owned only through the dialog as parent.
                if (c.id == program::IDC_SPEED_GROUP)
                    speedGroup_ = group;
                w = group;
                break;
            }
            case ControlKind::CheckBox: {
                auto* box = new QCheckBox(text(c.text), this);
                // Check boxes are kept by id; checkBox() returns nullptr for an id not in the
                // template.
                checkBoxes_[c.id] = box;
                w = box;
                break;
            }
            case ControlKind::Label:
                w = new QLabel(text(c.text), this);
                break;
            case ControlKind::DropDownList: {
                playTime_ = new QComboBox(this);
                for (const char* item : program::kPlayTimeItems) playTime_->addItem(text(item));
                // The template's height includes the open list; the closed box is as tall as
                // the style wants, centred on a line of the template's text.
                const QRect listRect = dluRect(c.dlu);
                playTime_->setObjectName(QString::number(c.id));
                playTime_->setGeometry(
                    QRect(listRect.topLeft(), QSize(listRect.width(), playTime_->sizeHint().height())));
                playTime_->move(listRect.left(),
                                listRect.top() - (playTime_->height() - dluToPixelsY(10)) / 2);
                // Returning skips the shared object-name and geometry steps below, which would
                // give back the template's full height.
                return;
            }
            case ControlKind::Edit:
                soundFile_ = new QLineEdit(this);
                w = soundFile_;
                break;
            case ControlKind::IconButton: {
                auto* b =
                    new QPushButton(c.id == program::IDC_PLAY_SOUND ? playIcon : browseIcon, QString(), this);
                b->setToolTip(text(c.text));
                b->setIconSize(QSize(16, 16));
                // Not auto-default, so focusing an icon button does not make it the button that
                // Enter presses.
                b->setAutoDefault(false);
                pushButtons_[c.id] = b;
                w = b;
                break;
            }
            case ControlKind::Slider:
                speed_ = new QSlider(Qt::Horizontal, this);
                speed_->setRange(program::kSpeedMin, program::kSpeedMax);
                speed_->setTickPosition(QSlider::TicksBelow);
                speed_->setTickInterval(program::kSpeedTickStep);
                speed_->setPageStep(program::kSpeedTickStep);
                w = speed_;
                break;
            case ControlKind::DefaultPushButton:
            case ControlKind::PushButton: {
                auto* b = new QPushButton(text(c.text), this);
                b->setDefault(c.kind == ControlKind::DefaultPushButton);
                // Only the template's default push button answers Enter; the others never become
                // default when focused.
                b->setAutoDefault(c.kind == ControlKind::DefaultPushButton);
                pushButtons_[c.id] = b;
                w = b;
                break;
            }
        }
        if (c.id != program::IDC_NONE)
            w->setObjectName(QString::number(c.id));
        w->setGeometry(dluRect(c.dlu));
    };
    const auto isPushButton = [](const program::TemplateControl& c) {
        return c.kind == ControlKind::DefaultPushButton || c.kind == ControlKind::PushButton;
    };
    // Three passes create the controls in stacking order, with later widgets lying above earlier
    // siblings: groups first, then every other non-button control in template order, then the
    // buttons.
    for (const program::TemplateControl& c : program::kOptionsControls)
        if (c.kind == ControlKind::GroupBox)
            create(c);
    for (const program::TemplateControl& c : program::kOptionsControls)
        if (c.kind != ControlKind::GroupBox && !isPushButton(c))
            create(c);
    std::vector<program::TemplateControl> buttons;
    for (const program::TemplateControl& c : program::kOptionsControls)
        if (isPushButton(c))
            buttons.push_back(c);
    // Sorting by x gives left-to-right creation and so, by Qt's default, a left-to-right tab order
    // among the buttons.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.dlu.x < b.dlu.x; });
    for (const program::TemplateControl& c : buttons) create(c);

    // The file chooser is kept as a member function object that onBrowse calls; a cancelled dialog
    // or an empty selection yields nullopt.
    chooser_ = [this]() -> std::optional<QString> {
        // The file dialog has no parent and no caption, directory or filter; it starts with the
        // initial name selected.
        QFileDialog dialog(nullptr, QString(), QString(), QString());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(text(program::kSoundDefaultExtension));
        dialog.selectFile(text(program::kSoundInitialName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };

    // open() runs before the connections, so values it writes into the widgets, such as the
    // slider's position, raise no handler in logic_.
    logic_.open();

    // From here on the slider reports every value change, including those made by write(), while
    // the check boxes report only clicks by the user.
    connect(speed_, &QSlider::valueChanged, this, [this](int position) { logic_.onSpeedScrolled(position); });
    connect(checkBox(IDC_SOUND_ON_START), &QCheckBox::clicked, this,
            [this] { logic_.onSoundOnStartClicked(); });
    connect(checkBox(IDC_ALWAYS_PLAY_AGAIN), &QCheckBox::clicked, this,
            [this] { logic_.onAlwaysPlayAgainClicked(); });
    // activated fires only on the user's choice, so selectPlayTime does not call back into logic_.
    connect(playTime_, &QComboBox::activated, this, [this] { logic_.onPlayTimeChosen(); });
    connect(pushButton(IDC_PLAY_SOUND), &QPushButton::clicked, this, &CProgramOptions::onPlay);
    connect(pushButton(IDC_BROWSE), &QPushButton::clicked, this, &CProgramOptions::onBrowse);
    connect(pushButton(IDC_DEFAULT), &QPushButton::clicked, this, &CProgramOptions::onDefault);
    connect(pushButton(program::IDOK), &QPushButton::clicked, this, &CProgramOptions::accept);
    connect(pushButton(program::IDCANCEL), &QPushButton::clicked, this, &CProgramOptions::reject);
}

CProgramOptions::~CProgramOptions() = default;

QCheckBox* CProgramOptions::checkBox(int id) const {
    const auto it = checkBoxes_.find(id);
    return it != checkBoxes_.end() ? it->second : nullptr;
}

QPushButton* CProgramOptions::pushButton(int id) const {
    const auto it = pushButtons_.find(id);
    return it != pushButtons_.end() ? it->second : nullptr;
}

program::OptionsValues CProgramOptions::read() const {
    program::OptionsValues v;
    v.alwaysOnTop = checkBox(IDC_ALWAYS_ON_TOP)->isChecked();
    v.alwaysHint = checkBox(IDC_ALWAYS_HINT)->isChecked();
    v.minimizeToTray = checkBox(IDC_MINIMIZE_TO_TRAY)->isChecked();
    v.alwaysPlayAgain = checkBox(IDC_ALWAYS_PLAY_AGAIN)->isChecked();
    v.playSoundOnStart = checkBox(IDC_SOUND_ON_START)->isChecked();
    // The play time is the list's index, and -1 when nothing is selected.
    v.playTime = playTime_->currentIndex();
    v.soundFile = soundFile_->text().toStdString();
    v.speed = speed_->value();
    return v;
}

void CProgramOptions::write(const program::OptionsValues& v) {
    checkBox(IDC_ALWAYS_ON_TOP)->setChecked(v.alwaysOnTop);
    checkBox(IDC_ALWAYS_HINT)->setChecked(v.alwaysHint);
    checkBox(IDC_MINIMIZE_TO_TRAY)->setChecked(v.minimizeToTray);
    checkBox(IDC_ALWAYS_PLAY_AGAIN)->setChecked(v.alwaysPlayAgain);
    checkBox(IDC_SOUND_ON_START)->setChecked(v.playSoundOnStart);
    selectPlayTime(v.playTime);
    soundFile_->setText(QString::fromStdString(v.soundFile));
    // Setting a different value emits valueChanged, which reaches logic_.onSpeedScrolled through
    // the connection above.
    speed_->setValue(v.speed);
}

void CProgramOptions::setSpeedCaption(const std::string& caption) {
    speedGroup_->setTitle(QString::fromStdString(caption));
}

void CProgramOptions::setSoundControlsEnabled(bool enabled) {
    soundFile_->setEnabled(enabled);
    pushButton(IDC_PLAY_SOUND)->setEnabled(enabled);
    pushButton(IDC_BROWSE)->setEnabled(enabled);
}

void CProgramOptions::setPlayTimeEnabled(bool enabled) {
    playTime_->setEnabled(enabled);
}

void CProgramOptions::selectPlayTime(int index) {
    // A play time the list does not hold (outside 0..6) shows no selection.
    playTime_->setCurrentIndex(index >= 0 && index < playTime_->count() ? index : -1);
}

void CProgramOptions::setSoundFile(const std::string& file) {
    soundFile_->setText(QString::fromStdString(file));
}

void CProgramOptions::onBrowse() {
    // Without a chooser, browsing behaves as if cancelled, and logic_ receives nullopt.
    const std::optional<QString> file = chooser_ ? chooser_() : std::nullopt;
    logic_.onBrowsed(file ? std::optional<std::string>(file->toStdString()) : std::nullopt);
}

void CProgramOptions::onPlay() {
    logic_.onPlay();
}

void CProgramOptions::onDefault() {
    logic_.onDefault();
}

void CProgramOptions::accept() {
    // logic_ handles OK before QDialog::accept closes the dialog and sets its result; Cancel goes
    // straight to reject, with no call into logic_.
    logic_.onOk();
    QDialog::accept();
}

}  // namespace corvane::app
