// A headless run lets the dialog programs of its runtime end before the next tick, each one
// at most once and for a bounded time, so a replay sees their answers at the same tick.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Runtime.h"
#include "runtime/media/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(ChildProcess, SettlingWaitsForAQuickChildAndGivesUpOnASlowOneOnce) {
  rt::ChildProcess quick("/bin/sh", {"sh", "-c", "sleep 0.05; echo done"});
  rt::ChildProcess slow("/bin/sh", {"sh", "-c", "sleep 30"});
  const auto start = Clock::now();
  rt::settleChildProcesses(0.5);
  const double first = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_TRUE(quick.poll());
  EXPECT_EQ(quick.output(), "done\n");
  EXPECT_FALSE(slow.poll());
  EXPECT_GE(first, 0.5);
  EXPECT_LT(first, 5.0);

  // The slow one was given its time: the next tick does not wait for it again.
  const auto again = Clock::now();
  rt::settleChildProcesses(0.5);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - again).count(), 0.25);
}

TEST(ChildProcess, AChildMayEndBeforeOrAfterTheRuntimeThatListsIt) {
  { rt::ChildProcess gone("/bin/sh", {"sh", "-c", "exit 3"}); }
  rt::settleChildProcesses(0.1);  // the list no longer holds the one that went

  std::unique_ptr<rt::ChildProcess> orphan;
  {
    rt::Runtime inner({.traceToStderr = false});
    orphan = std::make_unique<rt::ChildProcess>("/bin/sh", std::vector<std::string>{"sh", "-c", "exit 4"});
    rt::settleChildProcesses(2);
    EXPECT_TRUE(orphan->poll());
    EXPECT_EQ(orphan->exitCode(), 4);
  }
  orphan.reset();  // its runtime's list went first (AddressSanitizer sees a touch of it)
}

}  // namespace
