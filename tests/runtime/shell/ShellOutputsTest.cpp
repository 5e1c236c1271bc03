// Output files are written whole or not at all: a failure keeps the old file, leaves no
// temporary behind and says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../support/FileSizeLimit.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/shell/ShellOutputs.h"

namespace {

namespace fs = std::filesystem;

// Writes real files through writeFileWhole and writeShellOutputs and then looks at what is left on
// disk. The fixture gives each test an empty folder named after the process and the test, so
// parallel runs do not meet, and counting its entries shows whether a temporary stayed behind.
// writeFileWhole hands its callback a temporary path to fill, and the callback returns an empty
// string for success or the reason for a failure. writeShellOutputs returns an exit code and
// reports on standard error, so its tests switch the trace off before capturing that stream and on
// again afterwards.
class ShellOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("snip-outputs-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder of the same name, and its files would upset the
    // counts. Removing a path that does not exist is not an error.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }

  static std::string read(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so comparing with a non-empty text
    // also proves that the file is there.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the text has left its
  // buffer before the next line runs.
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // Counts the direct entries, subfolders included; the empty braces are the end iterator.
  size_t filesInDir() const { return static_cast<size_t>(std::distance(fs::directory_iterator(_dir), {})); }

  fs::path _dir;
};

TEST_F(ShellOutputs, AWholeWriteReplacesTheOldFile) {
  const fs::path target = _dir / "out.txt";
  write(target, "old");
  const std::string error = rt::writeFileWhole(target.string(), [](const std::string& temp) {
    write(temp, "new");
    return std::string();
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(read(target), "new");
  EXPECT_EQ(filesInDir(), 1u);
}

// The callback has already put "half" into the temporary when it reports the failure, so the old
// text survives only if the target is not touched before the callback succeeds.
TEST_F(ShellOutputs, AFailedFillKeepsTheOldFileAndNoTemporary) {
  const fs::path target = _dir / "out.txt";
  write(target, "old");
  const std::string error = rt::writeFileWhole(target.string(), [](const std::string& temp) {
    write(temp, "half");
    return std::string("encoder failed");
  });
  EXPECT_EQ(error, "encoder failed");
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(filesInDir(), 1u);
}

// The callback reports success without writing anything, so the error has to come from
// writeFileWhole itself, with the system's own text for the missing folder.
TEST_F(ShellOutputs, AMissingFolderIsReportedWithItsReason) {
  const std::string error =
      rt::writeFileWhole((_dir / "no-such-dir" / "x.png").string(), [](const std::string&) { return std::string(); });
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(ShellOutputs, AFailedScreenshotNamesTheFileAndLeavesNothing) {
  rt::setTraceToStderr(false);
  auto stage = rt::Stage::create();
  rt::ShellOptions o;
  o.screenshotFile = (_dir / "shot.png").string();
  o.dumpTreeFile = (_dir / "tree.json").string();
  ::testing::internal::CaptureStderr();
  // A size the renderer refuses makes the picture fail; the dump is still written.
  const int code = rt::writeShellOutputs(*stage, o, 0, 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  rt::setTraceToStderr(true);
  // One failed output is enough for exit code 1, although the dump was written.
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("cannot write the screenshot '" + o.screenshotFile + "'"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(o.screenshotFile));
  EXPECT_TRUE(fs::exists(o.dumpTreeFile));
  // The one entry is the tree dump, so the failed picture left no temporary.
  EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(ShellOutputs, AFullDiskKeepsTheOldScreenshotAndDumpAndSaysWhy) {
  rt::setTraceToStderr(false);
  auto stage = rt::Stage::create();
  // Enough on the stage for a picture and a dump of some kilobytes each.
  for (int i = 0; i < 200; ++i) {
    auto box = rt::Sprite::create();
    box->graphics().beginFill(0x10203 * static_cast<uint32_t>(i * 37), 1);
    // The remainders keep each box inside the 720 by 480 picture: x is at most 699 and y at most
    // 459, and the box adds 20. For i = 14, 742 % 700 gives x = 42, and y is 406.
    box->graphics().drawRect((i * 53) % 700, (i * 29) % 460, 20, 20);
    box->graphics().endFill();
    stage->addChild(box);
  }
  rt::ShellOptions o;
  o.screenshotFile = (_dir / "shot.png").string();
  o.dumpTreeFile = (_dir / "tree.json").string();
  // Both old files are written before the limit is in force, so they are whole when the new writes
  // fail.
  write(o.screenshotFile, "old picture");
  write(o.dumpTreeFile, "old dump");
  ::testing::internal::CaptureStderr();
  // Declared outside the block so that the code outlives the limit, which must end before the
  // captured text and the files are read back.
  int code = 0;
  {
    testsupport::FileSizeLimit full(1500);  // the captured standard error fits
    code = rt::writeShellOutputs(*stage, o, 720, 480);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  rt::setTraceToStderr(true);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("cannot write the screenshot '" + o.screenshotFile + "'"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot write the tree dump '" + o.dumpTreeFile + "'"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;  // one line for each
  EXPECT_EQ(read(o.screenshotFile), "old picture");
  EXPECT_EQ(read(o.dumpTreeFile), "old dump");
  // Only the two old files remain, so both temporaries are gone.
  EXPECT_EQ(filesInDir(), 2u);
}

}  // namespace
