// The printer chooser runs beside the game: a job with several printers returns at once and
// is followed by polling; the choice, a cancel and an unreachable print server end it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/display/Trace.h"
#include "runtime/media/PrintJob.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setTraceToStderr(false);
    _dir = fs::temp_directory_path() / ("snip-print-" + std::to_string(::getpid()));
    fs::create_directories(_dir);
    const char* path = std::getenv("PATH");
    _oldPath = path ? path : "";
    ::setenv("PATH", (_dir.string() + ":" + _oldPath).c_str(), 1);  // the double first
    const char* server = std::getenv("CUPS_SERVER");
    _oldServer = server ? std::optional<std::string>(server) : std::nullopt;
    ::setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // no print server answers there
  }
  void TearDown() override {
    ::setenv("PATH", _oldPath.c_str(), 1);
    if (_oldServer)
      ::setenv("CUPS_SERVER", _oldServer->c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
    fs::remove_all(_dir);
  }
  /// A chooser double: runs `body` as a shell script.
  void chooser(const std::string& body) {
    const fs::path script = _dir / "zenity";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  static rt::PrintJob::State waitForEnd(rt::PrintJob& job) {
    for (int i = 0; i < 500 && job.poll() == rt::PrintJob::State::Choosing; ++i) ::usleep(10000);
    return job.state();
  }

  fs::path _dir;
  std::string _oldPath;
  std::optional<std::string> _oldServer;
  const std::vector<rt::PrintJob::Destination> _two{{"First", false}, {"Second", true}};
};

TEST_F(PrintJobTest, AChooserThatTakesASecondDoesNotHoldUpTheCaller) {
  chooser("sleep 1; echo Second");
  const auto start = Clock::now();
  rt::PrintJob job({0xFF, 0xD8, 0xFF, 0xD9}, "look", _two);
  EXPECT_EQ(job.poll(), rt::PrintJob::State::Choosing);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  // Chosen, then sent to a server that is not there.
  EXPECT_EQ(waitForEnd(job), rt::PrintJob::State::Failed);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_EQ(job.printer(), "Second");
  EXPECT_FALSE(job.error().empty());
}

TEST_F(PrintJobTest, ACancelledChoiceAndNoPrinterAtAll) {
  chooser("exit 1");
  rt::PrintJob cancelled({1, 2, 3}, "look", _two);
  EXPECT_EQ(waitForEnd(cancelled), rt::PrintJob::State::Cancelled);
  EXPECT_EQ(cancelled.error(), "the printer choice was cancelled");

  rt::PrintJob none({1, 2, 3}, "look", {});
  EXPECT_EQ(none.state(), rt::PrintJob::State::Failed);
  EXPECT_EQ(none.error(), "no printer");
}

}  // namespace

TEST(PrintPage, APictureFillsThePrintableAreaAtTheResolutionKeptInItsBounds) {
  struct Case {
    const char* name;
    rt::PrintPage page;
    std::pair<int, int> size;
  } cases[] = {
      // Turned a quarter on an upright page: the long side along the page's height.
      {"A4 at 300 dpi", {"", 210 / 25.4, 297 / 25.4, 300}, {3508, 2339}},
      {"Letter at 1200 dpi is drawn at 600", {"", 8.5, 11, 1200}, {6600, 4400}},
      {"Letter at 150 dpi is drawn at 300", {"", 8.5, 11, 150}, {3300, 2200}},
      // A wide short area holds the picture upright, its height the limit.
      {"a strip", {"", 10, 2, 300}, {900, 600}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.page.pictureSize(720, 480), c.size) << c.name;
}

TEST_F(PrintJobTest, AQueueThatTellsNothingGivesThreeHundredDpiOverA4) {
  for (const char* printer : {"", "Nowhere"}) {
    const rt::PrintPage page = rt::PrintJob::pageOf(printer);
    EXPECT_EQ(page.dpi, 300) << printer;
    EXPECT_EQ(page.media, "") << printer;
    EXPECT_DOUBLE_EQ(page.widthInches, 210 / 25.4) << printer;
  }
  EXPECT_EQ(rt::PrintJob::usualPrinter(_two), "Second");
  EXPECT_EQ(rt::PrintJob::usualPrinter({{"Only", false}}), "Only");
  EXPECT_EQ(rt::PrintJob::usualPrinter({}), "");
}
