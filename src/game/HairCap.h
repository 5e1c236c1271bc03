#pragma once
// The hair cap: a smooth outline round the crown, drawn under the strands' base pictures.
// Each base is turned towards the head's centre, so the back ends of neighbouring bases meet
// in scallops, and on the flanks of the head, where the outline runs across that turn, in a
// saw edge. The cap fills the notches between them: out to the farthest point of the bases in
// each direction round the centre, with straight chords over the gaps. Each stretch of it
// belongs to the base that reaches farthest there and takes the colour that base's own flat
// picture comes out in through its tint (so the strand's dye), and goes when that base is
// hidden.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"

class HairCap {
 public:
  /// Draws the cap into `g`, whose space is the bases' parent (head space, centre at (0, 0)),
  /// from the bases as they are placed, shown and tinted now; does nothing when none of that
  /// has changed since the last call.
  void update(rt::Graphics& g, const std::vector<std::shared_ptr<rt::MovieClip>>& bases);

 private:
  struct Drawn {
    const rt::MovieClip* _base = nullptr;
    bool _visible = false;
    rt::ColorTransform _tint;  // the colour its flat picture comes out in follows from it
    friend bool operator==(const Drawn&, const Drawn&) = default;
  };
  /// A base's farthest outline point in one direction round the centre.
  struct BinReach {
    int _bin = 0;
    double _r = 0;
    rt::Point _point;
  };
  /// A base's reach, kept while the base and its parts stand where they stood: the bases never
  /// move, and flattening their outlines again on every stroke's tick was most of its cost.
  struct Outline {
    std::weak_ptr<rt::MovieClip> _base;
    std::vector<double> _placed;      // x, y, scales and rotation of the base, then of each part
    std::vector<const void*> _parts;  // each part and its graphics
    std::vector<BinReach> _reach;
    /// Whether `base` and its parts stand as they stood when the reach was taken.
    bool stands(const std::shared_ptr<rt::MovieClip>& base) const;
  };
  const std::vector<BinReach>& reachOf(const std::shared_ptr<rt::MovieClip>& base);

  std::vector<Drawn> _drawn;
  // The same, ordered by base, as the reach was last taken, and whether two bases reached
  // exactly as far in one direction then (only then does their order matter).
  std::vector<Drawn> _sorted;
  bool _ties = true;
  std::unordered_map<const rt::MovieClip*, Outline> _outlines;
  // What the cap was last drawn from: the reach in each direction, its point and its base.
  std::vector<double> _reach;
  std::vector<rt::Point> _farthest;
  std::vector<Drawn> _owners;
};
