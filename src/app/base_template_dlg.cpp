/*
 * Builds and runs the main skinned window. The constructor hands the services to the portable
 * dialog logic. initDialog then lays out the template's controls from dialog units, builds the
 * menu bar and tray menu from the program's tables, connects the four bitmap buttons to the
 * controller's commands, and applies the high-resolution rule. Menu actions go through onCommand
 * to the logic, which calls back into the host methods here: options, About, bug report, support
 * and close. Button clicks reach the controller only after setCommands has supplied it.
 * hideToTray, restoreFromTray and closeEvent keep inTray_ and the tray icon's visibility in step.
 */
#include "app/base_template_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <sstream>

#include "app/about_dlg.h"
#include "app/device_pixels.h"
#include "app/dialog_units.h"
#include "app/program_options.h"
#include "app/qt_image.h"

namespace corvane::app {

namespace {

// A bitmap that converts to a null pixmap gives an empty QIcon rather than an icon built from a
// null pixmap.
QIcon iconFrom(imaging::ResourceStore& resources, int id) {
    const QPixmap pixmap = toQPixmap(resources.bitmap(id));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace

// The initialisers rely on declaration order: services_ is moved in before logic_ and panel_ read
// from it. logic_ receives *this before initDialog has built anything.
CBaseTemplateDlg::CBaseTemplateDlg(MainDialogServices services, MainDialogOptions options, QWidget* parent)
    : CSkinDialog(services.resources, kSkinId, parent),
      services_(std::move(services)),
      options_(std::move(options)),
      logic_({*this, services_.run, services_.settings, services_.shell, services_.gameLayout,
              services_.random, services_.clock}),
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
    // The client size comes from the main template's dialog units; applyHighResolutionRule may
    // replace the outer size afterwards.
    setClientSize(
        QSize(dluToPixelsX(program::kMainTemplateDlu.width), dluToPixelsY(program::kMainTemplateDlu.height)));

    // The icon is kept in a member because the tray icon reuses it.
    windowIcon_ = iconFrom(resources_, kIconId);
    setWindowIcon(windowIcon_);

    // The template's controls: the hint panel, and two that are never shown.
    panel_->setGeometry(dluRect(program::kHintPanelDlu));
    auto* hiddenStatic = new QLabel(client());
    hiddenStatic->setObjectName(QString::number(program::IDC_HIDDEN_STATIC));
    hiddenStatic->setGeometry(dluRect(program::kHiddenStaticDlu));
    hiddenStatic->hide();
    auto* testButton = new QPushButton(QString::fromLatin1(program::kTestButtonText), client());
    testButton->setObjectName(QString::number(program::IDC_TEST));
    testButton->setGeometry(dluRect(program::kTestButtonDlu));
    testButton->hide();

    // The options dialog's play and browse buttons.
    browseIcon_ = iconFrom(resources_, program::kBrowseIconId);
    playIcon_ = iconFrom(resources_, program::kPlayIconId);

    // This runs once the menus, client size and icons exist, and before the buttons are placed.
    logic_.initDialog();

    // The buttons, in client pixels; Show Hint is the default button.
    for (const program::MainButton& b : program::kMainButtons) {
        // The program's rectangle (left, top, right, bottom style) is converted to Qt's x, y,
        // width, height.
        const platform::Rect r = *program::buttonRect(b.id, true);
        button(b.id)->setGeometry(r.left, r.top, r.width(), r.height());
    }
    // makeDefault also starts the button in its hover look.
    button(program::kDefaultButton)->makeDefault();
    // commands_ is tested at click time, so clicks before setCommands do nothing.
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

    // This runs after the buttons are placed, since the rule may move the panel and resize the
    // whole window.
    applyHighResolutionRule();

    tray_.setIcon(windowIcon_);
    tray_.setToolTip(QString::fromLatin1(kTrayTip));
    tray_.setContextMenu(&trayMenu_);
    // A double-click restores the window. A context click only activates it; Qt shows the context
    // menu set above by itself.
    connect(&tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
        else if (reason == QSystemTrayIcon::Context)
            activateWindow();
    });
}

void CBaseTemplateDlg::buildMenus() {
    // Each action stores its command id in its data and sends it to onCommand when triggered; the
    // bool result is ignored.
    const auto add = [this](QMenu* menu, const QString& text, int id) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    };
    QMenu* popup = nullptr;
    // kMainMenu is a flat list; consecutive items with the same popup title share one menu. For
    // example, titles "A", "A", "B" give two menus. A title that recurs after another starts a
    // second menu of that name.
    for (const program::MenuItem& item : program::kMainMenu) {
        if (popup == nullptr || popup->title() != QLatin1String(item.popup))
            popup = menuBar_->addMenu(QString::fromLatin1(item.popup));
        // A null text marks a separator.
        if (item.text == nullptr)
            popup->addSeparator();
        else
            add(popup, QString::fromLatin1(item.text), item.command);
    }
    // The tray menu's title is the first item's popup, so kTrayMenu must not be empty.
    trayMenu_.setTitle(QString::fromLatin1(program::kTrayMenu.front().popup));
    for (const program::MenuItem& item : program::kTrayMenu) {
        if (item.text == nullptr)
            trayMenu_.addSeparator();
        else
            add(&trayMenu_, QString::fromLatin1(item.text), item.command);
    }
}

