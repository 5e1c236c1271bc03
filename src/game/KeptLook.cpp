/*
 * Turns a kept look into a JSON record and back again. Writing copies the values and stores
 * pictures as PNG text in base64; reading checks as it goes and throws LookError at the first
 * fault, so the caller gets a whole look or none. The readers of single values go through one
 * lookup, which gives a missing field its own message. The client number is read before the
 * strands, because the tuning data built from it decides which strands, undo steps and dress-up
 * items are accepted.
 */
#include "game/KeptLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "game/HairEngine.h"
#include "game/TuningData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/PngCodec.h"

namespace {

using Json = nlohmann::json;

// A character's position here is its six-bit value: toBase64 looks it up by index, fromBase64 by
// pointer difference.
const char* const B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four six-bit digits, with '=' for the digits
// that have no byte behind them. The single byte 0x4D gives n = 0x4D0000, digits 19 and 16, and so
// "TQ==".
std::string toBase64(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Rounded up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    out += B64[(n >> 18) & 63];
    out += B64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? B64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? B64[n & 63] : '=';
  }
  return out;
}

// The strict reverse of toBase64: spaces, line breaks and left-out padding are refused, and an
// empty text gives no bytes. The field name is used only in the error message.
std::vector<uint8_t> fromBase64(const std::string& text, const char* field) {
  if (text.size() % 4 != 0) throw LookError(std::string("\"") + field + "\" is not base64");
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      const char* at = std::strchr(B64, c);
      // Padding counts only as the third or fourth character of the last group. Its six zero bits
      // keep the earlier digits in place: "TQ==" still ends as 0x4D0000, from which one byte is
      // taken.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      // strchr also finds the string's closing zero, so a zero character has to be refused
      // separately. The test of pad refuses a digit after padding, as in "TQ=A".
      if (!at || !c || pad) throw LookError(std::string("\"") + field + "\" is not base64");
      n = (n << 6) | uint32_t(at - B64);
    }
    out.push_back(uint8_t(n >> 16));
    if (pad < 2) out.push_back(uint8_t(n >> 8));
    if (pad < 1) out.push_back(uint8_t(n));
  }
  return out;
}

// The reference points into the record, so it is good only while the record lives.
const Json& field(const Json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end()) throw LookError(std::string("no \"") + name + "\"");
  return *it;
}

// Whole numbers pass too: a rotation written as 90 is read as 90.0.
double number(const Json& o, const char* name) {
  const Json& v = field(o, name);
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    throw LookError(std::string("\"") + name + "\" is not a finite number");
  return v.get<double>();
}

// The range is tested on the 64-bit value before it is narrowed, so 2147483648 is refused and not
// wrapped. 3.0 is refused as well, since it is held as a floating-point number.
int integer(const Json& o, const char* name) {
  const Json& v = field(o, name);
  if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
    throw LookError(std::string("\"") + name + "\" is not a whole number");
  return v.get<int>();
}

std::string text(const Json& o, const char* name) {
  const Json& v = field(o, name);
  if (!v.is_string()) throw LookError(std::string("\"") + name + "\" is not a text");
  return v.get<std::string>();
}

const Json& list(const Json& o, const char* name) {
  const Json& v = field(o, name);
  if (!v.is_array()) throw LookError(std::string("\"") + name + "\" is not a list");
  return v;
}

Json point(const rt::Point& p) { return Json::array({p.x, p.y}); }

rt::Point point(const Json& o, const char* name) {
  const Json& v = field(o, name);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !std::isfinite(v[0].get<double>()) ||
      !std::isfinite(v[1].get<double>()))
    throw LookError(std::string("\"") + name + "\" is not a point");
  return {v[0].get<double>(), v[1].get<double>()};
}

// No picture becomes a JSON null, which the reader below turns back into a null pointer.
Json picture(const std::shared_ptr<rt::BitmapData>& p) { return p ? Json(toBase64(rt::encodePng(*p))) : Json(); }

