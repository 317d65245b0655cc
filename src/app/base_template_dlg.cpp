#include "app/base_template_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <sstream>

#include "app/about_dlg.h"
#include "app/dialog_units.h"
#include "app/program_options.h"
#include "app/qt_image.h"

namespace corvane::app {

namespace {

constexpr int kTemplateWidthDlu = 151;
constexpr int kTemplateHeightDlu = 202;
constexpr int kHighResolutionDpiSum = 194;

QIcon iconFrom(imaging::ResourceStore& resources, int id) {
    const QPixmap pixmap = toQPixmap(resources.bitmap(id));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(MainDialogServices services, MainDialogOptions options, QWidget* parent)
    : CSkinDialog(services.resources, kSkinId, parent),
      services_(std::move(services)),
      options_(std::move(options)),
      panel_(new HintPanel(services_.display, client())),
      menuBar_(new QMenuBar(this)) {
    initDialog();
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    tray_.hide();
}

void CBaseTemplateDlg::initDialog() {
    setObjectName(QStringLiteral("CBaseTemplateDlg"));
    setWindowTitle(QString::fromLatin1(kMainCaption));
    // A popup with caption, system menu and minimize box; not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildMenus();
    setMenuBarWidget(menuBar_);
    setClientSize(QSize(dluToPixelsX(kTemplateWidthDlu), dluToPixelsY(kTemplateHeightDlu)));

    windowIcon_ = iconFrom(resources_, kIconId);
    setWindowIcon(windowIcon_);

    // The template's controls: the hint panel, and two that are never shown.
    panel_->setGeometry(dluRect(5, 7, 141, 109));
    auto* hiddenStatic = new QLabel(client());
    hiddenStatic->setObjectName(QStringLiteral("1010"));
    hiddenStatic->setGeometry(dluRect(82, 145, 37, 8));
    hiddenStatic->hide();
    auto* testButton = new QPushButton(QStringLiteral("TEST"), client());
    testButton->setObjectName(QStringLiteral("1011"));
    testButton->setGeometry(dluRect(50, 188, 50, 14));
    testButton->hide();

    // The options dialog's play and browse buttons.
    browseIcon_ = iconFrom(resources_, 134);
    playIcon_ = iconFrom(resources_, 133);

    model::RunState& run = services_.run;
    run.settings = services_.settings.load();
    applyTopmost(run.settings.AlwaysOnTop);
    if (run.settings.PlaySoundOnStart && !run.settings.SoundFile.empty())
        services_.shell.playWavAsync(services_.settings.soundPath(run.settings.SoundFile));

    SetStatusText(2, "Games: 0", true);
    SetStatusText(4, "Wins: 0", true);

    // The buttons, in client pixels; Show Hint is the default button.
    showHintButton().setGeometry(7, 237, 102, 30);
    playHintButton().setGeometry(7, 266, 102, 30);
    autoPlayButton().setGeometry(114, 236, 102, 30);
    collapseButton().setGeometry(114, 266, 102, 30);
    showHintButton().makeDefault();
    connect(&autoPlayButton(), &QPushButton::clicked, this, [this] {
        if (commands_)
            commands_->toggleAutoPlay();
    });
    connect(&showHintButton(), &QPushButton::clicked, this, [this] {
        if (commands_)
            commands_->showHint();
    });
    connect(&playHintButton(), &QPushButton::clicked, this, [this] {
        if (commands_)
            commands_->playHint();
    });
    connect(&collapseButton(), &QPushButton::clicked, this, [this] {
        if (commands_)
            commands_->collapseExpand();
    });

    applyHighResolutionRule();

    tray_.setIcon(windowIcon_);
    tray_.setToolTip(QString::fromLatin1(kTrayTip));
    tray_.setContextMenu(&trayMenu_);
    connect(&tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
        else if (reason == QSystemTrayIcon::Context)
            activateWindow();
    });
}

void CBaseTemplateDlg::buildMenus() {
    const auto add = [this](QMenu* menu, const QString& text, int id) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    };
    QMenu* options = menuBar_->addMenu(QStringLiteral("Options"));
    add(options, QStringLiteral("Program options"), ID_PROGRAM_OPTIONS);
    options->addSeparator();
    add(options, QStringLiteral("Request a feature"), ID_REQUEST_FEATURE);
    QMenu* rooms = menuBar_->addMenu(QStringLiteral("Rooms"));
    add(rooms, QStringLiteral("Pogo"), ID_POGO);
    QMenu* help = menuBar_->addMenu(QStringLiteral("Help"));
    add(help, QStringLiteral("About Corvane"), ID_ABOUT);
    help->addSeparator();
    add(help, QStringLiteral("Website"), ID_WEBSITE);
    add(help, QStringLiteral("Instructions"), ID_INSTRUCTIONS);
    help->addSeparator();
    add(help, QStringLiteral("&Submit a bug report"), ID_BUG_REPORT);

