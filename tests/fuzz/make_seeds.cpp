// Writes the seed corpora of the fuzz targets from the program's own files and pictures:
//   make_fuzz_seeds tests/fuzz/corpus
// The settings file as the program saves it, PNG pictures it writes (a game screen as a
// browser window shows it, small and cut-short ones), glyph areas cut from the practice
// game's board, and requests as the practice page sends them.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "imaging/capture.h"
#include "imaging/png.h"
#include "imaging/resources.h"
#include "model/board.h"
#include "settings/config.h"
#include "settings/profile_cases.h"
#include "settings/settings_store.h"
#include "sim/render/layout.h"
#include "sim/render/scenes.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

fs::path root;

void write(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(root / target);
    std::ofstream out(root / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write(const std::string& target, const std::string& name, const std::string& text) {
    write(target, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A normal Chromium window showing `page`: 4 px border, 87 px of chrome.
platform::Image windowPicture(const sim::render::PracticePage& page) {
    platform::Image view(sim::render::kPageWidth, sim::render::kPageHeight);
    page.render(view, 100);
    platform::Image window(view.width() + 9, view.height() + 92, platform::colourToPixel(0xDDDDDD));
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) window.setPixel(4 + x, 87 + y, view.pixel(x, y));
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS-FOLDER\n");
        return 2;
    }
    root = argv[1];

    // Settings: the file the program saves, one edited by hand with comments and CRLF, and one
    // saved as "Unicode" (UTF-16LE) with lone CRs.
    {
        const fs::path tmp = fs::temp_directory_path() / "corvane-fuzz-seed.ini";
        settings::saveSettings(settings::CConfig(tmp), model::SettingValues{});
        fuzz::Output a;
        a.text("SPEED");
        a.text("PlaySpeed:");
        a.text("  7 ");
        a.rest(readFile(tmp));
        write("fuzz_ini", "saved", a.bytes);
        fs::remove(tmp);
        fuzz::Output b;
        b.text("Sound");
        b.text("SoundFile:");
        b.text("\"C:\\ding.wav\"");
        b.rest(
            "\xEF\xBB\xBF; edited by hand\r\n[GENERAL]\r\nAlwaysHint: = "
            "1\r\n\r\n[sound]\r\nSoundFile:='a.wav'\r\n"
            "[SPEED]\r\nPlaySpeed:=0x0A\r\nbroken line\r\n[unclosed\r\nPlayTime:=-4294967297");
        write("fuzz_ini", "edited", b.bytes);
        fuzz::Output c;
        c.text("SOUND");
        c.text("SoundFile:");
        c.text("d\xC3\xA9j\xC3\xA0 vu.wav");
        c.rest(settings::testing::unicodeFile(
            "[ SPEED ]\rPlaySpeed:=3\r[SOUND]\r=no key\rSoundFile:='caf\xC3\xA9 \xF0\x9F\x8E\xB5.wav'\r"));
        write("fuzz_ini", "unicode", c.bytes);
    }

    imaging::ResourceStore store;
    auto board = sim::render::scene(store, sim::game::Screen::Board, sim::game::Theme::A);
    const platform::Image window = windowPicture(*board);

    // PNG files: small pictures of a few colours and a cut-short one.
    {
        platform::Image small(7, 5, platform::colourToPixel(0x336699));
        small.setColour(3, 2, 0xFFFFFF);
        const auto png = imaging::encodePng(small);
        write("fuzz_png", "small.png", png);
        write("fuzz_png", "cut.png",
              std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() * 2 / 3));
        const auto corner = imaging::encodePng(imaging::cropBitmap(window, 0, 0, 63, 47));
        write("fuzz_png", "corner.png", corner);
    }

    // `corvane read`: the board in a browser window, as a normal window and in app mode (the
    // reader takes the last byte's lowest bit: PNG files end in an even byte), and a small
    // picture that holds no game.
    {
        auto png = imaging::encodePng(window);
        write("fuzz_read", "board.png", png);
        png.push_back(1);
        const auto view = imaging::cropBitmap(window, 4, 87, 4 + sim::render::kPageWidth - 1,
                                              87 + sim::render::kPageHeight - 1);
        auto app = imaging::encodePng(view);
        app.push_back(1);
        write("fuzz_read", "board-app.png", app);
        write("fuzz_read", "no-game.png", imaging::encodePng(platform::Image(40, 30, 0x808080)));
    }

    // Numbers: the lane totals of the board as the reader cuts them (fonts chosen by index),
    // with the page's ink and paper.
    {
        for (int lane = 0; lane < 2; ++lane) {
            const auto r = sim::render::laneTotalRect(lane);
            const auto area = imaging::cropBitmap(window, 4 + r.left, 87 + r.top, 4 + r.right, 87 + r.bottom);
            fuzz::Output o;
            o.picture(imaging::cropBitmap(area, 0, 0, std::min(area.width(), 96) - 1,
                                          std::min(area.height(), 48) - 1));
            o.u8(static_cast<std::uint8_t>(lane));
            o.range(-8, 0);
            o.range(-8, 0);
            o.range(-8, std::min(area.width(), 96) - 1);
            o.range(-8, std::min(area.height(), 48) - 1);
            o.u32(0x000000);
            o.u32(0xFFFFFF);
            o.range(-2, 60);
            o.range(-4, 0);
            write("fuzz_text", "lane" + std::to_string(lane), o.bytes);
        }
    }

    // Blobs and matches: corners of the board with a few colours.
    {
        const auto area = imaging::cropBitmap(window, 60, 150, 123, 213);
        fuzz::Output o;
        o.picture(area);
        o.u8(10);
        for (int v : {2, 2, 40, 40}) o.range(-2, v);
        o.range(-2, 0);
        o.flag(false);
        o.u8(0);
        write("fuzz_blobs", "board", o.bytes);
        fuzz::Output d = o;
        d.bytes[d.bytes.size() - 2] = 1;  // 8-connected
        write("fuzz_blobs", "board-diagonal", d.bytes);

        fuzz::Output m;
        m.picture(imaging::cropBitmap(area, 0, 0, 47, 39));
        m.flag(true);  // a template cut from the picture
        m.range(0, 20);
        m.range(0, 14);
        m.range(0, 9);
        m.range(0, 7);
        m.u8(1);
        m.range(0, 3);
        m.range(0, 2);
        m.u32(0xFF00FF);
        m.range(-5, 15);
        m.range(-2, 8);
        for (int v : {0, 0, 47, 39}) m.range(-8, v);
        m.flag(true);
        m.range(0, 1);
        m.range(0, 1);
        m.u32(0x00FF00);
        write("fuzz_match", "cut", m.bytes);
    }

    // Requests as the page sends them, one connection each.
    {
        const std::string host = "Host: 127.0.0.1:8080\r\n";
        write("fuzz_server", "page", "GET / HTTP/1.1\r\n" + host + "Connection: keep-alive\r\n\r\n");
        write("fuzz_server", "state",
              "GET /state?w=848&h=600&r=1.25 HTTP/1.1\r\n" + host + "\r\nGET /status HTTP/1.1\r\n" + host +
                  "\r\n");
        const auto newGame = model::centreOf(sim::render::kNewGameButton);
        write("fuzz_server", "click",
              "POST /click?x=" + std::to_string(newGame.x) + "&y=" + std::to_string(newGame.y) +
                  "&w=848 HTTP/1.1\r\n" + host +
                  "Origin: http://127.0.0.1:8080\r\nContent-Length: 0\r\n\r\n"
                  "POST /click?x=400&y=300&w=848 HTTP/1.1\r\n" +
                  host + "Content-Length: 0\r\n\r\n");
        write("fuzz_server", "frame", "GET /frame.png?w=32&h=24&v=3 HTTP/1.1\r\n" + host + "\r\n");
        write("fuzz_server", "body",
              "POST /click?x=1&y=2 HTTP/1.1\r\n" + host +
                  "Content-Length: 5\r\n\r\nhello"
                  "POST /click HTTP/1.1\r\n" +
                  host + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
    }
    return 0;
}
