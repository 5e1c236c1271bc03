#include "game/HairCap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

#include "runtime/display/PathGeometry.h"

namespace {

using rt::Point;

constexpr int BINS = 720;     // directions round the head's centre, half a degree each
constexpr int BRIDGE = 32;    // the widest gap between bases the outline spans, in bins
constexpr double DEPTH = 30;  // how far in from the outline the cap reaches, head px

constexpr double TURN = 2 * std::numbers::pi;

int binOf(double angle) {
  int b = static_cast<int>(std::floor((angle + std::numbers::pi) / TURN * BINS));
  return ((b % BINS) + BINS) % BINS;
}

Point direction(double bin) {
  double a = -std::numbers::pi + (bin + 0.5) * TURN / BINS;
  return {std::cos(a), std::sin(a)};
}

double cross(const Point& a, const Point& b) { return a.x * b.y - a.y * b.x; }

/// The colour a base's own picture comes out in through its tint (the picture is one flat
/// colour, a grey the dye adds to).
uint32_t tintedFill(const rt::MovieClip& base) {
  uint32_t rgb = 0;
  for (const auto& child : base.children())
    if (const rt::Graphics* g = child->graphicsIfAny(); g && !g->paths().empty() && g->paths()[0].fill) {
      rgb = g->paths()[0].fill->rgb;
      break;
    }
  const rt::ColorTransform& ct = base.colorTransform();
  auto channel = [](uint32_t v, double mul, double offset) {
    return static_cast<uint32_t>(std::clamp(std::lround(v * mul + offset), 0L, 255L));
  };
  return channel(rgb >> 16 & 0xFF, ct.redMultiplier, ct.redOffset) << 16 |
         channel(rgb >> 8 & 0xFF, ct.greenMultiplier, ct.greenOffset) << 8 |
         channel(rgb & 0xFF, ct.blueMultiplier, ct.blueOffset);
}

/// The directions of the bins, worked out once (the chords below look at each bin some
/// thirty times an update).
const std::vector<Point>& binDirections() {
  static const std::vector<Point> table = [] {
    std::vector<Point> t(BINS);
    for (int i = 0; i < BINS; ++i) t[static_cast<size_t>(i)] = direction(i);
    return t;
  }();
  return table;
}

/// The drawn outline of a base picture, flattened, in its parent's space.
std::vector<Point> outlinePoints(const rt::MovieClip& base) {
  std::vector<Point> out;
  rt::Matrix toParent = base.matrix();
  for (const auto& child : base.children()) {
    const rt::Graphics* g = child->graphicsIfAny();
    if (!g) continue;
    rt::Matrix m = child->matrix().then(toParent);
    for (const auto& path : g->paths())
      for (const auto& sub : rt::flattenPath(path.cmds))
        for (const auto& p : sub.points) out.push_back(m.apply(p));
  }
  return out;
}

}  // namespace

namespace {

void addPlacement(std::vector<double>& out, const rt::DisplayObject& o) {
  out.insert(out.end(), {o.x(), o.y(), o.scaleX(), o.scaleY(), o.rotation()});
}

bool samePlacement(const double* p, const rt::DisplayObject& o) {
  return p[0] == o.x() && p[1] == o.y() && p[2] == o.scaleX() && p[3] == o.scaleY() && p[4] == o.rotation();
}

}  // namespace

bool HairCap::Outline::stands(const std::shared_ptr<rt::MovieClip>& base) const {
  const auto& children = base->children();
  if (_base.lock() != base || _placed.size() != 5 * (children.size() + 1) || !samePlacement(_placed.data(), *base))
    return false;
  for (size_t i = 0; i < children.size(); ++i)
    if (!samePlacement(_placed.data() + 5 * (i + 1), *children[i]) || _parts[2 * i] != children[i].get() ||
        _parts[2 * i + 1] != children[i]->graphicsIfAny())
      return false;
  return true;
}

const std::vector<HairCap::BinReach>& HairCap::reachOf(const std::shared_ptr<rt::MovieClip>& base) {
  Outline& o = _outlines[base.get()];
  if (o.stands(base)) return o._reach;
  o = {base, {}, {}, {}};
  addPlacement(o._placed, *base);
  for (const auto& child : base->children()) {
    addPlacement(o._placed, *child);
    o._parts.push_back(child.get());
    o._parts.push_back(child->graphicsIfAny());
  }
  // The first point that reaches farthest in each bin, as a walk over the points in order
  // keeps it.
  std::vector<int> at(BINS, -1);
  for (const Point& p : outlinePoints(*base)) {
    int b = binOf(std::atan2(p.y, p.x));
    double r = std::hypot(p.x, p.y);
    int& i = at[static_cast<size_t>(b)];
    if (i < 0) {
      i = static_cast<int>(o._reach.size());
      o._reach.push_back({b, r, p});
    } else if (r > o._reach[static_cast<size_t>(i)]._r) {
      o._reach[static_cast<size_t>(i)] = {b, r, p};
    }
  }
  return o._reach;
}

