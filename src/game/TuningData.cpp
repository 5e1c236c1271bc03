/*
 * Fills a record of constants in three steps: values shared by both clients, lists common to the
 * two tuned ids, then the branch of one client, whose starting style comes from the included
 * tables. The rest turns hairstyles into text rows and back: getClipStyle and strandRow write rows
 * through fixed2, editorLine joins them, and parseStyleRow reads one row through the two text
 * helpers. Dyes travel as positions in HAIR_COLORS, so a row has meaning only with the palette of
 * the client it was written for.
 */
#include "game/TuningData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/utils/Geometry.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Trace.h"

namespace {
#include "game/TuningTables.inc"
}  // namespace

TuningData::TuningData(int clientId) : _clientId(clientId) {
  EDIT_MODE = true;
  UNDO_STATES = 20;
  COMB_POWER_LIMIT = 20;
  SPARK_COLORS = {"ffffff", "ffffff", "ff7af7", "ff7af7"};
  // An unknown id leaves the lists empty and the lengths at 0, so code that draws from a list or
  // divides by a length must check first.
  if (clientId != 1 && clientId != 2) {
    rt::trace("TuningData: no tuning for client", clientId, "- only the shared values are set");
    return;
  }

  HAIR_TOOLS = {"straightener", "curler", "grower", "trimmer", "scissors", "blower", "comb"};
  HAIR_TOOLS_2 = {"cleaner", "sparkler", "ribbons"};
  DRESSUP_TOOLS = {"dressupPlace1", "dressupPlace2"};
  FACE_CENTER = {0, -70};
  // Repeats in the mood lists carry weight: an even draw from these five gives "smile" two chances
  // in five.
  MOODS_SCISSORS_COMB = {"surprised", "sad", "smile", "smile", "happy"};
  MOODS_GROWER = {"surprised", "happy", "smile", "smile"};
  MOODS_COLOR = {"surprised", "happy", "smile", "smile", "sad", "neutral"};
  MOODS_STYLE_GREAT = {"smile", "happy"};
  MOODS_STYLE_NORMAL = {"smile", "smile", "neutral"};
  MOODS_STYLE_BAD = {"neutral", "neutral", "surprised", "sad"};

  if (clientId == 1) {
    MIN_HAIR_LENGTH = 20;
    MAX_HAIR_LENGTH = 280;
    HAIR_REGROW_SPEED = 20;
    INITIAL_HAIR_COLOR = "F2DA91";
    INITIAL_MOOD = "happy";
    MOOD_MIN_FREQUENCY = 6;
    MOOD_MAX_FREQUENCY = 4;
    FACE_RADIUS = 160;
    HAIR_VARIATIONS = {"A", "A", "B"};
    // Positions matter, because style rows store a dye as an index: "F2DA91" is 22 here. Inserting
    // a colour before it would shift the dyes of existing rows.
    HAIR_COLORS = {"FFD2FB", "de60d6", "7408c0", "500187", "A0DCF5", "1eb5f4", "0051f7", "001c55",
                   "A1FF97", "21c111", "1f7616", "16520f", "FFCBCB", "ff7c7c", "cd2727", "561414",
                   "edeaea", "bbbbbb", "8C8C8C", "000000", "F2E7C7", "F2E1AE", "F2DA91", "FFE362"};
    MOODS_TRIMMER = {"surprised", "sad"};
    MOODS_AFTER_BLOWER = {"surprised", "neutral", "neutral", "neutral"};
    // These are copies, so the MOODS_STYLE lists must already be filled above.
    MOODS_RIBBONS_FEW = MOODS_STYLE_NORMAL;
    MOODS_RIBBONS_MANY = MOODS_STYLE_GREAT;
    INITIAL_HAIR_STYLE = SOPHIE_HAIR_STYLE;
  } else {
    MIN_HAIR_LENGTH = 15;
    MAX_HAIR_LENGTH = 150;
    HAIR_REGROW_SPEED = 10;
    INITIAL_HAIR_COLOR = "754c1a";
    INITIAL_MOOD = "neutral";
    MOOD_MIN_FREQUENCY = 8;
    MOOD_MAX_FREQUENCY = 6;
    FACE_RADIUS = 200;
    HAIR_VARIATIONS = {"B"};
    // "ffffff" stands here six times, and strandRow reports the first place, 0, for any of them.
    HAIR_COLORS = {"ffffff", "de60d6", "7408c0", "500187", "ffffff", "1eb5f4", "0051f7", "001c55", "ffffff",
                   "21c111", "1f7616", "16520f", "ffffff", "ebce8a", "af7836", "e86d00", "ffffff", "ff7c7c",
                   "cd2727", "761f1f", "ffffff", "ececec", "968e86", "000000", "754c1a"};
    MOODS_TRIMMER = {"surprised", "smile", "happy"};
    MOODS_AFTER_BLOWER = {"smile", "happy", "neutral", "neutral", "neutral"};
    MOODS_RIBBONS_FEW = MOODS_STYLE_BAD;
    MOODS_RIBBONS_MANY = MOODS_STYLE_BAD;
    INITIAL_HAIR_STYLE = PUG_HAIR_STYLE;
  }
}

