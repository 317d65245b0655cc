/*
 * Tests for collectBrowserCandidates and the findChild family, run against an in-memory window
 * table instead of a real desktop. TableWindows hands out ids in insertion order, and that order
 * doubles as front-to-back order for both the top-level list and the child lists. A window whose
 * parent is 0 counts as top level. Only the queries the enumeration makes carry real answers; the
 * rest return fixed values. Each test builds its own table, so ids start at 1 every time.
 */
#include <gtest/gtest.h>

#include <map>

#include "discovery/window_enumeration.h"

using namespace corvane;
using discovery::WindowId;
using platform::Rect;

namespace {

// A table of windows: just what the enumeration asks.
class TableWindows final : public platform::WindowSystem {
  public:
    // The defaults describe a visible, non-minimised 800 x 600 top-level window. Tests
    // brace-initialise in declaration order (class, title, rect, visible, minimised, parent), so
    // they only spell out the fields up to the last one they change.
    struct Win {
        std::string cls;
        std::string title;
        Rect rect{0, 0, 800, 600};
        bool visible = true;
        bool minimised = false;
        WindowId parent = 0;
    };
    // Ids run 1, 2, 3, … in call order, and order_ records that sequence so every listing is
    // deterministic.
    WindowId add(Win w) {
        WindowId id = next_++;
        wins_[id] = std::move(w);
        order_.push_back(id);
        return id;
    }

    std::vector<WindowId> topLevelWindows() const override {
        std::vector<WindowId> out;
        for (WindowId id : order_)
            if (wins_.at(id).parent == 0)
                out.push_back(id);
        return out;
    }
    // Depth-first pre-order: each child is followed by its whole subtree before the next sibling.
    // In the FindChild test the frame yields the empty child, then the titled host, then its
    // grandchild.
    std::vector<WindowId> descendants(WindowId p) const override {
        std::vector<WindowId> out;
        for (WindowId id : order_)
            if (wins_.at(id).parent == p) {
                out.push_back(id);
                auto sub = descendants(id);
                out.insert(out.end(), sub.begin(), sub.end());
            }
        return out;
    }
    // Only isWindow tolerates unknown ids. The other queries use at(), which throws
    // std::out_of_range for an id never added.
    bool isWindow(WindowId w) const override { return wins_.count(w) != 0; }
    bool isVisible(WindowId w) const override { return wins_.at(w).visible; }
    bool isMinimised(WindowId w) const override { return wins_.at(w).minimised; }
    std::string title(WindowId w) const override { return wins_.at(w).title; }
    std::string className(WindowId w) const override { return wins_.at(w).cls; }
    Rect windowRect(WindowId w) const override { return wins_.at(w).rect; }
    WindowId desktopWindow() const override { return 999; }
    WindowId foregroundWindow() const override { return 0; }
    bool setForegroundWindow(WindowId) override { return false; }
    WindowId windowFromPoint(platform::Point) const override { return 0; }
    WindowId parent(WindowId w) const override { return wins_.at(w).parent; }
    bool resizeWindow(WindowId, std::int32_t, std::int32_t) override { return false; }
    WindowId findTopLevel(const std::string&, const std::string&) const override { return 0; }

  private:
    // Starting at 1 keeps 0 free to mean "no parent", and 0u is also what the finders return when
    // nothing matches.
    WindowId next_ = 1;
    std::map<WindowId, Win> wins_;
    std::vector<WindowId> order_;
};

}  // namespace

// The rect cases show the size limits: {10, 10, 461, 411} is 451 x 401 and passes, but a width of
// 450 or a height of 400 fails, so both dimensions must be strictly greater. The lower-case class
// passing where the mixed-case one fails shows that class fragments match case-sensitively.
TEST(CollectBrowserCandidates, AppliesEveryFilterInOrder) {
    struct Case {
        const char* what;
        TableWindows::Win win;
        bool candidate;
    };
    const Case cases[] = {
        {"plain browser", {"Chrome_WidgetWin_1", "Game - Chromium"}, true},
        {"hidden", {"Chrome_WidgetWin_1", "Game", {0, 0, 800, 600}, false}, false},
        {"minimised", {"Chrome_WidgetWin_1", "Game", {0, 0, 800, 600}, true, true}, false},
        {"no title", {"Chrome_WidgetWin_1", ""}, false},
        {"class merely contains a fragment", {"MyButtonHost", "Tool"}, false},
        {"fragments are case-sensitive", {"mybuttonhost", "Tool"}, true},
        {"last fragment of the table", {"Qt5QWindowIcon", "Some app"}, false},
        {"store window", {"ApplicationFrameWindow", "Microsoft Store"}, false},
        {"451 x 401", {"Chrome_WidgetWin_1", "Game", {10, 10, 461, 411}}, true},
        {"450 wide", {"Chrome_WidgetWin_1", "Game", {0, 0, 450, 800}}, false},
        {"400 high", {"Chrome_WidgetWin_1", "Game", {0, 0, 800, 400}}, false},
    };
    for (const Case& c : cases) {
        TableWindows ws;
        WindowId id = ws.add(c.win);
        std::vector<WindowId> list;
        // The return value is the number of windows appended, so it must equal the growth of list.
        const int n = discovery::collectBrowserCandidates(ws, list);
        EXPECT_EQ(n, c.candidate ? 1 : 0) << c.what;
        EXPECT_EQ(list, c.candidate ? std::vector<WindowId>{id} : std::vector<WindowId>{}) << c.what;
    }
}

// The preset 77 survives at the front, which proves the function appends rather than clearing. The
// taskbar between a and b is dropped without disturbing their relative order.
TEST(CollectBrowserCandidates, KeepsFrontToBackOrderAndAppends) {
    TableWindows ws;
    WindowId a = ws.add({"Chrome_WidgetWin_1", "A"});
    ws.add({"Shell_TrayWnd", "Taskbar", {0, 0, 1280, 1024}});
    WindowId b = ws.add({"MozillaWindowClass", "B"});
    std::vector<WindowId> list{77};
    EXPECT_EQ(discovery::collectBrowserCandidates(ws, list), 2);
    EXPECT_EQ(list, (std::vector<WindowId>{77, a, b}));
}

TEST(FindChild, ByClassOrTitleWithOrWithoutCase) {
    TableWindows ws;
    WindowId frame = ws.add({"ApplicationFrameWindow", "Game"});
    ws.add({"", "", {}, true, false, frame});  // empty texts are skipped
    WindowId title = ws.add({"Host", "Game - microsoft EDGE", {}, true, false, frame});
    WindowId grandchild = ws.add({"Chrome_RenderWidgetHostHWND", "x", {}, true, false, title});
    // With the last argument false, the mixed-case needle finds the lower/upper-case title, so
    // false means case-insensitive.
    EXPECT_EQ(discovery::findChildByTitle(ws, frame, "Microsoft Edge", false), title);
    EXPECT_EQ(discovery::findChildByTitle(ws, frame, "Microsoft Edge", true), 0u);
    // The grandchild sits under the titled host, not directly under the frame, so class search
    // covers the whole subtree.
    EXPECT_EQ(discovery::findChildByClass(ws, frame, "chrome_renderwidgethosthwnd", false), grandchild);
    // The grandchild's class contains "HWND", and the "Host" window lacks "Render", so nothing
    // qualifies.
    EXPECT_EQ(discovery::findChild(ws, frame, true, {"Render", "Host"}, {"HWND"}, true), 0u);
    EXPECT_EQ(discovery::findChild(ws, frame, true, {"Host"}, {"Render"}, true), title);
}
