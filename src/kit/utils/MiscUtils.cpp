/*
 * Copies artwork through the symbol library, looks up frames by label, and turns comma-joined
 * lists into entries and back. splitList and joinList undo each other as long as no entry contains
 * a comma, since nothing is escaped.
 */
#include "kit/utils/MiscUtils.h"

#include "runtime/display/MovieClip.h"

std::shared_ptr<rt::MovieClip> MiscUtils::cloneClip(const rt::DisplayObject& source) {
  // The copy is built from the class name alone, so what was changed on the source reaches it only
  // through the setters below.
  auto copy = rt::symbols().create(source.className());
  copy->setPosition(source.x(), source.y());
  copy->setScaleX(source.scaleX());
  copy->setScaleY(source.scaleY());
  copy->setRotation(source.rotation());
  copy->setColorTransform(source.colorTransform());
  copy->setFilters(source.filters());
  copy->setCacheAsBitmap(source.cacheAsBitmap());
  copy->setOpaqueBackground(source.opaqueBackground());
  if (source.scale9Grid()) copy->setScale9Grid(source.scale9Grid());
  return copy;
}

std::string MiscUtils::getObjectClass(const rt::DisplayObject& source) { return source.className(); }

int MiscUtils::getFrameByLabel(const rt::MovieClip& clip, const std::string& label) {
  // The loop runs to the end instead of stopping at the first match, which lets a later duplicate
  // win.
  int frame = -1;
  for (const auto& l : clip.currentLabels())
    if (l.name == label) frame = l.frame;
  return frame;
}

std::vector<std::string> MiscUtils::splitList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // Empty entries are kept: "a,,b" gives three and "a," gives "a" and "".
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

std::string MiscUtils::joinList(const std::vector<std::string>& entries) {
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out;
}
