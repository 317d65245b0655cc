#pragma once
// Renderer: draws the practice site as a page view from the embedded sprites. The same site
// state and view size always give the same pixels.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "imaging/resources.h"
#include "platform/image.h"
#include "sim/game/site.h"
#include "sim/render/sprites.h"

namespace corvane::sim::render {

class Renderer {
  public:
    // Loads every sprite up front, so a missing one fails here and not mid-run.
    explicit Renderer(imaging::ResourceStore& store);

    // Draws the page at 100 %: one page pixel per pixel of `page` (any size; the game keeps
    // its page position, the header spans the width and the break page keeps to the right).
    void drawPage(platform::Image& page, const game::Site& site);
    // Draws the page into a view at `zoomPercent`: the page is drawn at the view's size in
    // page pixels and scaled to the view by nearest neighbour.
    void render(platform::Image& view, const game::Site& site, int zoomPercent);

    // The three digit styles the reader reads, drawn where the board draws them: a card's
    // value (card at `cardTopLeft`), a lane's total (coloured by its target) and target.
    void drawCardValue(platform::Image& page, int value, platform::Point cardTopLeft);
    void drawLaneTotal(platform::Image& page, int lane, int total, int target);
    void drawLaneTarget(platform::Image& page, int lane, int target);

  private:
    void drawHeader(platform::Image& page);
    void drawLoading(platform::Image& page, const game::Site& site);
    void drawStart(platform::Image& page, const game::Site& site);
    void drawBoard(platform::Image& page, const game::Game& g);
    void drawCard(platform::Image& page, const game::Card& c, platform::Point topLeft);
    void drawMenuFrame(platform::Image& page, const char* title);
    void drawTally(platform::Image& page, const game::Site& site);
    void drawPrize(platform::Image& page, const game::Site& site);
    void drawResults(platform::Image& page, const game::Site& site);
    void drawMainMenu(platform::Image& page, const game::Site& site);
    void drawBreak(platform::Image& page, const game::Site& site);
    // The picture or sheet `name` of the page's theme: theme D has art of its own (under "D/").
    const Sprite& art(std::string_view name);
    const GlyphSheet& sheet(std::string_view name);
    // A control with two renderings: "<base>_A" or "<base>_B"; theme D's own.
    const Sprite& themed(const char* base, game::Theme t);
    // The colours of the texts and fills drawn at run time.
    struct Palette {
        platform::Colour page, boardText, bannerShadow, bannerText, menuTitle, menuHeading, menuText,
            breakBand, breakBody;
    };
    const Palette& palette() const;
    // The digit sheet `name` in the current theme: theme C draws another typeface, a little
    // larger and slanted; theme D has sheets of its own.
    const GlyphSheet& digits(const char* name);
    // Theme C: every pixel but the number inks and the prize markers' colour takes other
    // colours.
    static void recolour(platform::Image& page);

    SpriteSet sprites_;
    game::Theme theme_ = game::Theme::A;  // of the page being drawn
    std::map<std::string, std::pair<platform::Image, GlyphSheet>, std::less<>> slanted_;
};

}  // namespace corvane::sim::render
