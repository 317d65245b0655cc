/*
 * Tells which About link, if any, a click in the dialog's client area hit, testing the website
 * area before the contact area.
 */
#include "program/about_dialog.h"

namespace corvane::program {

namespace {

bool inside(DialogRect units, platform::Point p) {
    const DialogRect r = dluToPixels(units);
    // Right and bottom edges are exclusive: the website link's x 141 and width 89 units become 212
    // and 134 pixels, so x 212 to 345 hits.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

std::optional<AboutLink> aboutLinkAt(platform::Point client) {
    if (inside(kWebsiteLinkDlu, client))
        return AboutLink::Website;
    if (inside(kContactLinkDlu, client))
        return AboutLink::Contact;
    return std::nullopt;
}

}  // namespace corvane::program
