// The main of every test program: each test runs in a runtime of its own, made before its
// fixture and destroyed after it, so no test sees what another one registered, logged, drew
// at random or left ticking.
#include <gtest/gtest.h>

#include <optional>

#include "runtime/display/Runtime.h"

namespace {

class FreshRuntimePerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { _runtime.emplace(); }
  void OnTestEnd(const ::testing::TestInfo&) override { _runtime.reset(); }
  std::optional<rt::Runtime> _runtime;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntimePerTest);
  return RUN_ALL_TESTS();
}
