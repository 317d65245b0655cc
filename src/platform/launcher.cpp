#include "platform/launcher.h"

#include <system_error>
#include <thread>

namespace corvane::platform {

bool ThreadLauncher::launch(std::function<void()> job) {
    try {
        std::thread(std::move(job)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool LoopLauncher::launch(std::function<void()> job) {
    loop_.post(std::move(job));
    return true;
}

}  // namespace corvane::platform
