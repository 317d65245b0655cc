// The support library on Windows: corvane_support.dll, with the bug-report window as a real
// Win32 window of class "libBRDlg" (no Qt there).

#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "support/help_page.h"
#include "support/support.h"
#include "version/version.h"

namespace corvane::support {

namespace {

// The first call, with a null buffer, returns the number of UTF-16 units needed; the second fills
// a string of exactly that size. Empty input gives an empty string.
std::wstring widen(std::string_view utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The same two-call pattern, counting UTF-8 bytes.
std::string narrow(std::wstring_view utf16) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::filesystem::path tempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    // A return of 0 means the call failed; the current directory is used instead.
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 ? std::filesystem::path(path) : std::filesystem::current_path();
}

// Save and Close reuse IDOK and IDCANCEL, so IsDialogMessageW's Enter and Esc arrive as WM_COMMAND
// for those two buttons. The label ids of -1 are never looked up.
enum : int { kDescription = 100, kReport = 101, kStatus = 102, kSave = IDOK, kClose = IDCANCEL };

// One bug-report window's state, living on BugReport's stack. Its address travels as the creation
// parameter into GWLP_USERDATA so that proc can reach it. done, set on WM_DESTROY, ends
// BugReport's message loop.
struct Window {
    std::string topic;
    platform::WindowId gameWindow;
    BugReportInfo info;
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    bool done = false;