    trayMenu_.setTitle(QStringLiteral("POPUP"));
    add(&trayMenu_, QStringLiteral("Restore"), ID_TRAY_RESTORE);
    trayMenu_.addSeparator();
    add(&trayMenu_, QStringLiteral("Options"), ID_TRAY_OPTIONS);
    trayMenu_.addSeparator();
    add(&trayMenu_, QStringLiteral("Exit"), ID_APP_EXIT);
}

void CBaseTemplateDlg::applyHighResolutionRule() {
    platform::Size dpi{96, 96};
    if (options_.dpi) {
        dpi = *options_.dpi;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = {static_cast<int>(screen->logicalDotsPerInchX()),
               static_cast<int>(screen->logicalDotsPerInchY())};
    }
    dpiSum_ = dpi.width + dpi.height;
    if (dpiSum_ < kHighResolutionDpiSum)
        return;  // the template's size
    panel_->setGeometry(8, 11, 220, 180);
    const double f = dpiSum_ >= 290 ? 1.39 : dpiSum_ >= 242 ? 1.21 : 1.18;
    const QSize skin = skinSize();
    setWindowOuterSize(QSize(static_cast<int>(skin.width() * 1.03), static_cast<int>(skin.height() * f)));
}

// ---- the controller's view ----

void CBaseTemplateDlg::setAutoPlayLook(bool on, bool expanded) {
    expanded_ = expanded ? 1 : 0;
    SetAutoPlayLook(on);
}

void CBaseTemplateDlg::setExpandedLook(bool expanded) {
    expanded_ = expanded ? 1 : 0;
    SetExpandedLook(expanded);
}

void CBaseTemplateDlg::setHintPanelVisible(bool visible) {
    panel_->setVisible(visible);
}

void CBaseTemplateDlg::moveButtons(int dy) {
    for (CBitmapBtn* b : {&autoPlayButton(), &showHintButton(), &playHintButton(), &collapseButton()})
        b->move(b->x(), b->y() + dy);
}

void CBaseTemplateDlg::changeWindowHeight(int dh) {
    const platform::Size c = clientSize();
    setClientSize(QSize(c.width, c.height + dh));
}

void CBaseTemplateDlg::setShowHintEnabled(bool enabled) {
    showHintButton().setEnabled(enabled);
}

void CBaseTemplateDlg::setCollapseButtonText(const std::string& text) {
    collapseButton().setText(QString::fromStdString(text));
}

void CBaseTemplateDlg::hideToTray() {
    // Without a notification area a hidden window could never come back: it stays minimised.
    if (!options_.trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable()))
        return;
    hide();
    tray_.show();
    inTray_ = true;
}

bool CBaseTemplateDlg::isAutoPlayButtonAt(platform::Point screen) const {
    return QApplication::widgetAt(QPoint(screen.x, screen.y)) == &autoPlayButton();
}

void CBaseTemplateDlg::restoreFromTray() {
    showNormal();
    raise();
    activateWindow();
    tray_.hide();
    inTray_ = false;
}

void CBaseTemplateDlg::applyTopmost(bool on) {
    if (topmost() == on)
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides the window when it changes flags
    if (wasVisible) {
        show();
        if (on) {
            raise();
            activateWindow();
        }
    }
}

