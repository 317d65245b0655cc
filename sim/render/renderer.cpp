/*
 * Draws the practice site into an image. render scales from page to view at a zoom. drawPage fills
 * the background and draws the current screen: the break page without a header, every other screen
 * with the header and then the house icon on top. Theme C then recolours the whole page. Sprites
 * and sheets come from sprites_ by name: art and sheet add a "D/" prefix in theme D, themed picks
 * the _A or _B variants, and digits builds slanted sheets for theme C and caches them in slanted_.
 * theme_ is set at the start of drawPage and read by every helper.
 */
#include "sim/render/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sim/render/layout.h"

namespace corvane::sim::render {

using game::Card;
using game::CardType;
using game::Screen;
using game::Theme;
using platform::Colour;
using platform::Image;
using platform::Point;

namespace {

constexpr Colour kWhite = 0xFFFFFF;  // 0x00BBGGRR

// These are the sprite names the themes other than D look up. The constructor requests each one
// once, before any frame is drawn.
const char* const kAllSprites[] = {"house",
                                   "header_fill",
                                   "header_logo",
                                   "bg_loading",
                                   "loading_fill",
                                   "bg_board_A",
                                   "bg_board_B",
                                   "bg_start_A",
                                   "bg_start_B",
                                   "bg_menu",
                                   "bg_break",
                                   "card_25",
                                   "card_50",
                                   "card_75",
                                   "card_100",
                                   "card_200",
                                   "card_bonus_150",
                                   "card_bonus_200",
                                   "card_bonus_300",
                                   "card_remedy2",
                                   "card_remedy3",
                                   "card_remedy4",
                                   "card_lift",
                                   "card_wild",
                                   "card_back",
                                   "deck",
                                   "hazard_2_A",
                                   "hazard_2_B",
                                   "hazard_3_A",
                                   "hazard_3_B",
                                   "hazard_4_A",
                                   "hazard_4_B",
                                   "limit",
                                   "lane_closed",
                                   "recall_A",
                                   "recall_B",
                                   "clear_A",
                                   "clear_B",
                                   "pip",
                                   "pip_used",
                                   "btn_next_A",
                                   "btn_next_B",
                                   "btn_play_A",
                                   "btn_play_B",
                                   "btn_again_won_A",
                                   "btn_again_won_B",
                                   "btn_again_lost_A",
                                   "btn_again_lost_B",
                                   "btn_continue_A",
                                   "btn_continue_B",
                                   "btn_backtogame_A",
                                   "btn_backtogame_B",
                                   "btn_continuegame_A",
                                   "btn_continuegame_B",
                                   "prize_back",
                                   "prize_front",
                                   "results_won",
                                   "results_lost",
                                   "logo"};
// These glyph sheets serve every theme but D; theme C uses the digit sheets as the source for its
// slanted copies.
const char* const kAllSheets[] = {
    "digits_card", "digits_total_black", "digits_total_green", "digits_total_yellow", "digits_target",
    "font_small",  "font_text",          "font_bold",          "font_title",          "font_huge"};
// Theme D's own art (resources/sprites/D/, tools/gen_theme_d.py): every picture the site shows.
const char* const kThemeDSprites[] = {"house",
                                      "header_fill",
                                      "header_logo",
                                      "bg_loading",
                                      "loading_fill",
                                      "bg_board",
                                      "bg_start",
                                      "bg_menu",
                                      "bg_break",
                                      "card_25",
                                      "card_50",
                                      "card_75",
                                      "card_100",
                                      "card_200",
                                      "card_bonus_150",
                                      "card_bonus_200",
                                      "card_bonus_300",
                                      "card_remedy2",
                                      "card_remedy3",
                                      "card_remedy4",
                                      "card_lift",
                                      "card_wild",
                                      "card_back",
                                      "deck",
                                      "hazard_2",
                                      "hazard_3",
                                      "hazard_4",
                                      "limit",
                                      "lane_closed",
                                      "recall",
                                      "clear",
                                      "pip",
                                      "pip_used",
                                      "btn_next",
                                      "btn_play",
                                      "btn_again_won",
                                      "btn_again_lost",
                                      "btn_continue",
                                      "btn_backtogame",
                                      "btn_continuegame",
                                      "prize_back",
                                      "prize_front",
                                      "results_won",
                                      "results_lost",
                                      "logo"};
// Theme D has no font_huge sheet, and it names its lane-total sheets by meaning rather than by
// colour.
const char* const kThemeDSheets[] = {"digits_card",       "digits_total_plain", "digits_total_reached",
                                     "digits_total_over", "digits_target",      "font_small",
                                     "font_text",         "font_bold",          "font_title"};

Point topLeftOf(const platform::Rect& r) {
    return {r.left, r.top};
}

}  // namespace

// Every sprite and sheet of both art sets is looked up at construction. Theme D's names carry the
// same "D/" prefix that art and sheet add.
Renderer::Renderer(imaging::ResourceStore& store) : sprites_(store) {
    for (const char* name : kAllSprites) sprites_.sprite(name);
    for (const char* name : kAllSheets) sprites_.sheet(name);
    for (const char* name : kThemeDSprites) sprites_.sprite(std::string("D/") + name);
    for (const char* name : kThemeDSheets) sprites_.sheet(std::string("D/") + name);
}

// In theme D a name is looked up under "D/", so "house" becomes "D/house"; every other theme uses
// the bare name.
const Sprite& Renderer::art(std::string_view name) {
    return theme_ == Theme::D ? sprites_.sprite("D/" + std::string(name)) : sprites_.sprite(name);
}

const GlyphSheet& Renderer::sheet(std::string_view name) {
    return theme_ == Theme::D ? sprites_.sheet("D/" + std::string(name)) : sprites_.sheet(name);
}

// Every theme other than B and D, theme C included, gets the "_A" variant. For example,
// themed("recall", B) looks up "recall_B", while theme D looks up the unsuffixed "D/recall"
// through art.
const Sprite& Renderer::themed(const char* base, Theme t) {
    if (t == Theme::D)
        return art(base);
    return sprites_.sprite(std::string(base) + (t == Theme::B ? "_B" : "_A"));
}

// Theme D gets kMoonlit and every other theme gets kPlayfield. Theme C is drawn with kPlayfield
// and only changes colour later, in recolour.
const Renderer::Palette& Renderer::palette() const {
    // 0x00BBGGRR
    static constexpr Palette kPlayfield{.page = kPageBackground,
                                        .boardText = 0xE4F4FA,
                                        .bannerShadow = 0x0A3C78,
                                        .bannerText = 0x5AD2FF,
                                        .menuTitle = 0xE4F4FA,
                                        .menuHeading = 0x285A8C,
                                        .menuText = 0x14305A,
                                        .breakBand = 0xAA561E,
                                        .breakBody = 0xF4F0EC};
    // Theme D's site: night blue, gold and parchment. Its menu texts are warm, so that no blend
    // of text and parchment comes near the prize markers' colour.
    static constexpr Palette kMoonlit{.page = 0x2C1216,
                                      .boardText = 0xDCF0FA,
                                      .bannerShadow = 0x281014,
                                      .bannerText = 0x6ED6FF,
                                      .menuTitle = 0xB4ECFF,
                                      .menuHeading = 0x285096,
                                      .menuText = 0x401E56,
                                      .breakBand = 0x562230,
                                      .breakBody = 0xF6E2E6};
    return theme_ == Theme::D ? kMoonlit : kPlayfield;
}

// Theme D only renames the three total sheets and passes other names through. Themes other than C
// return the plain sheet. Theme C builds a slanted copy once per name and reuses it afterwards.
const GlyphSheet& Renderer::digits(const char* name) {
    if (theme_ == Theme::D) {
        // Theme D names its total sheets by what they show, not by colour.
        const std::string_view n = name;
        return sheet(n == "digits_total_black"    ? "digits_total_plain"
                     : n == "digits_total_green"  ? "digits_total_reached"
                     : n == "digits_total_yellow" ? "digits_total_over"
                                                  : n);
    }
    const GlyphSheet& plain = sprites_.sheet(name);
    if (theme_ != Theme::C)
        return plain;
    // A cache entry holds the slanted image together with its GlyphSheet, so the sheet's image
    // pointer stays with its entry.
    if (auto it = slanted_.find(name); it != slanted_.end())
        return it->second.second;
    // Each glyph scaled (nearest pixel; card values by 7/8, the lanes' numbers by 9/8) and
    // slanted by one column every `rise` rows.
    const bool card = std::string_view(name) == "digits_card";
    // Worked example: if the plain sheet were 24 rows high, card digits would become 24 * 7 / 8 =
    // 21 rows with slant 20 / 8 = 2, and lane digits 27 rows with slant 26 / 6 = 4.
    const int num = card ? 7 : 9, den = 8, rise = card ? 8 : 6;
    const int height = plain.height() * num / den;
    const int slant = (height - 1) / rise;
    std::vector<int> widths;
    int total = 0;
    for (const auto& g : plain.glyphs) {
        // Each glyph's scaled width grows by slant, so that the shifted top rows still fit inside
        // it. The extra 1 added to the total is the gap column that follows each glyph.
        widths.push_back(g.width * num / den + slant);
        total += widths.back() + 1;
    }
    // The sheet is filled white and is one row taller than the glyphs. Row 0 gets the per-glyph
    // column marks below, and glyph rows start at row 1, matching the source rows that sy reads
    // from 1 on.
    Image slantedSheet(total, height + 1, platform::colourToPixel(kWhite));
    GlyphSheet out;
    int x = 0;
    for (std::size_t i = 0; i < plain.glyphs.size(); ++i) {
        const auto& g = plain.glyphs[i];
        // Row 0 marks every column the glyph occupies, slant included.
        for (int c = 0; c < widths[i]; ++c) slantedSheet.setPixel(x + c, 0, 0xFF0000);
        for (int y = 0; y < height; ++y) {
            // The shift falls from slant on the top row to 0 on the bottom row, so glyphs lean
            // right. With height 21 and rise 8, row 0 shifts by 2 and row 20 by 0.
            const int shift = (height - 1 - y) / rise;
            for (int c = 0; c < g.width * num / den; ++c) {
                // Nearest pixel sampling: output column c takes source column c * den / num,
                // clamped to the glyph's last column and to the sheet's last row.
                const int sx = g.x + std::min(g.width - 1, c * den / num),
                          sy = 1 + std::min(plain.height() - 1, y * den / num);
                // The top byte is masked off, so only the colour bits are copied.
                slantedSheet.setPixel(x + c + shift, y + 1, plain.image->pixel(sx, sy) & 0xFFFFFF);
            }
        }
        out.glyphs.push_back({x, widths[i]});
        x += widths[i] + 1;
    }
    // The image pointer is set after the move, so it points at the stored image and not at the
    // local one it was moved from.
    auto& entry = slanted_[name];
    entry.first = std::move(slantedSheet);
    entry.second = std::move(out);
    entry.second.image = &entry.first;
    return entry.second;
}

// Used only for theme C. A pixel within tolerance of a kept colour in all three channels stays as
// it is. Any other pixel has its channels rotated: new red is old green, new green is old blue,
// new blue is old red. Example: grey (128, 128, 128) has a spread of 0, so it becomes (68, 128,
// 188). A colour of red 200, green 100, blue 50 becomes (100, 50, 200) and is not shifted, because
// its spread of 150 is not grey.
void Renderer::recolour(Image& page) {
    // The number inks with the tolerance the reader reads each with and the prize markers'
    // colour keep their colours; every other pixel changes.
    struct Kept {
        Colour colour;
        int tolerance;
    };
    static constexpr Kept kKept[] = {{0x3B3405, 65}, {0x149C02, 25}, {0x20BDDF, 25},
                                     {0x000000, 25}, {0x182540, 50}, {0x80836A, 30}};
    auto near = [](Colour a, const Kept& k) {
        return std::abs(platform::redOf(a) - platform::redOf(k.colour)) <= k.tolerance &&
               std::abs(platform::greenOf(a) - platform::greenOf(k.colour)) <= k.tolerance &&
               std::abs(platform::blueOf(a) - platform::blueOf(k.colour)) <= k.tolerance;
    };
    // Pages are mostly runs of one colour: a pixel like the one before it changes as it did.
    platform::Pixel lastIn = 0, lastOut = 0;
    bool haveLast = false;
    for (platform::Pixel& p : page.pixels()) {
        if (haveLast && p == lastIn) {
            p = lastOut;
            continue;
        }
        haveLast = true;
        lastIn = p;
        const Colour colour = platform::pixelToColour(p & 0xFFFFFF);
        bool kept = false;
        // One match among the kept colours is enough to leave the pixel unchanged.
        for (const Kept& k : kKept) kept = kept || near(colour, k);
        if (kept) {
            lastOut = p;
            continue;
        }
        // The channels rotated and greys moved towards blue, both keeping their contrast.
        const int r = platform::greenOf(colour), g = platform::blueOf(colour), b = platform::redOf(colour);
        // A colour counts as grey when its largest and smallest channels differ by less than 40.
        const bool grey = std::max({r, g, b}) - std::min({r, g, b}) < 40;
        const int shift = grey ? 60 : 0;
        p = platform::colourToPixel(platform::makeColour(
            static_cast<std::uint8_t>(std::max(r - shift, 0)), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(std::min(b + shift, 255))));
        lastOut = p;
    }
}

// A zoom of 100, or of zero or below, draws straight into the view. Otherwise the page is drawn at
// view size divided by the zoom and then sampled by nearest pixel. Example: a 1272 x 900 view at
// 150 % uses an 848 x 600 page, and view column 1271 reads page column 847.
void Renderer::render(Image& view, const game::Site& site, int zoomPercent) {
    if (zoomPercent <= 0 || zoomPercent == 100) {
        drawPage(view, site);
        return;
    }
    // The maximum with 1 keeps the page at least one pixel wide and high, even for a tiny view at
    // a large zoom.
    const int pw = std::max(1, view.width() * 100 / zoomPercent);
    const int ph = std::max(1, view.height() * 100 / zoomPercent);
    Image page(pw, ph);
    drawPage(page, site);
    std::vector<int> columns(static_cast<std::size_t>(view.width()));
    for (int x = 0; x < view.width(); ++x)
        columns[static_cast<std::size_t>(x)] = std::min(pw - 1, x * 100 / zoomPercent);
    for (int y = 0; y < view.height(); ++y) {
        const platform::Pixel* in = page.row(std::min(ph - 1, y * 100 / zoomPercent));
        platform::Pixel* out = view.row(y);
        for (int x = 0; x < view.width(); ++x) out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
}

void Renderer::drawPage(Image& page, const game::Site& site) {
    // theme_ must be set first, because palette, art, sheet, themed and digits all read it.
    theme_ = site.theme();
    std::fill(page.pixels().begin(), page.pixels().end(), platform::colourToPixel(palette().page));
    // The break page is a screen of its own: no header and no house icon are drawn on it.
    if (site.screen() == Screen::Break) {
        drawBreak(page, site);
        if (theme_ == Theme::C)
            recolour(page);
        return;
    }
    drawHeader(page);
    switch (site.screen()) {
        case Screen::Loading:
            drawLoading(page, site);
            break;
        case Screen::Start:
            drawStart(page, site);
            break;
        case Screen::Board:
            drawBoard(page, *site.game());
            break;
        case Screen::Tally:
            drawTally(page, site);
            break;
        case Screen::Prize:
            drawPrize(page, site);
            break;
        case Screen::Results:
            drawResults(page, site);
            break;
        case Screen::MainMenu:
            drawMainMenu(page, site);
            break;
        // The break screen was handled above; this case only keeps the switch complete.
        case Screen::Break:
            break;
    }
    // The house icon is drawn after the screen, so it lies over the game art. Its x follows the
    // page width.
    blit(page, art("house"), houseIcon(page.width()));  // over the game
    if (theme_ == Theme::C)
        recolour(page);
}

void Renderer::drawHeader(Image& page) {
    tileX(page, art("header_fill"), 0, page.width(), 0);
    blit(page, art("header_logo"), {0, 0});
}

void Renderer::drawLoading(Image& page, const game::Site& site) {
    blit(page, art("bg_loading"), kGameArea);
    // The bar spans 570 - 277 + 1 = 294 columns. A progress of 0.5 fills 147 of them, from the
    // bar's left end.
    const int width = kLoadingBar.right - kLoadingBar.left + 1;
    const int filled = static_cast<int>(site.loadingProgress() * width);
    tileX(page, art("loading_fill"), kLoadingBar.left, kLoadingBar.left + filled, kLoadingBar.top);
}

void Renderer::drawStart(Image& page, const game::Site& site) {
    blit(page, themed("bg_start", site.theme()), kGameArea);
}

// Number cards get the sprite named after their value plus drawn digits. Bonus cards are chosen by
// value and remedy cards by hazard. Hazard and Limit cards draw nothing here; the board shows them
// from the lane's own state in drawBoard.
void Renderer::drawCard(Image& page, const Card& c, Point at) {
    switch (c.type) {
        case CardType::Number: {
            blit(page, art("card_" + std::to_string(c.value)), at);
            drawCardValue(page, c.value, at);
            break;
        }
        case CardType::Bonus:
            blit(page, art("card_bonus_" + std::to_string(c.value)), at);
            break;
        case CardType::Remedy:
            blit(page, art("card_remedy" + std::to_string(c.hazard)), at);
            break;
        case CardType::Lift:
            blit(page, art("card_lift"), at);
            break;
        case CardType::Wild:
            blit(page, art("card_wild"), at);
            break;
        case CardType::Hazard:
        case CardType::Limit:
            break;
    }
}

// The digits are centred across the 70-pixel card. A text 30 pixels wide starts (70 - 30) / 2 = 20
// pixels in, 31 rows below the card's top.
void Renderer::drawCardValue(Image& page, int value, Point cardTopLeft) {
    // Theme D's italic serif draws 0 and 0 touching, not 1 and 0.
    const DigitStyle style{&digits("digits_card"), theme_ == Theme::D ? "00" : "10",
                           theme_ == Theme::C ? 4 : 2};
    const std::string text = std::to_string(value);
    drawDigits(page, style, text,
               {cardTopLeft.x + (kCardWidth - digitsWidth(style, text)) / 2, cardTopLeft.y + kCardDigitsTop});
}

// Example: with a target of 750, a total of 750 or 1000 is green, 1020 is yellow and 600 is black.
// The rectangle is inclusive, so adding 1 to left plus right centres the text on its true width.
void Renderer::drawLaneTotal(Image& page, int lane, int total, int target) {
    // Green on the target or on 1000, yellow past 1000, black otherwise.
    const char* sheet = total == target || total == 1000 ? "digits_total_green"
                        : total > 1000                   ? "digits_total_yellow"
                                                         : "digits_total_black";
    // Theme D's seven-segment digits never touch.
    const DigitStyle style{&digits(sheet), theme_ == Theme::D ? "" : "10",
                           theme_ == Theme::C   ? 3
                           : theme_ == Theme::D ? 3
                                                : 2};
    const std::string text = std::to_string(total);
    const platform::Rect r = laneTotalRect(lane);
    drawDigits(page, style, text,
               {(r.left + r.right + 1 - digitsWidth(style, text)) / 2, r.top + (theme_ == Theme::C ? 1 : 2)});
}

// The target number is right-aligned 6 pixels inside the right edge of the target rectangle.
void Renderer::drawLaneTarget(Image& page, int lane, int target) {
    const DigitStyle style{&digits("digits_target"), theme_ == Theme::D ? "" : "70",
                           theme_ == Theme::C ? 2 : 1};
    const std::string text = std::to_string(target);
    const platform::Rect r = laneTargetRect(lane);
    drawDigits(page, style, text, {r.right - 6 - digitsWidth(style, text), r.top + 2});
}

// Drawing runs from back to front: background, score line, upper cards, lanes, lower cards,
// controls, and the end-of-game banner last. The score line is right-aligned to the clear
// control's right edge, 6 pixels above the anchor.
void Renderer::drawBoard(Image& page, const game::Game& g) {
    const Theme t = g.theme();
    blit(page, themed("bg_board", t), kGameArea);
    const GlyphSheet& bold = sheet("font_bold");
    const GlyphSheet& small = sheet("font_small");
    const std::string status =
        "Score " + std::to_string(g.score()) + "    Goal " + std::to_string(g.config().winningScore);
    drawText(page, bold, status, {kClearRect.right - textWidth(bold, status), kBoardAnchor.y - 6},
             palette().boardText);

    for (int i = 0; i < game::Game::kUpper; ++i)
        if (const auto& c = g.upper()[static_cast<std::size_t>(i)])
            drawCard(page, *c, offset(topLeftOf(upperSlot(i)), 1, 1));

    for (int i = 0; i < game::Game::kLanes; ++i) {
        const auto& lane = g.lanes()[static_cast<std::size_t>(i)];
        const platform::Rect area = laneCardArea(i);
        const Point card = offset(topLeftOf(area), 1, 1);
        // Within a lane the top card is drawn first, and the closed mark, hazard and limit go over
        // it. The total and target are drawn after these.
        if (lane.top)
            drawCard(page, *lane.top, card);
        if (lane.closed)
            blit(page, art("lane_closed"), offset(card, 2, 2));
        if (lane.hazard != 0) {
            const Sprite& h = themed(("hazard_" + std::to_string(lane.hazard)).c_str(), t);
            // The hazard sprite is centred on the point 36 pixels right of and 41 pixels below the
            // lane area's top-left corner.
            blit(page, h, {area.left + 36 - h.width() / 2, area.top + 41 - h.height() / 2});
        }
        if (lane.limited)
            blit(page, art("limit"), {area.left + 11, area.top + 62});
        drawLaneTotal(page, i, lane.total, lane.target);
        drawLaneTarget(page, i, lane.target);
    }

    // While a recall is pending, the current card's slot shows a card back instead of the card.
    if (g.recallPending())
        blit(page, art("card_back"), offset(topLeftOf(lowerSlot(0)), 1, 1));
    else if (g.current())
        drawCard(page, *g.current(), offset(topLeftOf(lowerSlot(0)), 1, 1));
    if (g.second())
        drawCard(page, *g.second(), offset(topLeftOf(lowerSlot(1)), 1, 1));

    if (g.deckControlShown())
        blit(page, art("deck"), kDeckSprite);
    // The deck count is drawn even when the deck sprite is hidden.
    drawTextCentred(page, small, std::to_string(g.deckSize()) + " cards",
                    {(kDeckRect.left + kDeckRect.right) / 2, kDeckRect.bottom + 28}, palette().boardText);
    if (g.recallControlShown())
        blit(page, themed("recall", t), kRecallSprite);
    // At most five pips are drawn, centred under the recall control: filled ones for the recalls
    // left and used ones for the rest. With 3 uses the pips sit at 10, 22 and 34 pixels right of
    // the rectangle's left edge.
    for (int i = 0; i < g.config().recallUses && i < 5; ++i)
        blit(page, art(i < g.recallsLeft() ? "pip" : "pip_used"),
             {kRecallRect.left + 26 - 6 * g.config().recallUses + 12 * i + 2, kRecallRect.bottom + 5});
    if (g.clearControlShown())
        blit(page, themed("clear", t), kClearSprite);

    // The banner text is drawn twice: first the shadow, offset by (1, 2), then the text itself
    // over it.
    if (g.over()) {
        const GlyphSheet& title = sheet("font_title");
        const std::string text =
            g.endReason() == game::EndReason::AllLanesClosed ? "All trails closed!" : "The deck is empty";
        const Point c{(kBoardBanner.left + kBoardBanner.right) / 2,
                      (kBoardBanner.top + kBoardBanner.bottom) / 2};
        drawTextCentred(page, title, text, offset(c, 1, 2), palette().bannerShadow);
        drawTextCentred(page, title, text, c, palette().bannerText);
    }
}

// The menu background and a centred title on the plaque; tally, prize, results and the main menu
// all share it.
void Renderer::drawMenuFrame(Image& page, const char* title) {
    blit(page, art("bg_menu"), kGameArea);
    drawTextCentred(page, sheet("font_bold"), title, kPlaqueCentre, palette().menuTitle);
}

// Five columns sit at fixed x positions, with one row per lane 34 pixels apart starting 40 below
// the headings. Lane index 2 sits at y = 110 + 40 + 68 = 218. A bonus of zero shows as "-".
void Renderer::drawTally(Image& page, const game::Site& site) {
    const game::Game& g = *site.game();
    const Theme t = g.theme();
    drawMenuFrame(page, "Score Tally");
    const GlyphSheet& text = sheet("font_text");
    const GlyphSheet& bold = sheet("font_bold");
    const int left = 150, top = 110;
    const int cols[] = {left, left + 130, left + 250, left + 380, left + 500};
    const char* heads[] = {"Trail", "Total", "Target", "Bonus", "Points"};
    for (int c = 0; c < 5; ++c) drawText(page, bold, heads[c], {cols[c], top}, palette().menuHeading);
    for (int i = 0; i < game::Game::kLanes; ++i) {
        const auto& lane = g.lanes()[static_cast<std::size_t>(i)];
        const int y = top + 40 + 34 * i;
        const std::string cells[] = {
            std::to_string(i + 1), std::to_string(lane.total), std::to_string(lane.target),
            lane.bonus ? "+" + std::to_string(lane.bonus) : "-", std::to_string(lane.score())};
        for (int c = 0; c < 5; ++c) drawText(page, text, cells[c], {cols[c], y}, palette().menuText);
    }
    const GlyphSheet& title = sheet("font_title");
    drawTextCentred(page, title, "Final score " + std::to_string(g.score()), {424, 300}, palette().menuText);
    drawTextCentred(page, text, "Goal " + std::to_string(g.config().winningScore), {424, 336},
                    palette().menuHeading);
    blit(page, themed("btn_next", t), topLeftOf(kNextButton));
}

void Renderer::drawPrize(Image& page, const game::Site& site) {
    drawMenuFrame(page, "Pick a Prize");
    const GlyphSheet& bold = sheet("font_bold");
    for (int i = 0; i < game::Site::kPrizeCards; ++i) {
        const platform::Rect r = prizeCardRect(i);
        // Only the card whose index equals the picked prize is face up and shows its coins; all
        // the others show their backs.
        if (site.pickedPrize() == i) {
            blit(page, art("prize_front"), topLeftOf(r));
            drawTextCentred(page, bold, "+" + std::to_string(site.prizeCoins(i)),
                            {prizeCardCentre(i).x, r.top + 98}, palette().menuText);
        } else {
            blit(page, art("prize_back"), topLeftOf(r));
        }
    }
    drawTextCentred(page, sheet("font_text"), "Pick one card to reveal your bonus coins", {424, 470},
                    palette().menuHeading);
}

void Renderer::drawResults(Image& page, const game::Site& site) {
    const game::Game& g = *site.game();
    const bool won = g.won();
    drawMenuFrame(page, "Results");
    blit(page, art(won ? "results_won" : "results_lost"), kResultsPanel);
    const GlyphSheet& text = sheet("font_text");
    const Point c{kResultsPanel.x + 210, kResultsPanel.y};
    drawTextCentred(page, sheet("font_bold"),
                    "Score " + std::to_string(g.score()) + " of " + std::to_string(g.config().winningScore),
                    offset(c, 0, 92), palette().menuText);
    // When no prize has been picked, the results say so instead of showing coins.
    std::string coins = site.pickedPrize()
                            ? "Prize: " + std::to_string(site.prizeCoins(*site.pickedPrize())) + " coins"
                            : "No prize picked";
    drawTextCentred(page, text, coins, offset(c, 0, 120), palette().menuHeading);
    // The play-again button's art depends on both the outcome and the theme.
    blit(page, themed(won ? "btn_again_won" : "btn_again_lost", g.theme()), topLeftOf(kPlayAgainButton));
}

void Renderer::drawMainMenu(Image& page, const game::Site& site) {
    drawMenuFrame(page, "Main Menu");
    blit(page, art("logo"), kLogo);
    blit(page, themed("btn_play", site.theme()), topLeftOf(kPlayButton));
    const GlyphSheet& text = sheet("font_text");
    const std::string stats = "Games " + std::to_string(site.gamesPlayed()) + "    Won " +
                              std::to_string(site.gamesWon()) + "    Best score " +
                              std::to_string(site.bestScore());
    drawTextCentred(page, text, stats, {424, 470}, palette().menuHeading);
}

// The break page is laid out from the right edge. When the view is wider than 848, the top band
// (rows 0 to 56) and the body below are widened across the left strip. When it is narrower, dx is
// negative and the art and buttons move left with it.
void Renderer::drawBreak(Image& page, const game::Site& site) {
    const int dx = page.width() - kBreakDesignWidth;
    blit(page, art("bg_break"), {dx, 0});
    if (dx > 0) {
        // Widen the page's blue top band and light body to the left.
        fillRect(page, {0, 0, dx - 1, 56}, palette().breakBand);
        fillRect(page, {0, 57, dx - 1, page.height() - 1}, palette().breakBody);
    }
    // Only the button the site currently offers is drawn, at the same rectangle PracticePage's hit
    // tests.
    switch (site.breakButton()) {
        case game::BreakButton::Continue:
            blit(page, themed("btn_continue", site.theme()), topLeftOf(breakContinueButton(dx)));
            break;
        case game::BreakButton::BackToGame:
            blit(page, themed("btn_backtogame", site.theme()), topLeftOf(breakBackToGameButton(dx)));
            break;
        case game::BreakButton::ContinueGame:
            blit(page, themed("btn_continuegame", site.theme()), topLeftOf(breakContinueGameButton(dx)));
            break;
    }
}

}  // namespace corvane::sim::render
