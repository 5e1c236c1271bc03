#pragma once
// Everything that differs between the two clients (and the few shared constants): hair
// lengths and speeds, tool palettes, dyes, the face circle, the starting hairstyle and
// the mood lists the client's reactions are drawn from. Also the hairstyle editor's two
// exports, which turn a hairstyle back into rows for pasting into the tables.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"

/// One row of a starting-style table: root and tip in head space (px), the style ("" or
/// "curly"), and optionally the picture direction ("left"/"right") and a dye index into
/// HAIR_COLORS. A row without a direction takes it from its angle; without a dye, the
/// client's INITIAL_HAIR_COLOR.
struct HairStyleRow {
  double _rootX = 0, _rootY = 0, _tipX = 0, _tipY = 0;
  std::string _style;
  std::optional<std::string> _direction;
  std::optional<int> _dye;
  friend bool operator==(const HairStyleRow&, const HairStyleRow&) = default;
};

/// A row as the editor writes it: each field a text ("-81.00", "'left'", "22").
using StyleRowTexts = std::vector<std::string>;

/// What the editor reads from one strand.
struct StrandStyle {
  rt::Point _startPoint, _endPoint;
  std::string _style, _direction, _color;
};

class TuningData {
 public:
  /// The tuning of client 1 (Sophie) or 2 (Pug); any other id gets only the shared values.
  explicit TuningData(int clientId);

  int _clientId;

  // Set for any id.
  bool EDIT_MODE = true;
  int UNDO_STATES = 20;
  double COMB_POWER_LIMIT = 20;  // degrees per tick
  std::vector<std::string> SPARK_COLORS;

  double MIN_HAIR_LENGTH = 0;  // px
  double MAX_HAIR_LENGTH = 0;  // px
  double HAIR_REGROW_SPEED = 0;
  std::string INITIAL_HAIR_COLOR;
  std::string INITIAL_MOOD;
  double MOOD_MIN_FREQUENCY = 0;  // seconds, the larger bound
  double MOOD_MAX_FREQUENCY = 0;  // seconds, the smaller bound
  rt::Point FACE_CENTER;          // head space
  double FACE_RADIUS = 0;         // px

  std::vector<std::string> HAIR_TOOLS;
  std::vector<std::string> HAIR_TOOLS_2;
  std::vector<std::string> DRESSUP_TOOLS;
  std::vector<std::string> HAIR_VARIATIONS;
  std::vector<std::string> HAIR_COLORS;

  std::vector<std::string> MOODS_TRIMMER;
  std::vector<std::string> MOODS_SCISSORS_COMB;
  std::vector<std::string> MOODS_GROWER;
  std::vector<std::string> MOODS_COLOR;
  std::vector<std::string> MOODS_AFTER_BLOWER;
  std::vector<std::string> MOODS_STYLE_GREAT;
  std::vector<std::string> MOODS_STYLE_NORMAL;
  std::vector<std::string> MOODS_STYLE_BAD;
  std::vector<std::string> MOODS_RIBBONS_FEW;
  std::vector<std::string> MOODS_RIBBONS_MANY;

  /// The starting hairstyle, one row per strand in build order; empty for unknown ids.
  std::vector<HairStyleRow> INITIAL_HAIR_STYLE;

  /// Rows from the marker clips inside an editor clip (bottom of the stack first): root at
  /// the marker, tip MAX_HAIR_LENGTH × 0.75 px along its rotation; four fields, two decimals.
  std::vector<StyleRowTexts> getClipStyle(const rt::DisplayObjectContainer& clip) const;

  /// Rows describing strands as they are now, in the order given. Takes any range of
  /// strands or pointers to strands with _startPoint, _endPoint, _style, _direction, _color.
  template <class Range>
  std::vector<StyleRowTexts> getHairObjectStyle(const Range& strands) const {
    std::vector<StyleRowTexts> rows;
    for (const auto& s : strands) {
      if constexpr (requires { s->_startPoint; }) {
        if (s) rows.push_back(strandRow({s->_startPoint, s->_endPoint, s->_style, s->_direction, s->_color}));
      } else {
        rows.push_back(strandRow({s._startPoint, s._endPoint, s._style, s._direction, s._color}));
      }
    }
    return rows;
  }

  /// One exported row: root and tip with two decimals, style and direction in single
  /// quotes, the dye's palette index (-1 when the colour is not in HAIR_COLORS).
  StyleRowTexts strandRow(const StrandStyle& strand) const;

  /// The editor's paste-ready line: a line break, "INITIAL_HAIR_STYLE = [[", the rows
  /// (fields joined by ",", rows by "], ["), then "]];".
  static std::string editorLine(const std::vector<StyleRowTexts>& rows);

  /// Reads an editor row (4 to 7 fields, quoted or not) back as a table row; none, with a
  /// log line, when a coordinate or the dye is not a number.
  static std::optional<HairStyleRow> parseStyleRow(const StyleRowTexts& row);

  /// A number as text with exactly two decimals ("-81.00").
  static std::string fixed2(double v);
};