    std::string reportText() const {
        HWND edit = GetDlgItem(hwnd, kDescription);
        // One extra unit leaves room for the terminating NUL; the resize then keeps only the
        // characters actually copied.
        std::wstring description(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        description.resize(static_cast<std::size_t>(
            GetWindowTextW(edit, description.data(), static_cast<int>(description.size()))));
        std::ostringstream out;
        // Laid out line for line like the Qt window's reportText, so reports from both platforms
        // read alike.
        out << "Corvane bug report\nVersion: " << info.version << "\nTopic: " << topic << "\nGame window: ";
        if (gameWindow == platform::kNoWindow)
            out << "none";
        else
            out << "0x" << std::hex << gameWindow << std::dec;
        out << "\n\n[Description]\n"
            << narrow(description) << "\n\n[Screen]\n"
            << info.screen << "\n\n[Settings]\n"
            << info.settings << "\n";
        return out.str();
    }

    void showReport() {
        // The edit control wants Windows line ends.
        std::string text;
        for (char c : reportText()) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
        SetDlgItemTextW(hwnd, kReport, widen(text).c_str());
    }

    void save() {
        std::error_code ec;
        // The error is ignored; a folder that cannot be made shows up as a failed stream below.
        std::filesystem::create_directories(info.folder, ec);
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // This is the MSVC form of localtime_s, which takes the result first; one local time feeds
        // both the file name and the Created line.
        localtime_s(&local, &now);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::filesystem::path path = info.folder / (std::string("corvane-bug-report-") + stamp + ".txt");
        // With the error_code overload, a check that fails counts as "not there" and ends the
        // search.
        for (int n = 2; std::filesystem::exists(path, ec); ++n)
            path =
                info.folder / (std::string("corvane-bug-report-") + stamp + "-" + std::to_string(n) + ".txt");
        char created[32];
        std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%S", &local);
        std::ofstream file(path, std::ios::binary);
        file << "Created: " << created << "\n" << reportText();
        // Closing first makes a failure to flush show in the stream state tested next, together
        // with failures to open or write.
        file.close();
        const std::string message =
            file ? "The report was saved as " + narrow(path.wstring()) + "."
                 : "The report could not be saved in " + narrow(info.folder.wstring()) + ".";
        SetDlgItemTextW(hwnd, kStatus, widen(message).c_str());
    }

    void create(HWND owner) {
        const int w = 460;
        const int h = 480;
        // Passing this as the creation parameter lets proc bind the Window during WM_NCCREATE. The
        // class must already be registered, which BugReport does first.
        hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, widen(kBugReportClass).c_str(),
                               widen(kBugReportTitle).c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                               CW_USEDEFAULT, w, h, owner, nullptr, GetModuleHandleW(nullptr), this);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // The system's message font, set on every child so the controls match ordinary dialogs.
        // Window owns it, and BugReport deletes it after the loop.
        font = CreateFontIndirectW(&metrics.lfMessageFont);
        RECT client{};
        GetClientRect(hwnd, &client);
        // The client rectangle starts at 0, so right is the client width.
        const int cw = client.right;
        const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y,
                               int cx, int cy, DWORD exStyle = 0) {
            HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, hwnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     GetModuleHandleW(nullptr), nullptr);
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            return c;
        };
        child(L"STATIC",
              L"Describe what happened and what you expected. The report is saved as a text file on this "
              L"computer; nothing is sent. Attach the file when you tell us about the problem.",
              0, -1, 10, 8, cw - 20, 44);
        child(L"STATIC", L"Description:", 0, -1, 10, 56, cw - 20, 16);
        // ES_WANTRETURN keeps Enter in the description as a new line instead of letting
        // IsDialogMessageW press the default Save button.
        child(L"EDIT", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
              kDescription, 10, 74, cw - 20, 110, WS_EX_CLIENTEDGE);
        child(L"STATIC", L"The report:", 0, -1, 10, 190, cw - 20, 16);
        child(L"EDIT", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL, kReport, 10, 208,
              cw - 20, 150, WS_EX_CLIENTEDGE);
        child(L"STATIC", L"", 0, kStatus, 10, 364, cw - 20, 36);
        // The buttons sit 34 pixels above the bottom edge, Close 100 pixels from the right and
        // Save 100 pixels left of Close.
        child(L"BUTTON", L"Save report", BS_DEFPUSHBUTTON | WS_TABSTOP, kSave, cw - 200, client.bottom - 34,
              90, 26);
        child(L"BUTTON", L"Close", BS_PUSHBUTTON | WS_TABSTOP, kClose, cw - 100, client.bottom - 34, 90, 26);
        showReport();
    }

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        // WM_NCCREATE is the first message that carries the CREATESTRUCT. Messages before it find
        // no Window and go straight to DefWindowProcW.
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
            static_cast<Window*>(cs->lpCreateParams)->hwnd = hwnd;
        }
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr) {
            switch (msg) {
                case WM_COMMAND:
                    if (LOWORD(wp) == kSave) {
                        self->save();
                        return 0;
                    }
                    if (LOWORD(wp) == kClose) {
                        DestroyWindow(hwnd);
                        return 0;
                    }
                    if (LOWORD(wp) == kDescription && HIWORD(wp) == EN_CHANGE) {
                        self->showReport();
                        return 0;
                    }
                    break;
                case WM_CLOSE:
                    DestroyWindow(hwnd);
                    return 0;
                // No PostQuitMessage here: only BugReport's own loop ends, not the program's.
                case WM_DESTROY:
                    self->done = true;
                    return 0;
                default:
                    break;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
};

void registerClass() {
    // The flag stays false after a failed registration, so the next call tries again.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Window::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour index plus one is how Win32 accepts a colour as a class background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    const std::wstring name = widen(kBugReportClass);
    wc.lpszClassName = name.c_str();
    registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

bool HelpFile(platform::Shell& shell, std::string_view section) {
    const std::filesystem::path path = tempFolder() / "corvane-" CORVANE_VERSION_SHORT "-help.html";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const std::string_view page = helpPage();
        file.write(page.data(), static_cast<std::streamsize>(page.size()));
        // The inner scope closes the file before the browser is asked to open it.
        if (!file)
            return false;
    }
    // A file: address, with the section as its fragment.
    std::string url = "file:///" + narrow(path.wstring());
    for (char& c : url)
        if (c == '\\')
            c = '/';
    if (!section.empty())
        url += "#" + std::string(section);
    return shell.openUrl(url);
}

bool Forum(platform::Shell& shell) {
    return HelpFile(shell, kHelpAboutSection);
}

bool RequestAFeature(platform::Shell& shell) {
    return HelpFile(shell, kHelpFeedbackSection);
}

std::filesystem::path defaultReportFolder() {
    PWSTR local = nullptr;
    std::filesystem::path base;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local) == S_OK)
        base = std::filesystem::path(local);
    else
        base = tempFolder();
    // The buffer is freed on both branches; freeing null does nothing.
    CoTaskMemFree(local);
    return base / "corvane" / "bug-reports";
}

void BugReport(const std::string& topic, platform::WindowId gameWindow, const BugReportInfo& info) {
    registerClass();
    // The copy lets the empty folder be replaced without touching the caller's info.
    Window window{topic, gameWindow, info};
    if (window.info.folder.empty())
        window.info.folder = defaultReportFolder();
    // Modal over the window in front (the program's main window).
    HWND owner = GetActiveWindow();
    window.create(owner);
    if (window.hwnd == nullptr)
        return;
    if (owner != nullptr)
        EnableWindow(owner, FALSE);
    ShowWindow(window.hwnd, SW_SHOW);
    MSG msg{};
    // The loop also ends when GetMessageW returns 0 (WM_QUIT) or -1 (an error).
    while (!window.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window.hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
    if (owner != nullptr) {
        EnableWindow(owner, TRUE);
        // The owner is enabled again before it is activated, because a disabled window cannot take
        // the focus back.
        SetActiveWindow(owner);
    }
    if (window.font != nullptr)
        DeleteObject(window.font);
}

}  // namespace corvane::support
