/*
 * Builds the list of top-level windows that could be the browser showing the game, and finds a
 * window's descendant by class or title fragments. A candidate is visible, not minimised and
 * titled, and larger than 450 x 400. Its class must contain no excluded fragment and its title
 * must not contain "Microsoft Store". Candidates keep the order the window system lists them in,
 * and the locator takes the first browser among them. Texts are clipped to the system's buffer
 * sizes, so the fragment tests see what a fixed buffer would hold.
 */
#include "discovery/window_enumeration.h"

#include <algorithm>
#include <cctype>

namespace corvane::discovery {

namespace {

// The window system's text buffers: a title is read into 250 characters, a class name into
// 100, a child's text into 16768, each including the terminating NUL.
constexpr std::size_t kTitleChars = 250 - 1;
constexpr std::size_t kClassChars = 100 - 1;
constexpr std::size_t kChildTextChars = 16768 - 1;

// Truncates to n characters; a shorter string is returned unchanged.
std::string clipped(std::string s, std::size_t n) {
    if (s.size() > n)
        s.resize(n);
    return s;
}

}  // namespace

// Built once, on the first call. The tests are case-sensitive substring tests, so "Button"
// excludes any class that contains it.
const std::vector<std::string_view>& excludedClassFragments() {
    static const std::vector<std::string_view> fragments{"ThumbnailClass",
                                                         "Button",
                                                         "Shell_TrayWnd",
                                                         "Progman",
                                                         "SysListView32",
                                                         "SHELLDLL_DefView",
                                                         "SysHeader",
                                                         "CabinetWClass",
                                                         "Desktop User Picture",
                                                         "DV2ControlHost",
                                                         "SideBar",
                                                         "tooltips_class",
                                                         "WorkerW",
                                                         "Internet Explorer_Hidden",
                                                         "ComboLBox",
                                                         "ThumbnailStackClass",
                                                         "#32770",
                                                         "libBRDlg",
                                                         "TCallMonitorForm",
                                                         "HwndWrapper",
                                                         "WindowsForms",
                                                         "ACMON",
                                                         "YahooBuddyMain",
                                                         "ROCKETDOCK",
                                                         "wndclass NumLock OSD",
                                                         "BasicWindow",
                                                         "TStarForm",
                                                         "RfFloatingBar",
                                                         "TForm1",
                                                         "Afx:0000000000400000:0",
                                                         "CompatWindowDesktop",
                                                         "StartMenuSearchPane",
                                                         "MagnifierWindow",
                                                         "SymHTMLDialog",
                                                         "Windows.UI.Core.CoreWindow",
                                                         "PokkiSimpleAppClass",
                                                         "OSKMainClass",
                                                         "CisMainWizard",
                                                         "OtakuSoftware",
                                                         "Qt5QWindow"};
    return fragments;
}

bool containsText(std::string_view text, std::string_view fragment, bool caseSensitive) {
    if (caseSensitive)
        return text.find(fragment) != std::string_view::npos;
    // Case folding works byte by byte through tolower on unsigned values, so only single-byte
    // letters fold.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto it = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    // An empty fragment always matches. The explicit test covers an empty text, where search
    // returns end.
    return it != text.end() || fragment.empty();
}

int collectBrowserCandidates(const platform::WindowSystem& ws, std::vector<WindowId>& list) {
    int added = 0;
    // Appends to the caller's list without clearing it and returns how many were added.
    for (WindowId w : ws.topLevelWindows()) {
        if (!ws.isVisible(w) || ws.isMinimised(w))
            continue;
        const std::string title = clipped(ws.title(w), kTitleChars);
        if (title.empty())
            continue;
        const std::string cls = clipped(ws.className(w), kClassChars);
        bool excluded = false;
        for (std::string_view f : excludedClassFragments()) {
            if (cls.find(f) != std::string::npos) {
                excluded = true;
                break;
            }
        }
        if (excluded || title.find("Microsoft Store") != std::string::npos)
            continue;
        const platform::Rect r = ws.windowRect(w);
        // The bounds are strict: 451 x 401 passes, but a width of 450 or a height of 400 is
        // dropped.
        if (r.width() <= 450 || r.height() <= 400)
            continue;
        list.push_back(w);
        ++added;
    }
    return added;
}

// Returns the first descendant, in the order descendants lists them, whose clipped text has every
// include fragment and no exclude fragment. An empty include list passes any text, but an empty
// text is always skipped. Returns kNoWindow when no descendant qualifies.
WindowId findChild(const platform::WindowSystem& ws, WindowId parent, bool byClass,
                   const std::vector<std::string>& include, const std::vector<std::string>& exclude,
                   bool caseSensitive) {
    for (WindowId child : ws.descendants(parent)) {
        const std::string text = clipped(byClass ? ws.className(child) : ws.title(child), kChildTextChars);
        if (text.empty())
            continue;
        bool pass = std::all_of(include.begin(), include.end(),
                                [&](const std::string& f) { return containsText(text, f, caseSensitive); });
        pass = pass && std::none_of(exclude.begin(), exclude.end(), [&](const std::string& f) {
                   return containsText(text, f, caseSensitive);
               });
        if (pass)
            return child;
    }
    return platform::kNoWindow;
}

WindowId findChildByClass(const platform::WindowSystem& ws, WindowId parent, std::string_view fragment,
                          bool caseSensitive) {
    // One include fragment and no excludes, tested against class names.
    return findChild(ws, parent, true, {std::string(fragment)}, {}, caseSensitive);
}

WindowId findChildByTitle(const platform::WindowSystem& ws, WindowId parent, std::string_view fragment,
                          bool caseSensitive) {
    // The same test against window titles.
    return findChild(ws, parent, false, {std::string(fragment)}, {}, caseSensitive);
}

}  // namespace corvane::discovery
