#pragma once
// Platform: the set of services one backend provides. Core objects keep a reference to it
// and reach the operating system only through it.

#include "platform/event_loop.h"
#include "platform/input.h"
#include "platform/launcher.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/window_system.h"

namespace corvane::platform {

struct Platform {
    WindowSystem& windows;
    Screen& screen;
    Input& input;
    EventLoop& loop;
    Shell& shell;
    Launcher& launcher;
    Random& random;
};

}  // namespace corvane::platform
