#pragma once
// The About box's portable part: template 100, its texts, the two link areas and what a click
// on them opens.

#include <optional>

#include "platform/types.h"
#include "program/dialog_units.h"

namespace corvane::program {

inline constexpr int IDD_ABOUT = 100;
inline constexpr platform::Size kAboutTemplateDlu{237, 140};
inline constexpr const char* kAboutCaption = "About Corvane";

inline constexpr int IDC_WEBSITE_LINK = 1062;  // hidden static: the website link's area
inline constexpr int IDC_CONTACT_LINK = 1063;  // hidden static: the contact link's area
inline constexpr int IDC_LEGAL_WARNING = 1000;
inline constexpr int IDC_TRADEMARK_NOTICE = 999;

inline constexpr DialogRect kAboutIconDlu{11, 17, 0, 0};  // icon 128 at its own size
inline constexpr DialogRect kAboutNameDlu{40, 10, 119, 8};
inline constexpr DialogRect kAboutLegalDlu{40, 25, 181, 25};
inline constexpr DialogRect kAboutOkDlu{180, 7, 50, 14};
inline constexpr DialogRect kAboutContactLabelDlu{9, 51, 88, 8};
inline constexpr DialogRect kAboutWebsiteLabelDlu{137, 51, 88, 8};
inline constexpr DialogRect kWebsiteLinkDlu{141, 61, 89, 11};
inline constexpr DialogRect kContactLinkDlu{7, 61, 110, 11};
inline constexpr DialogRect kLegalWarningDlu{7, 74, 223, 24};
inline constexpr DialogRect kTrademarkNoticeDlu{7, 99, 223, 37};

inline constexpr const char* kAboutLegalText =
    "Copyright \u00A9 2026 the Corvane developers.\nFree to use; keep this notice with every copy.";
inline constexpr const char* kLegalWarningText =
    "Corvane reads the screen and moves the mouse for you. Use it only where the game's rules allow "
    "helpers, at your own risk.";
inline constexpr const char* kTrademarkNoticeText =
    "Pogo is a trademark of its owner. Corvane is an independent program; it is not made, endorsed or "
    "supported by the game site or its owners. Other names belong to their owners.";
inline constexpr const char* kWebsiteLinkText = "Corvane's help page";
inline constexpr const char* kContactLinkText = "Write to the developers";
// The links' ink: blue (0x00BBGGRR).
inline constexpr platform::Colour kLinkColour = platform::makeColour(0, 0, 255);

enum class AboutLink { Website, Contact };

// The link whose area holds a point of the dialog's client area (pixels), if any. The website
// link opens the help page's "About Corvane" section, the contact link its feedback section.
std::optional<AboutLink> aboutLinkAt(platform::Point client);

}  // namespace corvane::program
