#pragma once
// A look kept to finish later: everything the play screen needs to stand again as it was
// (the client, the scene, every strand, the undo steps, the ribbons, the sparkle layer and
// the hair's silhouette as pictures, the dress-up items, the face and the picked tool), with
// a thumbnail for the main menu. It is one record of the local store:
//
//   {"version": 1, "keptAt": N, "client": 1, "scene": 2, "mood": "smile", "moodDistance": N,
//    "tool": "ribbons", "toolColor": "", "ribbonDesign": 3,
//    "strands": [{"id", "root": [x, y], "tip": [x, y], "endless": [x, y], "rotation", "length",
//                 "color", "style", "variation", "direction"}, ...],     in the engine's order
//    "undo": [{"mood", "strands": [...]}, ...],                           oldest first
//    "ribbons": [{"point": [x, y], "strand": id, "design": frame}, ...], in the order stuck
//    "dressup": [{"type", "place": frame, "palette": frame}, ...],
//    "sparkles": PNG in base64 or null, "silhouette": PNG in base64 or null (scene 1),
//    "thumbnail": PNG in base64}
//
// Numbers keep every bit of the engine's doubles, so a look reopened is the look kept.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/Geom.h"

namespace rt {
class BitmapData;
}

/// A kept-look record that cannot stand for a look; the text says what is wrong with it.
class LookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KeptStrand {
  int _id = 0;
  rt::Point _startPoint, _endPoint, _endlessPoint;
  double _rotation = 0, _length = 0;
  std::string _color, _style, _variation, _direction;
};

struct KeptUndoStep {
  std::string _mood;
  std::vector<KeptStrand> _hairs;
};

struct KeptRibbon {
  rt::Point _point;
  int _hairId = 0;
  int _design = 1;
};

struct KeptDressup {
  std::string _type;
  int _placeFrame = 1, _paletteFrame = 1;
};

struct KeptLook {
  static constexpr int VERSION = 1;
  /// The thumbnail's size in pixels: a third of the stage each way, shown at a tenth.
  static constexpr int THUMB_WIDTH = 216, THUMB_HEIGHT = 144;

  /// Orders the kept looks: a later keep has a larger number.
  int64_t _keptAt = 0;
  int _clientId = 1;
  int _scene = 1;
  std::string _mood;
  int _moodDistance = 0;
  std::string _tool = "none", _toolColor;
  int _ribbonDesign = 1;
  std::vector<KeptStrand> _strands;
  std::vector<KeptUndoStep> _undo;
  std::vector<KeptRibbon> _ribbons;
  std::vector<KeptDressup> _dressup;
  /// The effect layer and the silhouette masking it, stage-sized; null in scene 1.
  std::shared_ptr<rt::BitmapData> _sparkles, _silhouette;
  std::shared_ptr<rt::BitmapData> _thumbnail;

  /// The record's fields.
  nlohmann::json toJson() const;
  /// The look of a record's fields. Throws LookError naming the first fault: another
  /// version, a missing or mistyped field, a strand list that is not the client's strands,
  /// a ribbon on no strand, a picture that is no PNG or not of its size.
  static KeptLook fromJson(const nlohmann::json& fields);
};
