// The command line's machine outputs parsed as JSON: every field, its type and its value.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/reading_report.h"
#include "cli/simulation_report.h"
#include "imaging/png.h"
#include "model/json_fields.h"

using namespace corvane;
using namespace corvane::testing;
using Parsed = nlohmann::ordered_json;

namespace {

// Every key the simulate JSON report must have, with its JSON type; expectFields checks a parsed
// object against such a list.
const std::vector<JsonField> kReportFields = {
    {"games_requested", JsonType::Integer},
    {"games", JsonType::Integer},
    {"wins", JsonType::Integer},
    {"win_rate", JsonType::Number},
    {"practice_games", JsonType::Integer},
    {"practice_wins", JsonType::Integer},
    {"moves", JsonType::Integer},
    {"clicks_outside_game", JsonType::Integer},
    {"reads", JsonType::Integer},
    {"reads_differing", JsonType::Integer},
    {"first_differences", JsonType::Array},
    {"faults", JsonType::Integer},
    {"recoveries", JsonType::Integer},
    {"user_presses", JsonType::Integer},
    {"decisions", JsonType::Object},
    {"read_median_us", JsonType::Number},
    {"read_p99_us", JsonType::Number},
    {"real_seconds", JsonType::Number},
    {"virtual_seconds", JsonType::Number},
    {"real_seconds_per_game", JsonType::Number},
    {"games_per_real_minute", JsonType::Number},
    {"peak_memory_kb", JsonType::Integer},
    {"peak_memory_kb_at_game_100", JsonType::Integer},
    {"stalled", JsonType::Boolean},
    {"stall_reason", JsonType::String},
    {"ok", JsonType::Boolean},
};

// The read and the truth parts of a frame's label.
const std::vector<JsonField> kFrameReadFields = {
    {"kind", JsonType::String},  {"code", JsonType::String},  {"lower", JsonType::String},
    {"upper", JsonType::String}, {"lanes", JsonType::String},
};

}  // namespace

// The strings carry quotes, backslashes, a tab, a newline, a multi-byte UTF-8 sequence and a
// control byte, so parsing fails or the compared values differ if reportJson escapes any of them
// wrongly.
TEST(SimulateJson, EveryFieldWithItsTypeAndValue) {
    sim::SimulateReport r;
    r.gamesRequested = 3;
    r.games = 3;
    r.wins = 1;
    r.siteGames = 3;
    r.siteWins = 1;
    r.moves = 170;
    r.reads = 420;
    r.readsDiffering = 2;
    r.firstDifferences = {"read 7 at 1200 ms: kind Board != Menu; \"quoted\" \\ back\tslash",
                          "read 9 at 1500 ms:\n caf\xc3\xa9"};
    r.faultsInjected = 1;
    r.recoveries = 1;
    r.decisions = {{"rule 12: stay below the target", 40}, {"odd \"name\"\x01", 2}};
    r.stalled = true;
    r.stallReason = "no game ended within 900 s of virtual time \\ \"really\"";
    r.readMedianUs = 1713.85;
    r.readP99Us = 21383.9;
    r.realSeconds = 2.5;
    r.virtualSeconds = 80;
    // About 0.833 seconds per game over the 3 games.
    r.realSecondsPerGame = 2.5 / 3;
    r.gamesPerRealMinute = 72;
    r.peakMemoryKb = 55052;
    // This value is written under the key peak_memory_kb_at_game_100, as checked below.
    r.peakMemoryKbEarly = 54100;
    r.userPresses = 2;

    // parse throws on text that is not valid JSON, which fails the test.
    const Parsed j = Parsed::parse(cli::reportJson(r));
    expectFields(j, kReportFields, "simulate --json");
    EXPECT_EQ(j["games_requested"], 3);
    EXPECT_EQ(j["wins"], 1);
    // win_rate is wins divided by games: 1 / 3.
    EXPECT_DOUBLE_EQ(j["win_rate"].get<double>(), 1.0 / 3);
    EXPECT_EQ(j["moves"], 170);
    EXPECT_EQ(j["reads_differing"], 2);
    EXPECT_EQ(j["first_differences"].get<std::vector<std::string>>(), r.firstDifferences);
    // decisions becomes a JSON object mapping each name to its count.
    EXPECT_EQ((j["decisions"].get<std::map<std::string, int>>()), r.decisions);
    EXPECT_DOUBLE_EQ(j["read_median_us"].get<double>(), 1713.85);
    EXPECT_DOUBLE_EQ(j["real_seconds_per_game"].get<double>(), 2.5 / 3);
    EXPECT_EQ(j["virtual_seconds"], 80);
    EXPECT_EQ(j["peak_memory_kb"], 55052);
    EXPECT_EQ(j["peak_memory_kb_at_game_100"], 54100);
    EXPECT_EQ(j["user_presses"], 2);
    EXPECT_EQ(j["stalled"], true);
    EXPECT_EQ(j["stall_reason"], r.stallReason);
    // This report, stalled and with differing reads, is not ok.
    EXPECT_EQ(j["ok"], false);

    // No games: a rate of 0, not a division by zero.
    const Parsed none = Parsed::parse(cli::reportJson(sim::SimulateReport{}));
    expectFields(none, kReportFields, "simulate --json, no games");
    EXPECT_EQ(none["win_rate"], 0);
    EXPECT_EQ(none["ok"], true);
}

