#pragma once
// CAboutDlg: the About box (template 100): the program's name and notices, and two links
// drawn in blue over their hidden areas that open the web site and the contact page.

#include <windows.h>

#include <optional>

#include "platform/shell.h"
#include "program/about_dialog.h"

namespace corvane::winapp {

class CAboutDlg {
  public:
    explicit CAboutDlg(platform::Shell& shell);
    ~CAboutDlg();
    CAboutDlg(const CAboutDlg&) = delete;
    CAboutDlg& operator=(const CAboutDlg&) = delete;

    INT_PTR runModal(HWND owner);
    // The link under a point of the dialog's client area (this dialog's pixels).
    std::optional<program::AboutLink> linkAt(POINT client) const;

  private:
    static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR onMessage(UINT msg, WPARAM wp, LPARAM lp);
    void initDialog();
    void paintLinks(HDC dc);

    platform::Shell& shell_;
    HWND hwnd_ = nullptr;
    HFONT bold_ = nullptr;
    HFONT small_ = nullptr;
    HFONT link_ = nullptr;
};

}  // namespace corvane::winapp