// The DPI comes from the option if given, else from the primary screen's logical DPI truncated to
// int, else 96 x 96. The rule sees only the sum: 96 + 96 = 192, 144 + 144 = 288.
void CBaseTemplateDlg::applyHighResolutionRule() {
    platform::Size dpi{96, 96};
    if (options_.dpi) {
        dpi = *options_.dpi;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = {static_cast<int>(screen->logicalDotsPerInchX()),
               static_cast<int>(screen->logicalDotsPerInchY())};
    }
    dpiSum_ = dpi.width + dpi.height;
    const QSize skin = skinSize();
    const std::optional<platform::Size> window =
        program::highResolutionWindowSize(dpiSum_, {skin.width(), skin.height()});
    // When the rule returns no size, the panel keeps its dialog-unit geometry and the window keeps
    // the template's size.
    if (!window)
        return;  // the template's size
    // The high-resolution panel rectangle is used as pixels directly, with no dialog-unit
    // conversion.
    panel_->setGeometry(toQRect(program::kHintPanelHighResolution));
    setWindowOuterSize(QSize(window->width, window->height));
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

// This shifts the four bitmap buttons vertically by dy; a negative dy moves them up.
void CBaseTemplateDlg::moveButtons(int dy) {
    for (CBitmapBtn* b : {&autoPlayButton(), &showHintButton(), &playHintButton(), &collapseButton()})
        b->move(b->x(), b->y() + dy);
}

// Only the client height changes: a height of 300 with dh = -80 becomes 220, and the width stays
// the same.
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
    // The backend's cursor is in device pixels, Qt's widgets in logical ones.
    return QApplication::widgetAt(logicalFromDevice(screen)) == &autoPlayButton();
}

// The window is shown, raised and activated before the tray icon is hidden.
void CBaseTemplateDlg::restoreFromTray() {
    showNormal();
    raise();
    activateWindow();
    tray_.hide();
    inTray_ = false;
}

void CBaseTemplateDlg::applyTopmost(bool on) {
    // Returning early avoids the hide and re-show that changing the flag causes.
    if (topmost() == on)
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides the window when it changes flags
    // The window is re-shown only if it was visible, so a window hidden in the tray stays hidden.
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
    // The base handler runs first. A state change that leaves the window minimised is reported to
    // the controller, once one is set.
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && commands_)
        commands_->minimizeRequested();
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
    tray_.hide();
    inTray_ = false;
    // A dialog's close finishes it only while it is shown; hidden in the tray, the tray's Exit
    // must end the program all the same.
    const bool hidden = !isVisible();
    CSkinDialog::closeEvent(event);
    if (hidden && event->isAccepted())
        done(QDialog::Rejected);
}

// ---- commands ----

void CBaseTemplateDlg::callSupport(program::SupportEntry entry) {
    platform::Shell& shell = services_.shell;
    // Each entry calls its support function with the shell; an entry outside these three does
    // nothing.
    switch (entry) {
        case program::SupportEntry::HelpFile:
            support::HelpFile(shell);
            break;
        case program::SupportEntry::Forum:
            support::Forum(shell);
            break;
        case program::SupportEntry::RequestAFeature:
            support::RequestAFeature(shell);
            break;
    }
}

int CBaseTemplateDlg::runModal(QDialog& dialog) {
    // An injected runner replaces exec() and its result is returned as is.
    return options_.runModal ? options_.runModal(dialog) : dialog.exec();
}

bool CBaseTemplateDlg::runProgramOptions() {
    CProgramOptions dialog(services_.run, services_.settings, services_.shell, playIcon_, browseIcon_, this);
    // The caller learns only whether the dialog was accepted.
    return runModal(dialog) == QDialog::Accepted;
}

void CBaseTemplateDlg::runAbout() {
    CAboutDlg dialog(resources_, services_.shell, this);
    runModal(dialog);
}

void CBaseTemplateDlg::runBugReport(const std::string& topic, platform::WindowId gameWindow) {
    support::BugReportInfo info;
    // The version line is the caption followed by the version number in parentheses.
    info.version = std::string(kMainCaption) + " (" + version::kNumber + ")";
    info.screen = describeScreen();
    info.settings = describeSettings();
    info.folder = options_.bugReportFolder;
    // An injected report function replaces the support library's modal bug report.
    if (options_.bugReport)
        options_.bugReport(topic, gameWindow, info);
    else
        support::BugReport(topic, gameWindow, info);
}

std::string CBaseTemplateDlg::describeSettings() const {
    return program::describeSettings(services_.run.settings);
}

// The text has one line per screen (name, geometry, logical DPI, device pixel ratio), then the DPI
// sum the rule used, then the game's window, screen kind and anchor as the logic reports them.
std::string CBaseTemplateDlg::describeScreen() const {
    std::ostringstream out;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        out << "Screen " << screen->name().toStdString() << ": " << g.width() << " x " << g.height() << " at "
            << g.x() << "," << g.y() << ", " << screen->logicalDotsPerInchX() << " x "
            << screen->logicalDotsPerInchY() << " dpi, scale " << screen->devicePixelRatio() << "\n";
    }
    out << "Resolution rule: dpi sum " << dpiSum_ << "\n";
    const GameLayout layout = logic_.gameLayout();
    out << "Game window: " << layout.window << "\nScreen kind: " << layout.screenKind
        << "\nAnchor: " << layout.anchor.x << "," << layout.anchor.y;
    return out.str();
}

}  // namespace corvane::app