// A short run with --frames: one PNG and one label for every read compared with the truth,
// the report and the labels agreeing with each other.
TEST(SimulateJson, FramesLabelEveryReadWithItsTruth) {
    // The process id in the folder name keeps runs at the same time apart; the folder is cleared
    // first so frames from an earlier run are not counted.
    const auto dir =
        std::filesystem::temp_directory_path() / ("corvane-frames-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    sim::SimulateOptions o;
    o.games = 1;
    o.seed = 5;
    o.framesDir = dir;
    const sim::SimulateReport r = sim::runSimulation(o);
    // On failure the report text is printed as the message.
    ASSERT_TRUE(r.ok()) << cli::reportText(r);

    int labels = 0, boards = 0;
    std::int64_t lastTime = -1;
    // Frames are numbered from 1 with six digits; the loop stops at the first number without a
    // .json label.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d", n);
        std::ifstream in(dir / (std::string(name) + ".json"));
        if (!in)
            break;
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string(name) + ".png"))) << name;
        const Parsed j = Parsed::parse(in);
        // A label has exactly these four top-level keys.
        expectFields(j,
                     {{"time_ms", JsonType::Integer},
                      {"read", JsonType::Object},
                      {"truth", JsonType::Object},
                      {"difference", JsonType::String}},
                     name);
        expectFields(j["read"], kFrameReadFields, std::string(name) + " read");
        // The truth holds the read fields plus anchor and rendering.
        std::vector<JsonField> truthFields = kFrameReadFields;
        truthFields.push_back({"anchor", JsonType::Array});
        truthFields.push_back({"rendering", JsonType::String});
        // What a pack cutter needs to tell renderings apart, where it applies.
        Parsed truthFieldsSeen = j["truth"];
        // won and break_button appear only on some frames; erasing a key that is absent does
        // nothing, so both cases pass.
        truthFieldsSeen.erase("won");
        truthFieldsSeen.erase("break_button");
        expectFields(truthFieldsSeen, truthFields, std::string(name) + " truth");
        const Parsed& anchor = j["truth"]["anchor"];
        // The anchor must be a pair of integers before anchor[0] and anchor[1] are read as ints
        // below.
        ASSERT_TRUE(anchor.is_array() && anchor.size() == 2 && anchor[0].is_number_integer() &&
                    anchor[1].is_number_integer())
            << name << ": " << anchor.dump();
        // Every read of this run equals its truth.
        EXPECT_EQ(j["difference"], "") << name;
        // Once the keys found only in the truth are removed, the rest must equal the read.
        Parsed truth = j["truth"];
        for (const char* field : {"anchor", "rendering", "won", "break_button"}) truth.erase(field);
        EXPECT_EQ(j["read"], truth) << name;
        // Times may repeat but never go back; the start value of -1 accepts a first frame at 0 ms.
        EXPECT_GE(j["time_ms"].get<std::int64_t>(), lastTime) << name;
        lastTime = j["time_ms"].get<std::int64_t>();
        // The post-increment makes this true only for the first Board frame, whose saved PNG is
        // read again to compare the anchor.
        if (j["truth"]["kind"] == "Board" && boards++ == 0) {
            // The anchor is in window coordinates: where the reader anchors the saved frame.
            const auto picture = imaging::readPngFile((dir / (std::string(name) + ".png")).string());
            ASSERT_TRUE(picture) << name;
            const auto reading = sim::ScreenshotReader().read(*picture);
            EXPECT_EQ(reading.anchor, (platform::Point{anchor[0].get<int>(), anchor[1].get<int>()})) << name;
        }
        ++labels;
    }
    // Exactly one label per read that the report counted.
    EXPECT_EQ(labels, r.reads);
    // A one-game run must include at least one Board frame.
    EXPECT_GT(boards, 0);
    std::filesystem::remove_all(dir);
}
