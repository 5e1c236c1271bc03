#pragma once
// A data folder of the test's own for the local store: XDG_DATA_HOME points into a fresh
// temporary folder for the test's length, so records of the player's are never touched.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/display/Trace.h"
#include "runtime/store/RecordStore.h"

namespace testkit {

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "records-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _dataHome = pattern;
    if (const char* old = std::getenv("XDG_DATA_HOME")) _oldDataHome = old;
    ::setenv("XDG_DATA_HOME", _dataHome.c_str(), 1);
    rt::setTraceToStderr(false);
  }
  void TearDown() override {
    if (_oldDataHome)
      ::setenv("XDG_DATA_HOME", _oldDataHome->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(_dataHome);
  }
  /// The folder the kit's records go to.
  std::filesystem::path folder() const { return _dataHome / "snip-and-style"; }
  rt::RecordStore store() const { return rt::RecordStore(folder()); }

  std::filesystem::path _dataHome;
  std::optional<std::string> _oldDataHome;
};

}  // namespace testkit
