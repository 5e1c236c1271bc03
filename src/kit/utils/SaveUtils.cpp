#include "kit/utils/SaveUtils.h"

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "kit/utils/MD5.h"
#include "runtime/display/Trace.h"
#include "runtime/store/RecordStore.h"

const std::string SaveUtils::STORE_CONSTANT = SNIP_STORE_CONSTANT;

namespace {

// The store is opened afresh on every call: nothing is cached between calls.
std::optional<rt::RecordStore> openStore() {
  try {
    return rt::RecordStore::openDefault();
  } catch (const rt::StoreError& e) {
    rt::trace(e.what());
    return std::nullopt;
  }
}

}  // namespace

void SaveUtils::saveData(const std::string& _fileIDVar, const std::string& _toSaveVar) {
  auto store = openStore();
  if (!store) return;
  try {
    store->write(_fileIDVar, {{"_savedData", _toSaveVar}, {"_check", MD5::hash(_toSaveVar + STORE_CONSTANT)}});
  } catch (const rt::StoreError& e) {
    // Losing a save without a word would leave no trace of why progress was forgotten.
    rt::trace(e.what());
  }
}

std::optional<std::string> SaveUtils::loadData(const std::string& _fileIDVar) {
  auto store = openStore();
  if (!store) return std::nullopt;
  auto fields = store->read(_fileIDVar);
  if (!fields) return std::nullopt;
  auto saved = fields->find("_savedData");
  auto check = fields->find("_check");
  if (saved == fields->end() || !saved->is_string() || check == fields->end() || !check->is_string())
    return std::nullopt;
  const std::string value = saved->get<std::string>();
  if (MD5::hash(value + STORE_CONSTANT) != check->get<std::string>()) return std::nullopt;
  return value;
}
