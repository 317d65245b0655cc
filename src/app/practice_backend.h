#pragma once
// PracticeBackend: the program's core (program::Core) on a simulated desktop with a browser showing a page
// (the practice game), for the desktop program's practice mode. The desktop's virtual time
// follows real time (PracticeLoop) and a PracticeView shows it beside the main window.

#include <memory>

#include "app/gui_main.h"
#include "app/practice_view.h"
#include "program/core.h"
#include "sim/desktop/sim_desktop.h"

namespace corvane::app {

struct PracticeOptions {
    sim::DesktopOptions desktop;
    sim::BrowserOptions browser{.position = {40, 30}};
};

class PracticeBackend final : public GuiBackend {
  public:
    PracticeBackend(std::shared_ptr<sim::PageContent> page, GuiServices& services,
                    PracticeOptions options = {});
    ~PracticeBackend() override;

    GuiCore core() override;
    QWidget* companionWindow() override { return &view_; }

    sim::SimDesktop& desktop() { return desktop_; }
    PracticeView& view() { return view_; }
    platform::WindowId browser() const { return browser_; }

  private:
    sim::SimDesktop desktop_;
    platform::WindowId browser_;
    PracticeLoop loop_;
    program::Core core_;
    PracticeView view_;
};

}  // namespace corvane::app