// The field must be present but may be null; fromJson decides afterwards whether a picture is
// allowed to be missing.
std::shared_ptr<rt::BitmapData> picture(const Json& o, const char* name, int width, int height) {
  const Json& v = field(o, name);
  if (v.is_null()) return nullptr;
  if (!v.is_string()) throw LookError(std::string("\"") + name + "\" is not a picture");
  std::shared_ptr<rt::BitmapData> p;
  // A PNG fault is rethrown as LookError with the field's name, so callers have one type to catch.
  // Faults in the base64 are LookErrors already and pass through.
  try {
    p = rt::decodePng(fromBase64(v.get<std::string>(), name));
  } catch (const rt::PngError& e) {
    throw LookError(std::string("\"") + name + "\": " + e.what());
  }
  if (p->width() != width || p->height() != height)
    throw LookError(std::string("\"") + name + "\" is " + std::to_string(p->width()) + " x " +
                    std::to_string(p->height()) + ", not " + std::to_string(width) + " x " + std::to_string(height));
  return p;
}

// Used for the look and for each undo step. The list's order is kept, and the keys must match
// those that the reading overload asks for.
Json strands(const std::vector<KeptStrand>& list) {
  Json out = Json::array();
  for (const KeptStrand& s : list)
    out.push_back({{"id", s._id},
                   {"root", point(s._startPoint)},
                   {"tip", point(s._endPoint)},
                   {"endless", point(s._endlessPoint)},
                   {"rotation", s._rotation},
                   {"length", s._length},
                   {"color", s._color},
                   {"style", s._style},
                   {"variation", s._variation},
                   {"direction", s._direction}});
  return out;
}

// Six hex digits of either case with no prefix. The cast matters because isxdigit is undefined for
// negative char values.
bool isColour(const std::string& c) {
  return c.size() == 6 && std::all_of(c.begin(), c.end(), [](char ch) { return std::isxdigit(uint8_t(ch)) != 0; });
}

