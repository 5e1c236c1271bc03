// Checked records in the real local store, in a data folder of the test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../../support/RecordsFixture.h"
#include "kit/utils/MD5.h"
#include "kit/utils/SaveUtils.h"
#include "runtime/display/Trace.h"
#include "runtime/store/RecordStore.h"

namespace {

using testkit::DataFolder;

// Reaches the stored fields directly, past SaveUtils, so that a test can look at a record or forge
// one.
class SaveUtilsTest : public DataFolder {
 protected:
  // The record must exist: the optional is dereferenced without a test.
  nlohmann::json fields(const std::string& name) { return *store().read(name); }
  void put(const std::string& name, const nlohmann::json& f) { store().write(name, f); }
};

TEST_F(SaveUtilsTest, ANameNeverWrittenIsMissingAndAnEmptyTextIsNot) {
  EXPECT_EQ(SaveUtils::loadData("never"), std::nullopt);
  SaveUtils::saveData("empty", "");
  EXPECT_EQ(SaveUtils::loadData("empty"), std::optional<std::string>(""));
  SaveUtils::saveData("list", "1,0,1");
  SaveUtils::saveData("list", "1,1,1");
  EXPECT_EQ(SaveUtils::loadData("list"), std::optional<std::string>("1,1,1"));
  // The check is the MD5 of the text followed directly by the constant, stored beside the text.
  EXPECT_EQ(fields("list")["_check"], MD5::hash("1,1,1" + SaveUtils::STORE_CONSTANT));
}

// Each row breaks a valid record in one way. It must load as missing and stay in the store as it
// was put there.
TEST_F(SaveUtilsTest, AnyChangeOutsideTheGameReadsAsMissingAndIsKept) {
  SaveUtils::saveData("r", "Ana,50");
  const nlohmann::json good = fields("r");
  const std::string check = good["_check"];
  std::string upper = check;
  // toupper is undefined for most negative values, hence the cast to unsigned char.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  std::string oneDigit = check;
  // Picks a digit that surely differs: 0 becomes 1 and any other becomes 0.
  oneDigit[5] = oneDigit[5] == '0' ? '1' : '0';
  struct Case {
    const char* what;
    nlohmann::json record;
  } cases[] = {
      {"one character of the text", {{"_savedData", "Ana,51"}, {"_check", check}}},
      {"one digit of the check", {{"_savedData", "Ana,50"}, {"_check", oneDigit}}},
      {"the check in upper case", {{"_savedData", "Ana,50"}, {"_check", upper}}},
      {"no check", {{"_savedData", "Ana,50"}}},
      {"no text", {{"_check", check}}},
      {"a number for the text", {{"_savedData", 50}, {"_check", check}}},
      {"a check under another constant", {{"_savedData", "Ana,50"}, {"_check", MD5::hash("Ana,50otherkey1")}}},
  };
  for (const auto& c : cases) {
    put("r", c.record);
    EXPECT_EQ(SaveUtils::loadData("r"), std::nullopt) << c.what;
    EXPECT_EQ(fields("r"), c.record) << c.what << ": the failed check must leave the record";
  }
  // The untouched record loads again, so the failures before it left no lasting mark.
  put("r", good);
  EXPECT_EQ(SaveUtils::loadData("r"), std::optional<std::string>("Ana,50"));
}

TEST_F(SaveUtilsTest, TextsKeepEveryCharacter) {
  for (const std::string text :
       {"a,b,,c", "\xC3\xA9l\xC3\xA8ve \xF0\x9F\x98\x80", "line\nbreak\r\n", "\"quoted\" {json}"}) {
    SaveUtils::saveData("t", text);
    EXPECT_EQ(SaveUtils::loadData("t"), std::optional<std::string>(text));
  }
}

TEST_F(SaveUtilsTest, AStoreThatCannotBeOpenedIsLoggedOnEachCall) {
  // A plain file takes the folder's path, so neither the save nor the load can open the store.
  // Each writes its own line, so the failure is not logged just once.
  std::ofstream(folder()) << "a file where the folder should be";
  rt::clearTraceLog();
  SaveUtils::saveData("r", "x");
  EXPECT_EQ(SaveUtils::loadData("r"), std::nullopt);
  ASSERT_EQ(rt::traceLog().size(), 2u);
  for (const auto& line : rt::traceLog()) EXPECT_NE(line.find("is not a folder"), std::string::npos) << line;
}

TEST_F(SaveUtilsTest, AFailedWriteLeavesOneLineAndTheOldRecord) {
  SaveUtils::saveData("r", "old");
  rt::clearTraceLog();
  // The byte FF never occurs in UTF-8, so this text is refused and the record keeps its old one.
  SaveUtils::saveData("r", "bad \xFF text");
  SaveUtils::saveData(std::string(200, '.'), "x");
  // The two lines come in call order: the bad text first, then the name of 200 characters.
  ASSERT_EQ(rt::traceLog().size(), 2u);
  EXPECT_NE(rt::traceLog()[0].find("not UTF-8"), std::string::npos) << rt::traceLog()[0];
  EXPECT_NE(rt::traceLog()[1].find("too long"), std::string::npos) << rt::traceLog()[1];
  EXPECT_EQ(SaveUtils::loadData("r"), std::optional<std::string>("old"));
}

}  // namespace
