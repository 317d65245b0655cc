#pragma once
// The desktop program's main window on fakes: a scripted reader and chooser on a virtual
// clock, fake screen, input and windows, settings in memory and a shell that records.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "controller/fakes.h"
#include "gui_fixture.h"
#include "input/fake_devices.h"

namespace corvane::app::test {

class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override { application(); }

    // The window at 96 dots per inch, its timers on `loop`; `reason` explains the hint.
    std::unique_ptr<MainWindow> make(platform::EventLoop& loop, std::function<std::string()> reason = {},
                                     bool trayAvailable = true) {
        MainDialogOptions options;
        options.dpi = platform::Size{96, 96};
        options.trayAvailable = trayAvailable;
        MainWindowParts parts{run,     board,     loop,     input, windows,           reader,
                              chooser, resources, settings, shell, std::move(reason), {}};
        return std::make_unique<MainWindow>(parts, std::move(options));
    }

    sim::VirtualEventLoop vloop;
    model::RunState run;
    model::BoardState board;
    corvane::testing::ScriptedReader reader{vloop};
    corvane::testing::FakeChooser chooser{run, vloop};
    corvane::testing::FakeScreen screen;
    corvane::testing::FakeInput input{screen};
    corvane::testing::FakeWindows windows;
    imaging::ResourceStore resources;
    MemorySettings settings;
    RecordingShell shell;
};

}  // namespace corvane::app::test
