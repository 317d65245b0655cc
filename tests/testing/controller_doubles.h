#pragma once
// Test doubles of the controller's collaborators and view, driven by a virtual event loop.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controller/controller.h"
#include "controller/view.h"
#include "input/mouse.h"
#include "model/contracts.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/fake_devices.h"

namespace corvane::testing {

inline model::ScreenCode runningCode() {
    auto c = model::ScreenCode::blank();
    c.set(3);  // some control of the running game
    return c;
}
inline model::ScreenCode panelCode() {
    auto c = model::ScreenCode::blank();
    c.set(model::kPosEndOfGamePanel);
    return c;
}

// A game reader whose answers the test sets. readScreen returns the next scripted code, or
// repeats the last one; playActions records the list and pauses (pumping) like the real one.
class ScriptedReader final : public model::GameReader {
  public:
    explicit ScriptedReader(sim::VirtualEventLoop& loop) : loop_(loop) {}

    bool windowKnown = true;
    bool areaKnown = true;
    bool inForeground = true;
    bool settling = false;
    bool locatable = true;  // what locateGame finds
    std::deque<model::ScreenCode> script;
    model::ScreenCode current = runningCode();
    std::uint32_t playPauseMs = 0;  // virtual time one playActions call takes, pumping
    Notices notes;                  // what notices() reports

    int locateCalls = 0;
    std::vector<std::uint64_t> readTimes;
    std::vector<model::ActionList> played;
    std::vector<std::uint64_t> bringTimes;

    bool locateGame() override {
        ++locateCalls;
        if (locatable)
            windowKnown = areaKnown = true;
        return locatable;
    }
    bool isGameWindowKnown() const override { return windowKnown; }
    bool isGameAreaKnown() const override { return areaKnown; }
    bool isGameInForeground() const override { return areaKnown && inForeground; }
    bool bringGameToFront() override {
        bringTimes.push_back(loop_.now());
        inForeground = true;
        return true;
    }
    platform::Point gameAnchor() const override { return {100, 100}; }
    bool windowSettling() const override { return settling; }
    bool browserPrepared() const override { return !settling; }
    Notices notices() const override { return notes; }
    model::ScreenCode readScreen() override {
        readTimes.push_back(loop_.now());
        if (!script.empty()) {
            current = script.front();
            script.pop_front();
        }
        return current;
    }
    bool playActions(const model::ActionList& codes) override {
        played.push_back(codes);
        input::waitPumping(loop_, playPauseMs);
        return true;
    }

  private:
    sim::VirtualEventLoop& loop_;
};

// An engine that answers `answer` at once, or, when a search is set up, starts a search
// that ends `searchMs` later (in virtual time) with `searchMove`.
class FakeChooser final : public model::ActionChooser {
  public:
    FakeChooser(model::RunState& run, sim::VirtualEventLoop& loop) : run_(run), loop_(loop) {}

    model::ActionList answer;
    std::optional<std::uint64_t> searchMs;  // the next call starts a search of this length
    platform::Point searchMove{-1, -1};
    std::vector<model::ScreenCode> asked;

    model::ActionList chooseAction(const model::ScreenCode& code) override {
        asked.push_back(code);
        if (!searchMs)
            return answer;
        run_.engineBusy.store(true, std::memory_order_release);
        loop_.schedule(loop_.now() + *searchMs, [this, move = searchMove] {
            run_.bestMove.store(move);
            run_.engineBusy.store(false, std::memory_order_release);
        });
        searchMs.reset();
        return {};
    }

  private:
    model::RunState& run_;
    sim::VirtualEventLoop& loop_;
};

class FakeDisplay final : public model::HintDisplay {
  public:
    std::vector<model::ScreenCode> codes;
    std::vector<model::ActionList> actions;
    void setScreenCode(const model::ScreenCode& code) override { codes.push_back(code); }
    void setActions(const model::ActionList& a) override { actions.push_back(a); }
};

// A main window in miniature: status lines, button states and the collapse geometry.
class FakeView final : public controller::ControllerView {
  public:
    struct Layout {
        int windowHeight = 391;
        std::array<int, 4> buttonTops{236, 237, 266, 266};
        bool panelVisible = true;
        friend bool operator==(const Layout&, const Layout&) = default;
    };

    std::array<std::string, 6> lines;
    std::vector<std::pair<int, std::string>> writes;
    bool autoPlayLook = false;
    bool showHintEnabled = true;
    bool playHintEnabled = true;
    bool expandedLook = true;
    std::string collapseText = "Collapse";
    Layout layout;
    int trayCalls = 0;
    platform::Rect autoPlayButton{1114, 536, 1216, 566};  // screen rectangle, right/bottom excluded

    bool setStatusText(int line, const std::string& text, bool) override {
        if (line < 0 || line > 5)
            return false;
        lines[static_cast<std::size_t>(line)] = text;
        writes.emplace_back(line, text);
        return true;
    }
    void setAutoPlayLook(bool on, bool expanded) override {
        autoPlayLook = on;
        showHintEnabled = !on && expanded;
        playHintEnabled = !on;
    }
    void setExpandedLook(bool expanded) override { expandedLook = expanded; }
    void setHintPanelVisible(bool visible) override { layout.panelVisible = visible; }
    void moveButtons(int dy) override {
        for (int& top : layout.buttonTops) top += dy;
    }
    void changeWindowHeight(int dh) override { layout.windowHeight += dh; }
    void setShowHintEnabled(bool enabled) override { showHintEnabled = enabled; }
    void setCollapseButtonText(const std::string& text) override { collapseText = text; }
    void hideToTray() override { ++trayCalls; }
    bool isAutoPlayButtonAt(platform::Point p) const override {
        return p.x >= autoPlayButton.left && p.x < autoPlayButton.right && p.y >= autoPlayButton.top &&
               p.y < autoPlayButton.bottom;
    }
};

// The core in doubles: every collaborator of the controller as a double on one virtual event
// loop, for the tests that run the real controller (or a front end) on top.
struct CoreDoubles {
    sim::VirtualEventLoop loop;
    FakeScreen screen;
    FakeInput input{screen, &loop};
    FakeWindows windows;
    model::RunState run;
    model::BoardState board;
    ScriptedReader reader{loop};
    FakeDisplay display;
    FakeView view;
};

// ...with the scripted engine and the real controller on them (not yet started).
struct ControllerInDoubles : CoreDoubles {
    FakeChooser chooser{run, loop};
    controller::Controller ctl{run, board, {loop, input, windows}, reader, chooser, display, view};
};

}  // namespace corvane::testing
