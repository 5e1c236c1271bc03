#pragma once
// The kept looks in the local store: six records, "keptLook0" to "keptLook5". A new look
// takes a free place, else a damaged one's, else the oldest look's; a look reopened and
// kept again takes its own place back. Reading skips a damaged record with a line in the
// debug log, so a bad file never stops the menu.
#include <optional>
#include <string>
#include <vector>

#include "game/KeptLook.h"
#include "runtime/store/RecordStore.h"

class LookShelf {
 public:
  static constexpr int MAX_LOOKS = 6;

  struct Entry {
    int _place = 0;
    KeptLook _look;
  };

  explicit LookShelf(rt::RecordStore store) : _store(std::move(store)) {}
  /// The shelf in the default store; none (and a log line) when that cannot be opened.
  static std::optional<LookShelf> openDefault();
  /// The record name of a place.
  static std::string recordName(int place);

  /// The kept looks, newest first; damaged records are left out and logged.
  std::vector<Entry> looks() const;
  /// Keeps `look` (its `_keptAt` set after every other look's) in `place`, or where a new look
  /// goes when none is given; returns the place. Throws rt::StoreError when the write fails.
  int keep(KeptLook look, std::optional<int> place = std::nullopt) const;

 private:
  /// Each place's look; none for an empty place and, logged, for a damaged one.
  std::vector<std::optional<KeptLook>> readPlaces() const;
  rt::RecordStore _store;
};
