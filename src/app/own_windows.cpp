/*
 * Merges the program's own top-level Qt widgets into the backend's window system. An own window's
 * id is derived from its widget's address with the top bit set, and isOwn tells own ids from
 * backend ids by that bit alone. Each query on an own id finds the widget again; every other id
 * goes to the backend unchanged.
 */
#include "app/own_windows.h"

#include <QApplication>
#include <QWidget>

namespace corvane::app {

namespace {
// Backend ids never use the top bit (X11 ids are 29 bits, simulated ones small counters).
constexpr platform::WindowId kOwnTag = platform::WindowId{1} << 63;
}  // namespace

platform::WindowId OwnWindows::idOf(const QWidget& widget) {
    // The address is shifted right by 4 before tagging, so the id is not the pointer itself.
    // widget() recovers a widget only by recomputing idOf for each live top-level widget, never by
    // casting the id back.
    return kOwnTag | static_cast<platform::WindowId>(reinterpret_cast<std::uintptr_t>(&widget) >> 4);
}

bool OwnWindows::isOwn(platform::WindowId w) {
    return (w & kOwnTag) != 0;
}

QWidget* OwnWindows::widget(platform::WindowId w) {
    // This is a linear scan on every query. A destroyed widget is no longer listed, so its id
    // yields nullptr and the queries below answer false, empty or a zero rect.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (idOf(*top) == w)
            return top;
    return nullptr;
}

std::vector<platform::WindowId> OwnWindows::topLevelWindows() const {
    std::vector<platform::WindowId> out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isWindow())
            out.push_back(idOf(*top));
    const std::vector<platform::WindowId> rest = backend_.topLevelWindows();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::vector<platform::WindowId> OwnWindows::descendants(platform::WindowId parent) const {
    // Own windows are reported without children; parent and resizeWindow below likewise answer
    // kNoWindow and false for them.
    return isOwn(parent) ? std::vector<platform::WindowId>{} : backend_.descendants(parent);
}

bool OwnWindows::isWindow(platform::WindowId w) const {
    return isOwn(w) ? widget(w) != nullptr : backend_.isWindow(w);
}

bool OwnWindows::isVisible(platform::WindowId w) const {
    if (!isOwn(w))
        return backend_.isVisible(w);
    const QWidget* top = widget(w);
    return top != nullptr && top->isVisible();
}

bool OwnWindows::isMinimised(platform::WindowId w) const {
    if (!isOwn(w))
        return backend_.isMinimised(w);
    const QWidget* top = widget(w);
    return top != nullptr && top->isMinimized();
}

std::string OwnWindows::title(platform::WindowId w) const {
    if (!isOwn(w))
        return backend_.title(w);
    const QWidget* top = widget(w);
    return top != nullptr ? top->windowTitle().toStdString() : std::string();
}

std::string OwnWindows::className(platform::WindowId w) const {
    if (!isOwn(w))
        return backend_.className(w);
    const QWidget* top = widget(w);
    // The object name is reported as the class name, so a widget given a name with setObjectName
    // matches a className query.
    return top != nullptr ? top->objectName().toStdString() : std::string();
}

platform::Rect OwnWindows::windowRect(platform::WindowId w) const {
    if (!isOwn(w))
        return backend_.windowRect(w);
    const QWidget* top = widget(w);
    if (top == nullptr)
        return {};
    const QRect r = top->frameGeometry();
    // Right and bottom are left plus width and top plus height, one past the frame's last pixel.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool OwnWindows::setForegroundWindow(platform::WindowId w) {
    if (!isOwn(w))
        return backend_.setForegroundWindow(w);
    QWidget* top = widget(w);
    if (top == nullptr)
        return false;
    top->raise();
    // True means only that the widget was found, after raising it and asking for activation.
    top->activateWindow();
    return true;
}

platform::WindowId OwnWindows::parent(platform::WindowId w) const {
    return isOwn(w) ? platform::kNoWindow : backend_.parent(w);
}

bool OwnWindows::resizeWindow(platform::WindowId w, std::int32_t width, std::int32_t height) {
    return isOwn(w) ? false : backend_.resizeWindow(w, width, height);
}

platform::WindowId OwnWindows::findTopLevel(const std::string& className, const std::string& title) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Own windows are searched first and must be visible and match both the object name and
        // the title exactly; only when none matches is the backend asked.
        if (top->isWindow() && top->isVisible() && top->objectName().toStdString() == className &&
            top->windowTitle().toStdString() == title)
            return idOf(*top);
    }
    return backend_.findTopLevel(className, title);
}

}  // namespace corvane::app
