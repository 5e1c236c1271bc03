/*
 * Checks that a styled look survives the trip through its JSON record, and that the shelf of
 * stored looks skips damaged records and holds no more than six. One short styling session yields
 * a good record. The tests reopen it in a fresh engine, damage copies of it, or shelve copies told
 * apart by their mood distance. Raw files go into the fixture's folder under the shelf's own file
 * names, so the shelf reads them as if it had written them.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/RecordsFixture.h"
#include "EngineFixture.h"
#include "game/EngineStateDump.h"
#include "game/KeptLook.h"
#include "game/LookShelf.h"
#include "runtime/display/Bitmap.h"

namespace {

/// Styles a look in scene 2 (a cut, a ribbon) and returns it as a record, thumbnail and all.
nlohmann::json styledRecord(testgame::EngineWorld& w) {
  w.pick("scissors");
  w.stroke({w.stageOf({-120, 60}), w.stageOf({120, 60})});
  w.engine->gotoNextScene();
  w.tick(16);
  KeptLook look = w.engine->keepLook();
  // A plain white picture of the thumbnail size gives the record its image without drawing the
  // stage.
  look._thumbnail = rt::BitmapData::create(KeptLook::THUMB_WIDTH, KeptLook::THUMB_HEIGHT, false, 0xFFFFFFFF);
  return look.toJson();
}

class KeptLooks : public testkit::DataFolder {
 protected:
  // Bypasses the shelf, so bytes it would not write itself can sit at a place. The folder is
  // created each time because the damage test removes it between cases.
  void writeRaw(int place, const std::string& bytes) {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / rt::RecordStore::fileName(LookShelf::recordName(place)), std::ios::binary) << bytes;
  }
};

}  // namespace

TEST_F(KeptLooks, ARecordBringsAFreshEngineToTheKeptState) {
  testgame::EngineWorld kept;
  const nlohmann::json record = styledRecord(kept);
  testgame::EngineWorld fresh;
  fresh.engine->reopenLook(KeptLook::fromJson(record));
  EXPECT_EQ(EngineStateDump::engineState(*fresh.engine).dump(), EngineStateDump::engineState(*kept.engine).dump());
  // These two are compared by keeping the reopened look again, so a loss in either direction of
  // the trip shows.
  EXPECT_EQ(fresh.engine->keepLook().toJson()["sparkles"], record["sparkles"]);
  EXPECT_EQ(fresh.engine->keepLook().toJson()["silhouette"], record["silhouette"]);
}

TEST_F(KeptLooks, ADamagedRecordIsSkippedWithALogLine) {
  testgame::EngineWorld w;
  const nlohmann::json good = styledRecord(w);
  auto damaged = [&](const std::function<void(nlohmann::json&)>& edit) {
    // Each edit works on its own copy, so a case carries just one kind of damage.
    nlohmann::json r = good;
    edit(r);
    return r.dump();
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"truncated", good.dump().substr(0, good.dump().size() / 2), "holds no record"},
      {"wrong version", damaged([](auto& r) { r["version"] = 2; }), "version 2"},
      {"bad PNG", damaged([](auto& r) { r["sparkles"] = "aGVsbG8sIHdvcmxk"; }), "\"sparkles\": not a readable PNG"},
      {"strand count mismatch", damaged([](auto& r) { r["strands"].erase(r["strands"].size() - 1); }), "strands"},
      {"ribbon on no strand", damaged([](auto& r) {
         r["ribbons"] = {{{"point", {0, 0}}, {"strand", 999}, {"design", 1}}};
       }),
       "stuck to no strand"},
  };
  for (const auto& c : cases) {
    // Log and folder are emptied for each case: an earlier case's log line would satisfy the check
    // below, and its shelved look would raise the count.
    rt::clearTraceLog();
    std::filesystem::remove_all(folder());
    writeRaw(0, good.dump());
    writeRaw(3, c.bytes);
    LookShelf shelf(store());
    auto looks = shelf.looks();
    ASSERT_EQ(looks.size(), 1u) << c.name;
    EXPECT_EQ(looks[0]._place, 0) << c.name;
    EXPECT_TRUE(rt::traceContains("keptLook3 is damaged and skipped")) << c.name;
    EXPECT_TRUE(rt::traceContains(c.why)) << c.name << ": " << (rt::traceLog().empty() ? "" : rt::traceLog().back());
    // A damaged place is taken before the oldest look is dropped.
    EXPECT_EQ(shelf.keep(KeptLook::fromJson(good)), 1) << c.name;
  }
}

TEST_F(KeptLooks, SixAreKeptTheOldestGoesFirstAndAReopenedLookKeepsItsPlace) {
  testgame::EngineWorld w;
  const nlohmann::json good = styledRecord(w);
  LookShelf shelf(store());
  // Seven looks for six places: keeping 7 pushes out 1, and the list reads newest first, 7 down to
  // 2.
  for (int i = 1; i <= 7; ++i) {
    KeptLook look = KeptLook::fromJson(good);
    look._moodDistance = i;
    shelf.keep(std::move(look));
  }
  auto distances = [&] {
    std::vector<int> out;
    for (const auto& e : shelf.looks()) out.push_back(e._look._moodDistance);
    return out;
  };
  EXPECT_EQ(distances(), (std::vector<int>{7, 6, 5, 4, 3, 2}));
  // Index 4 of 7, 6, 5, 4, 3, 2 is the look with distance 3. Its place is read before the next
  // keep reorders the list.
  const int placeOfThree = shelf.looks()[4]._place;
  KeptLook again = KeptLook::fromJson(good);
  again._moodDistance = 30;
  // Given a place, keep overwrites that one, so 3 goes and 2, though the oldest, stays. The look
  // still moves to the front as the newest.
  EXPECT_EQ(shelf.keep(std::move(again), placeOfThree), placeOfThree);
  EXPECT_EQ(distances(), (std::vector<int>{30, 7, 6, 5, 4, 2}));
}
