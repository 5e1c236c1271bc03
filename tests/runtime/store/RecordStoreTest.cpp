// The local store of named records: file names, round trips, atomic replacement under
// SIGKILL, and stores that cannot be opened or written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "runtime/store/RecordStore.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class StoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "records-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _root = pattern;
  }
  void TearDown() override { fs::remove_all(_root); }
  fs::path _root;
};

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (_old)
      ::setenv(_name, _old->c_str(), 1);
    else
      ::unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(RecordStoreNames, FileNamesStayInsideTheFolderAndApart) {
  struct Case {
    std::string name, file;
  } cases[] = {
      {"ach_snip-and-style", "ach_snip-and-style.json"},
      {"../x", "%2E%2E%2Fx.json"},
      {"a/b", "a%2Fb.json"},
      {"", ".json"},
      {"s_\xC3\xA9 z", "s_%C3%A9%20z.json"},
      {"a.json", "a%2Ejson.json"},
      {"%41", "%2541.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::RecordStore::fileName(c.name), c.file) << c.name;
}

TEST_F(StoreFolder, RecordsRoundTripAndReplaceEachOther) {
  rt::RecordStore store(_root / "a" / "b");
  EXPECT_FALSE(store.read("x"));
  store.write("x", {{"_savedData", "1,0"}, {"_check", "abc"}});
  store.write("../x", {{"_savedData", "other"}});
  EXPECT_EQ((*store.read("x"))["_savedData"], "1,0");
  store.write("x", {{"_savedData", ""}});
  // A second store on the same folder (a later run) finds the records by name.
  rt::RecordStore again(_root / "a" / "b");
  EXPECT_EQ(*again.read("x"), nlohmann::json({{"_savedData", ""}}));
  EXPECT_EQ((*again.read("../x"))["_savedData"], "other");
  EXPECT_FALSE(fs::exists(_root / "a" / "x.json"));
  // No temporary file is left behind by a write that succeeded.
  int files = 0;
  for (auto& e : fs::directory_iterator(_root / "a" / "b")) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(StoreFolder, AFileThatIsNotAJsonObjectReadsAsMissing) {
  rt::RecordStore store(_root);
  for (const char* bytes : {"", "{\"_savedData\":", "[1,2]", "\"text\"", "\xff\xfe{}"}) {
    std::ofstream(_root / rt::RecordStore::fileName("r"), std::ios::binary) << bytes;
    EXPECT_FALSE(store.read("r")) << bytes;
  }
}

TEST_F(StoreFolder, TheFolderFollowsXdgDataHomeThenHome) {
  {
    EnvVar xdg("XDG_DATA_HOME", (_root / "xdg").c_str());
    EXPECT_EQ(rt::RecordStore::defaultFolder(), _root / "xdg" / "snip-and-style");
  }
  EnvVar home("HOME", _root.c_str());
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    EnvVar xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(rt::RecordStore::defaultFolder(), _root / ".local" / "share" / "snip-and-style");
  }
  EnvVar noXdg("XDG_DATA_HOME", nullptr);
  EnvVar noHome("HOME", nullptr);
  EXPECT_THROW(rt::RecordStore::defaultFolder(), rt::StoreError);
}

TEST_F(StoreFolder, AStoreThatCannotBeOpenedSaysWhy) {
  std::ofstream(_root / "file") << "x";
  struct Case {
    fs::path folder;
    std::string inText;
  } cases[] = {
      {_root / "file", "is not a folder"},
      {_root / "file" / "below", "cannot make the record folder"},
      // Refused even to root: the process table is no place for folders.
      {"/proc/self/snip-and-style", "cannot make the record folder"},
  };
  for (const auto& c : cases) {
    try {
      rt::RecordStore store(c.folder);
      ADD_FAILURE() << "opened " << c.folder;
    } catch (const rt::StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inText), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.folder.string()), std::string::npos) << e.what();
    }
  }
}

TEST_F(StoreFolder, AFailedWriteSaysWhyAndKeepsTheOldRecord) {
  rt::RecordStore store(_root / "s");
  store.write("r", {{"v", 1}});
  EXPECT_THROW(store.write(std::string(100, '/'), {{"v", 2}}), rt::StoreError);
  EXPECT_EQ((*store.read("r"))["v"], 1);
  // The folder went away after the store was opened (another program, a removed medium).
  fs::remove_all(_root / "s");
  try {
    store.write("r", {{"v", 3}});
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const rt::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("temporary record file"), std::string::npos) << e.what();
  }
}

// A child process replaces a large record and is killed at a different moment of the write
// each time; the record must then read back whole, as the old value or as the new one.
TEST_F(StoreFolder, AKilledWriteLeavesTheOldRecordOrTheNew) {
  rt::RecordStore store(_root);
  const std::string oldText(1 << 20, 'o'), newText(1 << 20, 'n');
  auto writeNew = [&] { store.write("big", {{"_savedData", newText}}); };
  // How long a whole write takes here, so the kills spread over it.
  auto start = std::chrono::steady_clock::now();
  writeNew();
  const auto writeTime =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const int KILLS = 40;
  int sawOld = 0, sawNew = 0;
  // Kills from right after the fork to a little past the write's usual end; on a busy machine
  // the child may be slower than the measured write, so later kills wait longer (doubling)
  // until one lands after the rename.
  for (int i = 0; i < KILLS || (sawNew == 0 && i < KILLS + 12); ++i) {
    const double spread = i < KILLS ? 1.2 * i / KILLS : 1.2 * double(1 << (i - KILLS + 1));
    store.write("big", {{"_savedData", oldText}});
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      writeNew();
      ::_exit(0);
    }
    ::usleep(useconds_t(double(writeTime.count()) * spread));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    auto fields = store.read("big");
    ASSERT_TRUE(fields) << "torn record after a kill at step " << i;
    const std::string got = (*fields)["_savedData"];
    ASSERT_TRUE(got == oldText || got == newText) << "mixed record after a kill at step " << i;
    (got == oldText ? sawOld : sawNew) += 1;
  }
  // The kills did land on both sides of the rename.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