void HairCap::update(rt::Graphics& g, const std::vector<std::shared_ptr<rt::MovieClip>>& bases) {
  std::vector<Drawn> now;
  now.reserve(bases.size());
  for (const auto& b : bases) now.push_back({b.get(), b->visible(), b->colorTransform()});
  if (now == _drawn) return;
  // The depth sort reorders the bases on most ticks of a stroke: the same bases, shown and
  // tinted as they were, reach as far as they did, unless two of them tie for a direction.
  std::vector<uint32_t> order(now.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return std::less<const rt::MovieClip*>()(now[a]._base, now[b]._base); });
  bool same = now.size() == _sorted.size();
  for (size_t k = 0; same && k < order.size(); ++k) same = now[order[k]] == _sorted[k];
  if (!_ties && same) {
    _drawn = std::move(now);
    return;
  }
  _sorted.clear();
  for (uint32_t i : order) _sorted.push_back(now[i]);
  _drawn = std::move(now);
  bool ties = false;
  // How far out the shown bases reach in each direction, and whose point that is (a base that
  // reaches only as far as one before it leaves it the bin).
  std::vector<double> reach(BINS, 0);
  std::vector<int> owner(BINS, -1);
  std::vector<Point> farthest(BINS);
  for (size_t i = 0; i < bases.size(); ++i) {
    if (!_drawn[i]._visible) continue;
    for (const BinReach& e : reachOf(bases[i])) {
      const auto b = static_cast<size_t>(e._bin);
      if (e._r > reach[b]) {
        reach[b] = e._r;
        owner[b] = static_cast<int>(i);
        farthest[b] = e._point;
      } else if (e._r == reach[b] && e._r > 0) {
        ties = true;
      }
    }
  }
  _ties = ties;
  // The same reach from the same bases in the same colours draws the same cap (a base that
  // reaches nowhere farthest may go or change dye).
  std::vector<Drawn> owners(BINS);
  for (size_t b = 0; b < BINS; ++b)
    if (owner[b] >= 0) owners[b] = _drawn[static_cast<size_t>(owner[b])];
  if (reach == _reach && farthest == _farthest && owners == _owners) return;
  _reach = reach;
  _farthest = farthest;
  _owners = std::move(owners);
  // Bases gone from the list are forgotten with their reach.
  std::erase_if(_outlines, [](const auto& entry) { return entry.second._base.expired(); });
  g.clear();
  // Chords from each farthest point to the next ones within a bridge: the notches between
  // back ends fill in, and the flanks run straight from one base to the next.
  std::vector<double> bridged = reach;
  std::vector<int> bridgedOwner = owner;
  const std::vector<Point>& directions = binDirections();
  for (int i = 0; i < BINS; ++i) {
    if (owner[i] < 0) continue;
    for (int k = 2; k <= BRIDGE; ++k) {
      int j = (i + k) % BINS;
      if (owner[j] < 0) continue;
      Point chord{farthest[j].x - farthest[i].x, farthest[j].y - farthest[i].y};
      for (int m = 1; m < k; ++m) {
        int q = (i + m) % BINS;
        double den = cross(directions[static_cast<size_t>(q)], chord);
        if (std::abs(den) < 1e-9) continue;
        double r = cross(farthest[i], chord) / den;
        if (r > bridged[q]) {
          bridged[q] = r;
          bridgedOwner[q] = 2 * m < k ? owner[i] : owner[j];
        }
      }
    }
  }
  // One band per stretch of the same owner, a bin wider at each end so that neighbouring
  // stretches overlap instead of leaving a hairline between them.
  auto band = [&](int first, int n, uint32_t rgb) {
    std::vector<Point> pts;
    for (int i = -1; i <= n; ++i) {
      int q = ((first + std::clamp(i, 0, n - 1)) % BINS + BINS) % BINS;
      Point d = direction(first + i);
      pts.push_back({d.x * bridged[q], d.y * bridged[q]});
    }
    for (int i = n; i >= -1; --i) {
      int q = ((first + std::clamp(i, 0, n - 1)) % BINS + BINS) % BINS;
      Point d = direction(first + i);
      double r = std::max(0.0, bridged[q] - DEPTH);
      pts.push_back({d.x * r, d.y * r});
    }
    g.beginFill(rgb);
    g.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) g.lineTo(pts[i].x, pts[i].y);
    g.endFill();
  };
  // Stretches start where the owner changes; a cap all of one owner starts anywhere.
  int start = 0;
  while (start < BINS && bridgedOwner[start] == bridgedOwner[(start + BINS - 1) % BINS]) ++start;
  if (start == BINS) start = 0;
  for (int i = 0; i < BINS;) {
    int q = (start + i) % BINS, who = bridgedOwner[q], n = 1;
    while (i + n < BINS && bridgedOwner[(start + i + n) % BINS] == who) ++n;
    if (who >= 0) band(start + i, n, tintedFill(*_drawn[static_cast<size_t>(who)]._base));
    i += n;
  }
}
