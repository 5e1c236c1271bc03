/*
 * Stores looks as numbered records and ranks them by a counter held inside each one. Listing and
 * keeping both start by reading all places afresh, so nothing is cached between calls. The place
 * only picks the record's name; age comes from `_keptAt` alone.
 */
#include "game/LookShelf.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "runtime/display/Trace.h"

std::optional<LookShelf> LookShelf::openDefault() {
  try {
    return LookShelf(rt::RecordStore::openDefault());
  } catch (const rt::StoreError& e) {
    rt::trace("Kept looks:", e.what());
    return std::nullopt;
  }
}

std::string LookShelf::recordName(int place) { return "keptLook" + std::to_string(place); }

std::vector<std::optional<KeptLook>> LookShelf::readPlaces() const {
  std::vector<std::optional<KeptLook>> places(MAX_LOOKS);
  for (int p = 0; p < MAX_LOOKS; ++p) {
    const std::string name = recordName(p);
    std::error_code ec;
    // An empty place is passed over silently, while a file without a usable record gets logged
    // below. With `ec`, a failed check counts as absent instead of throwing.
    if (!std::filesystem::exists(_store.folder() / rt::RecordStore::fileName(name), ec)) continue;
    auto fields = _store.read(name);
    try {
      if (!fields) throw LookError("the file holds no record");
      places[size_t(p)] = KeptLook::fromJson(*fields);
    } catch (const LookError& e) {
      rt::trace("Kept looks: the record", name, "is damaged and skipped:", e.what());
    }
  }
  return places;
}

std::vector<LookShelf::Entry> LookShelf::looks() const {
  std::vector<Entry> out;
  auto places = readPlaces();
  for (int p = 0; p < MAX_LOOKS; ++p)
    if (places[size_t(p)]) out.push_back({p, std::move(*places[size_t(p)])});
  std::stable_sort(out.begin(), out.end(),
                   [](const Entry& a, const Entry& b) { return a._look._keptAt > b._look._keptAt; });
  return out;
}

int LookShelf::keep(KeptLook look, std::optional<int> place) const {
  auto places = readPlaces();
  int64_t latest = 0;
  for (const auto& l : places)
    if (l) latest = std::max(latest, l->_keptAt);
  if (!place || *place < 0 || *place >= MAX_LOOKS) {
    auto empty = std::find_if(places.begin(), places.end(), [](const auto& l) { return !l; });
    if (empty != places.end()) {
      place = int(empty - places.begin());
    } else {
      // No place is empty here, so both optionals can be dereferenced.
      auto oldest = std::min_element(places.begin(), places.end(),
                                     [](const auto& a, const auto& b) { return a->_keptAt < b->_keptAt; });
      place = int(oldest - places.begin());
    }
  }
  // A counter, not a clock: with 4 to 9 on a full shelf, a new look gets 10 and replaces the 4.
  look._keptAt = latest + 1;
  _store.write(recordName(*place), look.toJson());
  return *place;
}