/// The strands of a record: exactly the client's, each id once, each picture one the strand has.
std::vector<KeptStrand> strands(const Json& o, const char* name, const TuningData& t) {
  const Json& rows = list(o, name);
  const size_t count = t.INITIAL_HAIR_STYLE.size();
  if (rows.size() != count)
    throw LookError(std::string("\"") + name + "\" holds " + std::to_string(rows.size()) + " strands, the client has " +
                    std::to_string(count));
  // With the count right, each id in range and none met twice, every strand is there exactly once.
  // For three strands the ids 2, 0, 1 pass and stay in that order; 0, 0, 1 fails.
  std::vector<bool> seen(count, false);
  std::vector<KeptStrand> out;
  out.reserve(count);
  for (const Json& row : rows) {
    if (!row.is_object()) throw LookError(std::string("a strand of \"") + name + "\" is not an object");
    KeptStrand s;
    s._id = integer(row, "id");
    // The range tests stand first, so that seen is never indexed outside its size.
    if (s._id < 0 || size_t(s._id) >= count || seen[size_t(s._id)])
      throw LookError("strand id " + std::to_string(s._id) + " is out of range or twice");
    seen[size_t(s._id)] = true;
    s._startPoint = point(row, "root");
    s._endPoint = point(row, "tip");
    s._endlessPoint = point(row, "endless");
    s._rotation = number(row, "rotation");
    s._length = number(row, "length");
    s._color = text(row, "color");
    s._style = text(row, "style");
    s._variation = text(row, "variation");
    s._direction = text(row, "direction");
    const auto& variations = t.HAIR_VARIATIONS;
    if (!isColour(s._color) || (s._style != "" && s._style != "curly") ||
        std::find(variations.begin(), variations.end(), s._variation) == variations.end() ||
        (s._direction != "left" && s._direction != "right"))
      throw LookError("strand " + std::to_string(s._id) + " has a colour or picture no strand has");
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

// Checks nothing itself. The thumbnail must be set beforehand: a null one is written as null, and
// fromJson refuses such a record.
Json KeptLook::toJson() const {
  Json undo = Json::array();
  for (const KeptUndoStep& step : _undo) undo.push_back({{"mood", step._mood}, {"strands", strands(step._hairs)}});
  Json ribbons = Json::array();
  for (const KeptRibbon& r : _ribbons)
    ribbons.push_back({{"point", point(r._point)}, {"strand", r._hairId}, {"design", r._design}});
  Json dressup = Json::array();
  for (const KeptDressup& d : _dressup)
    dressup.push_back({{"type", d._type}, {"place", d._placeFrame}, {"palette", d._paletteFrame}});
  return {{"version", VERSION},
          {"keptAt", _keptAt},
          {"client", _clientId},
          {"scene", _scene},
          {"mood", _mood},
          {"moodDistance", _moodDistance},
          {"tool", _tool},
          {"toolColor", _toolColor},
          {"ribbonDesign", _ribbonDesign},
          {"strands", strands(_strands)},
          {"undo", std::move(undo)},
          {"ribbons", std::move(ribbons)},
          {"dressup", std::move(dressup)},
          {"sparkles", picture(_sparkles)},
          {"silhouette", picture(_silhouette)},
          {"thumbnail", picture(_thumbnail)}};
}

KeptLook KeptLook::fromJson(const Json& o) {
  if (!o.is_object()) throw LookError("the record is not an object");
  // Tested before the other fields, so that a record of another version is reported as that and
  // not as lacking some field.
  const Json& version = field(o, "version");
  if (version != VERSION) throw LookError("version " + version.dump() + ", not " + std::to_string(VERSION));
  KeptLook look;
  // Read directly, because integer() stops at 32 bits and this number is kept in 64.
  const Json& keptAt = field(o, "keptAt");
  if (!keptAt.is_number_integer()) throw LookError("\"keptAt\" is not a whole number");
  look._keptAt = keptAt.get<int64_t>();
  look._clientId = integer(o, "client");
  // Must be settled before the tuning data is built from the client number further down.
  if (look._clientId != 1 && look._clientId != 2) throw LookError("no client " + std::to_string(look._clientId));
  look._scene = integer(o, "scene");
  if (look._scene < 1 || look._scene > 3) throw LookError("no scene " + std::to_string(look._scene));
  look._mood = text(o, "mood");
  look._moodDistance = integer(o, "moodDistance");
  look._tool = text(o, "tool");
  const auto& tools = HairEngine::toolDefs();
  if (std::none_of(tools.begin(), tools.end(), [&](const ToolDef& d) { return d._name == look._tool; }))
    throw LookError("no tool \"" + look._tool + "\"");
  look._toolColor = text(o, "toolColor");
  look._ribbonDesign = integer(o, "ribbonDesign");

  const TuningData t(look._clientId);
  look._strands = strands(o, "strands", t);
  // Each undo step carries a full strand list and passes the same checks as the look's own.
  for (const Json& step : list(o, "undo")) {
    if (!step.is_object()) throw LookError("an undo step is not an object");
    look._undo.push_back({text(step, "mood"), strands(step, "strands", t)});
  }
  if (look._undo.size() > size_t(t.UNDO_STATES)) throw LookError("more undo steps than the game keeps");
  for (const Json& row : list(o, "ribbons")) {
    if (!row.is_object()) throw LookError("a ribbon is not an object");
    KeptRibbon r{point(row, "point"), integer(row, "strand"), integer(row, "design")};
    // A range test is enough: strands() has shown that the ids are exactly 0 to size - 1, whatever
    // their order.
    if (r._hairId < 0 || size_t(r._hairId) >= look._strands.size())
      throw LookError("a ribbon is stuck to no strand (" + std::to_string(r._hairId) + ")");
    look._ribbons.push_back(r);
  }
  for (const Json& row : list(o, "dressup")) {
    if (!row.is_object()) throw LookError("a dress-up item is not an object");
    KeptDressup d{text(row, "type"), integer(row, "place"), integer(row, "palette")};
    if (std::find(t.DRESSUP_TOOLS.begin(), t.DRESSUP_TOOLS.end(), d._type) == t.DRESSUP_TOOLS.end())
      throw LookError("no dress-up place \"" + d._type + "\"");
    look._dressup.push_back(d);
  }
  const int w = rt::Stage::DEFAULT_WIDTH, h = rt::Stage::DEFAULT_HEIGHT;
  look._sparkles = picture(o, "sparkles", w, h);
  look._silhouette = picture(o, "silhouette", w, h);
  // Compares two truths: scene 2 with just one of the pictures is true against false and throws,
  // and so does scene 1 with both.
  if ((look._scene >= 2) != (look._sparkles && look._silhouette))
    throw LookError("the sparkle layer and the silhouette are there in scenes 2 and 3 only");
  look._thumbnail = picture(o, "thumbnail", THUMB_WIDTH, THUMB_HEIGHT);
  // picture() lets a null through, so the one picture that each look must have is tested here.
  if (!look._thumbnail) throw LookError("no thumbnail");
  return look;
}