bool CBaseTemplateDlg::topmost() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && commands_)
        commands_->minimizeRequested();
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
    tray_.hide();
    inTray_ = false;
    CSkinDialog::closeEvent(event);
}

// ---- commands ----

bool CBaseTemplateDlg::onCommand(int id) {
    platform::Shell& shell = services_.shell;
    switch (id) {
        case ID_PROGRAM_OPTIONS:
        case ID_TRAY_OPTIONS:
            programOptions();
            return true;
        case ID_REQUEST_FEATURE:
            support::RequestAFeature(shell);
            return true;
        case ID_ABOUT:
            about();
            return true;
        case ID_WEBSITE:
            support::Forum(shell);
            return true;
        case ID_BUG_REPORT:
            bugReport();
            return true;
        case ID_POGO:
            shell.openUrl(kGamePageUrl);
            return true;
        case ID_INSTRUCTIONS:
            support::HelpFile(shell);
            return true;
        case ID_TRAY_RESTORE:
            restoreFromTray();
            return true;
        case ID_APP_EXIT:
            close();
            return true;
        default:
            return false;
    }
}

int CBaseTemplateDlg::runModal(QDialog& dialog) {
    return options_.runModal ? options_.runModal(dialog) : dialog.exec();
}

void CBaseTemplateDlg::programOptions() {
    CProgramOptions dialog(services_.run, services_.settings, services_.shell, playIcon_, browseIcon_, this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    services_.run.settings = services_.settings.load();
    applyTopmost(services_.run.settings.AlwaysOnTop);
}

void CBaseTemplateDlg::about() {
    CAboutDlg dialog(resources_, services_.shell, this);
    runModal(dialog);
}

void CBaseTemplateDlg::bugReport() {
    const GameLayout layout = services_.gameLayout ? services_.gameLayout() : GameLayout{};
    if (layout.screenKind != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Screen: %d:%d,%d", layout.screenKind, layout.anchor.x,
                      layout.anchor.y);
        SetStatusText(3, text, true);
    }
    support::BugReportInfo info;
    info.version = std::string(kMainCaption) + " (" + version::kNumber + ")";
    info.screen = describeScreen();
    info.settings = describeSettings();
    info.folder = options_.bugReportFolder;
    if (options_.bugReport)
        options_.bugReport("hlpmenu", layout.window, info);
    else
        support::BugReport("hlpmenu", layout.window, info);
    SetStatusText(3, " ", true);
}

std::string CBaseTemplateDlg::describeSettings() const {
    const model::SettingValues& s = services_.run.settings;
    std::ostringstream out;
    out << "PlaySpeed: " << s.PlaySpeed << "\nAlwaysHint: " << s.AlwaysHint
        << "\nMinimizeToTray: " << s.MinimizeToTray << "\nAlwaysOnTop: " << s.AlwaysOnTop
        << "\nAlwaysPlayAgain: " << s.AlwaysPlayAgain << "\nPlayTime: " << s.PlayTime
        << "\nPlaySoundOnStart: " << s.PlaySoundOnStart << "\nSoundFile: " << s.SoundFile;
    return out.str();
}

std::string CBaseTemplateDlg::describeScreen() const {
    std::ostringstream out;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        out << "Screen " << screen->name().toStdString() << ": " << g.width() << " x " << g.height() << " at "
            << g.x() << "," << g.y() << ", " << screen->logicalDotsPerInchX() << " x "
            << screen->logicalDotsPerInchY() << " dpi, scale " << screen->devicePixelRatio() << "\n";
    }
    out << "Resolution rule: dpi sum " << dpiSum_ << "\n";
    const GameLayout layout = services_.gameLayout ? services_.gameLayout() : GameLayout{};
    out << "Game window: " << layout.window << "\nScreen kind: " << layout.screenKind
        << "\nAnchor: " << layout.anchor.x << "," << layout.anchor.y;
    return out.str();
}

}  // namespace corvane::app
