/*
 * Tests the category log, which drops every line until a sink or file is opened and again after
 * close. It also checks that muted categories are skipped and that the sink receives the category
 * with the joined text. With files, whole lines survive concurrent writers, a failed open names
 * the path and keeps the log closed, and timestamps lead each line.
 */
#include "log/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace corvane;

namespace {

struct LogClosed : ::testing::Test {
    // Runs even when an assertion ends a test early, so no sink or file is left open for the next
    // test.
    void TearDown() override { log::close(); }
};

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(LogClosed, WritesNothingUntilOpenedAndAfterClosed) {
    std::vector<std::string> lines;
    log::line(log::Category::X11, "before");
    EXPECT_FALSE(log::enabled(log::Category::X11));
    log::openSink([&](log::Category c, std::string_view t) {
        lines.push_back(std::string(log::categoryName(c)) + ":" + std::string(t));
    });
    // Arguments are concatenated; the trailing newline does not reach the sink.
    log::line(log::Category::X11, "error ", 3, " trapped\n");
    log::setEnabled(log::Category::Input, false);
    log::line(log::Category::Input, "muted");
    log::line(log::Category::Locator, "browser found");
    log::close();
    log::line(log::Category::Locator, "after");
    EXPECT_EQ(lines, (std::vector<std::string>{"x11:error 3 trapped", "locator:browser found"}));
}

TEST_F(LogClosed, FileGetsOneLinePerWriteWithCategoryFromEveryThread) {
    const auto path =
        std::filesystem::temp_directory_path() / ("corvane-log-test-" + std::to_string(::getpid()) + ".log");
    std::string error;
    // With this option lines start directly with the category tag, which the check below relies
    // on.
    ASSERT_TRUE(log::openFile(path.string(), error, {false})) << error;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) log::line(log::Category::Reader, "thread ", t, " line ", i);
        });
    for (auto& t : threads) t.join();
    log::close();
    std::istringstream in(readAll(path));
    std::string l;
    int count = 0;
    while (std::getline(in, l)) {
        ++count;
        EXPECT_EQ(l.rfind("[reader] thread ", 0), 0u) << l;
    }
    // Four threads times 100 lines: each write arrived as one intact line.
    EXPECT_EQ(count, 400);
    std::filesystem::remove(path);
}

TEST_F(LogClosed, UnwritableFileLeavesTheLogClosedAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(log::openFile("/nonexistent-folder/x.log", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.log"), std::string::npos);
    EXPECT_FALSE(log::enabled(log::Category::Backend));
}

TEST_F(LogClosed, TimestampsPrefixEachLine) {
    const auto path =
        std::filesystem::temp_directory_path() / ("corvane-log-ts-" + std::to_string(::getpid()) + ".log");
    std::string error;
    ASSERT_TRUE(log::openFile(path.string(), error));
    log::write(log::Category::Settings, "save failed");
    log::close();
    const std::string text = readAll(path);
    EXPECT_NE(text.find(" [settings] save failed\n"), std::string::npos) << text;
    // With default options the stamp comes before the tag, and for a line written at once it
    // starts with this text.
    EXPECT_EQ(text.find("   0.0"), 0u) << text;
    std::filesystem::remove(path);
}

}  // namespace
