// Arbitrary bytes as a recorded session: the reader must refuse or accept anything without
// a fault, and whatever it accepts must survive a round trip: written back in the
// recorder's form and read again, it gives the same seed and the same events.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "runtime/shell/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  auto first = rt::parseReplay(in, "fuzz");
  if (std::holds_alternative<std::string>(first)) return 0;
  const auto& replay = std::get<rt::Replay>(first);
  for (const auto& e : replay.events)
    if (e.tick > rt::MAX_REPLAY_TICK) __builtin_trap();  // the reader's own limit

  std::string written;
  if (replay.seed) written += "{\"seed\":" + std::to_string(*replay.seed) + "}\n";
  for (const auto& e : replay.events) written += rt::replayEventLine(e) + "\n";
  std::istringstream again(written);
  auto second = rt::parseReplay(again, "fuzz again");
  if (!std::holds_alternative<rt::Replay>(second)) __builtin_trap();
  const auto& back = std::get<rt::Replay>(second);
  if (back.seed != replay.seed || back.events != replay.events) __builtin_trap();
  return 0;
}