std::string TuningData::fixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::vector<StyleRowTexts> TuningData::getClipStyle(const rt::DisplayObjectContainer& clip) const {
  std::vector<StyleRowTexts> rows;
  // Three quarters of the maximum gives 210 px for client 1 and 112.5 px for client 2.
  const double length = MAX_HAIR_LENGTH * 0.75;
  for (const auto& child : clip.children()) {
    // Children that are not movie clips are no markers and give no row.
    if (!dynamic_cast<const rt::MovieClip*>(child.get())) continue;
    rt::Point root{child->x(), child->y()};
    rt::Point tip = Geometry::getPolarPoint(root, length, child->rotation());
    rows.push_back({fixed2(root.x), fixed2(root.y), fixed2(tip.x), fixed2(tip.y)});
  }
  return rows;
}

StyleRowTexts TuningData::strandRow(const StrandStyle& s) const {
  // The comparison is by exact text, so "f2da91" does not match "F2DA91" and gives -1.
  auto it = std::find(HAIR_COLORS.begin(), HAIR_COLORS.end(), s._color);
  long dye = it == HAIR_COLORS.end() ? -1 : static_cast<long>(it - HAIR_COLORS.begin());
  return {fixed2(s._startPoint.x), fixed2(s._startPoint.y),  fixed2(s._endPoint.x), fixed2(s._endPoint.y),
          "'" + s._style + "'",    "'" + s._direction + "'", std::to_string(dye)};
}

// Rows {1,2} and {3,4} give "[[1,2], [3,4]];" after the equals sign; no rows give "[[]];".
std::string TuningData::editorLine(const std::vector<StyleRowTexts>& rows) {
  std::string out = "\nINITIAL_HAIR_STYLE = [[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += "], [";
    for (size_t j = 0; j < rows[i].size(); ++j) {
      if (j) out += ",";
      out += rows[i][j];
    }
  }
  return out + "]];";
}

namespace {
// Strips one matching pair of quotes, so "'left'" becomes left; a lone quote character or a
// mismatched pair stays as it is.
std::string unquoted(std::string s) {
  if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

std::optional<double> number(const std::string& text) {
  std::string s = unquoted(text);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text must be used up, so "12px" fails, and so do "inf" and "nan", which strtod
  // itself accepts.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

std::optional<HairStyleRow> TuningData::parseStyleRow(const StyleRowTexts& row) {
  if (row.size() < 4 || row.size() > 7) {
    rt::trace("TuningData: a style row needs 4 to 7 fields, got", row.size());
    return std::nullopt;
  }
  HairStyleRow out;
  double* coords[4] = {&out._rootX, &out._rootY, &out._tipX, &out._tipY};
  for (size_t i = 0; i < 4; ++i) {
    auto v = number(row[i]);
    if (!v) {
      rt::trace("TuningData: style row field", i, "is not a number:", row[i]);
      return std::nullopt;
    }
    *coords[i] = *v;
  }
  // Fields are positional, so a dye needs the style and direction before it. A direction field
  // that is present but empty is stored as an empty text, not as absent.
  if (row.size() > 4) out._style = unquoted(row[4]);
  if (row.size() > 5) out._direction = unquoted(row[5]);
  if (row.size() > 6) {
    auto v = number(row[6]);
    // "22" and "22.0" pass, "22.5" does not. The index is not compared with a palette, and -1 from
    // strandRow comes back as a dye of -1, not as an absent one.
    if (!v || *v != std::floor(*v)) {
      rt::trace("TuningData: style row dye is not a whole number:", row[6]);
      return std::nullopt;
    }
    out._dye = rt::toInt(*v);
  }
  return out;
}
