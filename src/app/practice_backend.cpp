#include "app/practice_backend.h"

namespace corvane::app {

namespace {

// The desktop's services with the paced loop in place of its bare virtual one, and the
// user's own shell for what the program shows them.
platform::Platform pacedPlatform(sim::SimDesktop& desktop, PracticeLoop& loop, platform::Shell& shell) {
    const platform::Platform bare = desktop.platform();
    return {bare.windows, bare.screen, bare.input, loop, shell, bare.launcher, bare.random};
}

}  // namespace

PracticeBackend::PracticeBackend(std::shared_ptr<sim::PageContent> page, GuiServices& services,
                                 PracticeOptions options)
    : desktop_(options.desktop),
      browser_(desktop_.addBrowser(std::move(page), options.browser)),
      loop_(desktop_.loop()),
      core_(pacedPlatform(desktop_, loop_, services.shell), services.resources),
      view_(desktop_) {}

PracticeBackend::~PracticeBackend() = default;

GuiCore PracticeBackend::core() {
    return core_.parts();
}

}  // namespace corvane::app
