// The X11 backend while the window manager restarts: a new manager replaces the running one
// (openbox --replace), which lets go of every window and takes them again.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "testing/x11_desktop.h"

extern char** environ;

namespace corvane::testing {
namespace {

class WindowManagerRestart : public DesktopTest<true> {
  protected:
    // Starts a manager that replaces the running one; its pid, or -1.
    pid_t replaceManager() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0)
                env.emplace_back(*e);
        env.push_back("DISPLAY=" + server_->display());
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        char openbox[] = "openbox";
        char replace[] = "--replace";
        char noSession[] = "--sm-disable";
        char* argv[] = {openbox, replace, noSession, nullptr};
        pid_t pid = -1;
        return posix_spawnp(&pid, "openbox", nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
    }
    // The running manager's check window (_NET_SUPPORTING_WM_CHECK on the root), or None.
    Window managerCheckWindow() {
        const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window w = None;
        if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count == 1)
            w = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return w;
    }
};

TEST_F(WindowManagerRestart, WindowsStayListedNamedAndControllable) {
    WindowSpec a;
    a.wmName = "First";
    const Window wa = createManaged(a);
    WindowSpec b;
    b.x = 300;
    b.wmName = "Second";
    const Window wb = createManaged(b);

    const Window before = managerCheckWindow();
    ASSERT_NE(before, static_cast<Window>(None));
    const pid_t manager = replaceManager();
    ASSERT_GT(manager, 0);
    ASSERT_TRUE(waitUntil([&] {
        const Window now = managerCheckWindow();
        return now != None && now != before;
    })) << "the new manager did not take over";
    // While the managers change hands and after: every query answers, and the windows come back.
    const bool back = waitUntil([&] {
        return listed(wa) && listed(wb) && ws().isVisible(wa) && ws().title(wa) == "First" &&
               ws().title(wb) == "Second";
    });
    EXPECT_TRUE(back);
    EXPECT_TRUE(waitUntil([&] { return ws().setForegroundWindow(wa) && ws().foregroundWindow() == wa; }));
    EXPECT_EQ(ws().findTopLevel("CorvaneTest", "Second"), wb);

    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
}

}  // namespace
}  // namespace corvane::testing
