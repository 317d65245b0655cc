#include "platform/chromium_geometry.h"

#include <gtest/gtest.h>

using namespace corvane::platform;

namespace {

constexpr Pixel kFrame = 0xD3E3FD, kToolbar = 0xFFFFFF, kBox = 0xEDF2FA, kIcon = 0x5F6368, kLine = 0xE1E3E1;

void fill(Image& im, int left, int top, int right, int bottom, Pixel p) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) im.setPixel(x, y, p);
}

// A client area drawn as Chromium draws it: tab strip, toolbar with its address box, the
// bookmarks bar (an icon in it) when `barBottom` lies below the toolbar, the line, the page.
Image window(int toolbarBottom, int lineRow, Pixel page, int width = 900) {
    Image im(width, 400, page);
    fill(im, 0, 0, width, 40, kFrame);
    fill(im, 0, 40, width, lineRow, kToolbar);
    fill(im, 110, 46, width - 120, 80, kBox);
    fill(im, 20, 55, 36, 71, kIcon);
    if (lineRow > toolbarBottom)
        fill(im, 14, toolbarBottom + 6, 32, toolbarBottom + 22, kIcon);
    fill(im, 0, lineRow, width, lineRow + 1, kLine);
    return im;
}

}  // namespace

TEST(FindPageTop, UnderTheLineThatClosesTheTopChrome) {
    struct Case {
        const char* name;
        Image image;
        std::optional<std::int32_t> top;
    };
    Image stripedPage = window(86, 86, 0x285078);
    fill(stripedPage, 0, 87, 900, 88, 0x000000);  // the page's own one-pixel rule at its top
    Image noLine(900, 400, 0x285078);
    fill(noLine, 0, 0, 900, 40, kFrame);
    fill(noLine, 0, 40, 900, 87, kToolbar);
    const Case cases[] = {
        {"default look", window(86, 86, 0x285078), 87},
        {"white page", window(86, 86, 0xFFFFFF), 87},
        {"bookmarks bar", window(86, 120, 0x285078), 121},
        {"taller toolbar", window(99, 99, 0x285078), 100},
        {"page with a rule at its top", stripedPage, 87},
        {"no line", noLine, std::nullopt},
        {"blank window", Image(900, 400, 0), std::nullopt},
        {"too narrow", window(86, 86, 0x285078, 30), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chromium::findPageTop(c.image), c.top);
    }
}
