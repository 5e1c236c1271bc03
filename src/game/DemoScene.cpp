/*
 * Builds a fixed 720 by 480 scene once and then changes it in two ways. A click on the button
 * advances the click count and the colour index, repaints what depends on them, throws sparkles
 * and restarts the dance. Each frame tick moves, fades and finally removes the live sparkles.
 * Colour choice is kept as an index into SWATCHES, from which the button face and the marker's
 * place are both derived.
 */
#include "game/DemoScene.h"

#include <cmath>
#include <numbers>

#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

using namespace rt;

namespace {

constexpr uint32_t MINT = 0xCFEFE6, DEEP_MINT = 0x9ED9C8, CREAM = 0xFFF6E6, SAND = 0xF2DEC2;
constexpr uint32_t BUTTER = 0xFFE08A, OUTLINE = 0x5A3A31, WHITE = 0xFFFFFF;
// The swatches the button cycles through; the first is the button face of the kit.
constexpr uint32_t SWATCHES[] = {0xFF7AA8, 0xC9A7F2, 0x8FD3FF, 0xFFE08A, 0x9ED9C8};
constexpr size_t SWATCH_COUNT = sizeof(SWATCHES) / sizeof(SWATCHES[0]);
constexpr double SWATCH_X0 = 420, SWATCH_DX = 48, SWATCH_Y = 200;
// The dance plays once (and again on every click), so an idle window stays idle.
constexpr int DANCE_FRAMES = 48;
constexpr int SPARKLE_TICKS = 18;

// Blends two 0xRRGGBB colours channel by channel: t = 0 gives `a`, t = 1 gives `b`. Green 0x7A
// (122) mixed 0.3 towards 0x3A (58) is 122 - 19.2 = 102.8, rounded to 103. Keep t within 0 to 1,
// or a channel can leave its 8 bits and spill into the next.
uint32_t mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int shift) {
    double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Makes a label that takes no mouse input or selection, so that it does not get in the way of what
// lies under it.
std::shared_ptr<TextField> makeText(const std::string& text, double size, bool bold, uint32_t colour, TextAlign align,
                                    double x, double y, double w, double h) {
  auto t = TextField::create();
  TextFormat f;
  f.font = "Quicksand";
  f.size = size;
  f.bold = bold;
  f.color = colour;
  f.align = align;
  t->setDefaultTextFormat(f);
  t->setText(text);
  t->setBoxSize(w, h);
  t->setPosition(x, y);
  t->setSelectable(false);
  t->setMouseEnabled(false);
  return t;
}

// Draws a five-pointed star round (0, 0) by alternating between radius r and 0.45 r every 36
// degrees. It starts at -90 degrees, which is straight up because y grows downwards.
void drawStar(Graphics& g, double r, uint32_t colour) {
  g.lineStyle(1.5, OUTLINE);
  g.beginFill(colour);
  // Ten corners but eleven steps: step 10 lands on corner 0 again and closes the outline.
  for (int i = 0; i <= 10; ++i) {
    double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5, rr = (i % 2) ? r * 0.45 : r;
    double px = std::cos(a) * rr, py = std::sin(a) * rr;
    if (i == 0) g.moveTo(px, py);
    else g.lineTo(px, py);
  }
  g.endFill();
}

void drawPanel(Graphics& g, double x, double y, double w, double h) {
  g.lineStyle(2, OUTLINE);
  g.beginFill(CREAM);
  g.drawRoundRect(x, y, w, h, 36, 36);
  g.endFill();
  // Without this the strip along the bottom would get an outline too.
  g.noLineStyle();
  g.beginFill(SAND);
  g.drawRoundRect(x + 10, y + h - 16, w - 20, 8, 8, 8);
  g.endFill();
}

}  // namespace

DemoScene::DemoScene() { setClassName("DemoScene"); }

// The constructor alone leaves the scene empty, with null members; build() runs here, once a
// shared pointer owns the object.
std::shared_ptr<DemoScene> DemoScene::create() {
  auto s = std::make_shared<DemoScene>();
  s->setName("_demo");
  s->build();
  return s;
}

void DemoScene::addTo(Stage& stage) {
  stage.setOpaqueBackground(MINT);
  stage.addChild(create());
}

// `_colour` is reported as the index of the swatch, not as a colour value.
std::map<std::string, std::string> DemoScene::dumpFields() const {
  return {{"_clicks", std::to_string(_clicks)}, {"_colour", std::to_string(_colour)}};
}

void DemoScene::build() {
  // The salon wall, a soft vertical gradient, and a cream floor.
  auto backdrop = Shape::create();
  backdrop->setName("_backdrop");
  Gradient wall;
  wall.p0 = {0, 0};
  wall.p1 = {0, 400};
  wall.stops = {{0, MINT, 1}, {1, DEEP_MINT, 1}};
  Graphics& g = backdrop->graphics();
  g.beginGradientFill(wall);
  g.drawRect(0, 0, 720, 400);
  g.endFill();
  g.beginFill(CREAM);
  g.drawRect(0, 400, 720, 80);
  g.endFill();
  g.lineStyle(2, OUTLINE, 0.35);
  g.moveTo(0, 400);
  g.lineTo(720, 400);
  addChild(backdrop);

  auto title = makeText("Snip & Style", 44, true, OUTLINE, TextAlign::Center, 0, 22, 720, 60);
  title->setName("_title");
  addChild(title);
  auto subtitle = makeText("the salon is getting ready", 18, false, OUTLINE, TextAlign::Center, 0, 80, 720, 30);
  subtitle->setName("_subtitle");
  addChild(subtitle);

  auto panels = Shape::create();
  panels->setName("_panels");
  drawPanel(panels->graphics(), 50, 130, 300, 200);
  drawPanel(panels->graphics(), 370, 130, 300, 200);
  Graphics& sw = panels->graphics();
  for (size_t i = 0; i < SWATCH_COUNT; ++i) {
    sw.lineStyle(2, OUTLINE);
    sw.beginFill(SWATCHES[i]);
    sw.drawCircle(SWATCH_X0 + SWATCH_DX * i, SWATCH_Y, 16);
    sw.endFill();
  }
  addChild(panels);

  _marker = Shape::create();
  _marker->setName("_marker");
  Graphics& m = _marker->graphics();
  m.lineStyle(2, OUTLINE);
  m.beginFill(BUTTER);
  m.moveTo(0, 0);
  m.lineTo(10, 14);
  m.lineTo(-10, 14);
  m.closePath();
  m.endFill();
  // The triangle's tip is its origin, so 24 px below the swatch centre leaves 8 px to the edge of
  // the 16 px circle. Later repaints move only x.
  _marker->setPosition(SWATCH_X0, SWATCH_Y + 24);
  addChild(_marker);

  _counter = makeText("", 20, true, OUTLINE, TextAlign::Center, 370, 262, 300, 32);
  _counter->setName("_counter");
  addChild(_counter);

  auto nameLabel = makeText("Your name:", 15, false, OUTLINE, TextAlign::Left, 70, 282, 90, 24);
  nameLabel->setName("_nameLabel");
  addChild(nameLabel);
  // Made by hand, because makeText() would turn off the mouse and selection that an editable field
  // needs.
  auto name = TextField::create();
  name->setName("_nameInput");
  TextFormat nf;
  nf.font = "Quicksand";
  nf.size = 15;
  nf.color = OUTLINE;
  name->setDefaultTextFormat(nf);
  name->setType(TextFieldType::Input);
  name->setMaxChars(24);
  name->setBackground(true);
  name->setBackgroundColor(WHITE);
  name->setBorder(true);
  name->setBorderColor(OUTLINE);
  name->setBoxSize(160, 24);
  name->setPosition(162, 280);
  addChild(name);

  buildDance();
  buildButton();

  _sparkles = Sprite::create();
  _sparkles->setName("_sparkles");
  _sparkles->setMouseEnabled(false);
  _sparkles->setMouseChildren(false);
  addChild(_sparkles);

  // Must come after the marker, the counter and the button face exist, as it writes to all three;
  // it also gives the counter its first text.
  paintButton();
  addEventListener(EventType::ENTER_FRAME, this, &DemoScene::onTick);
}

void DemoScene::buildDance() {
  // Three dots hop across the left panel with motion tweens, then rest on a stop frame.
  auto def = std::make_shared<TimelineDef>();
  def->totalFrames = DANCE_FRAMES;
  def->labels = {{"hop", 1}, {"rest", DANCE_FRAMES}};
  def->stopFrames = {DANCE_FRAMES};
  const uint32_t colours[] = {0xFF8FB8, 0xC9A7F2, 0x8FD3FF};
  for (int i = 0; i < 3; ++i) {
    Placement p;
    p.name = "_dot" + std::to_string(i + 1);
    uint32_t colour = colours[i];
    // The colour is captured by value because the maker can be called after this loop has ended.
    p.make = [colour] {
      auto s = Shape::create();
      Graphics& g = s->graphics();
      g.lineStyle(2, OUTLINE);
      g.beginFill(colour);
      g.drawCircle(0, 0, 18);
      g.endFill();
      g.noLineStyle();
      g.beginFill(WHITE, 0.8);
      g.drawCircle(-6, -6, 5);
      g.endFill();
      return s;
    };
    p.depth = i;
    p.firstFrame = 1;
    p.lastFrame = DANCE_FRAMES;
    const double restX = 45 + 85 * i;
    // Each dot starts 6 frames after the one before. For the third, delay 12 puts the keys at
    // frames 1, 13, 26, 38 and 48. The delay must stay below 22, or the landing at 26 + delay
    // would reach the rest key at 48.
    const int delay = 6 * i;
    auto key = [](int frame, double x, double y, double sx, double sy, double rotation, double alpha, bool tween) {
      PlacementKey k;
      k.frame = frame;
      k.x = x;
      k.y = y;
      k.scaleX = sx;
      k.scaleY = sy;
      k.rotation = rotation;
      k.alpha = alpha;
      k.tweenToNext = tween;
      return k;
    };
    PlacementKey start = key(1, restX, 70, 0.2, 0.2, 0, 0, true);
    // Same pose as `start`, so the tween between them holds the dot small and invisible until its
    // turn.
    PlacementKey wait = key(1 + delay, restX, 70, 0.2, 0.2, 0, 0, true);
    PlacementKey top = key(14 + delay, restX + 12, 10, 1.25, 0.85, 20, 1, true);
    PlacementKey land = key(26 + delay, restX, 60, 1.2, 0.8, 0, 1, true);
    PlacementKey rest = key(DANCE_FRAMES, restX, 50, 1, 1, 0, 1, false);
    // With no delay, `wait` would fall on frame 1 as well, a second key on the same frame.
    if (delay > 0) p.keys = {start, wait, top, land, rest};
    else p.keys = {start, top, land, rest};
    def->placements.push_back(std::move(p));
  }
  _dance = MovieClip::create();
  _dance->setName("_dance");
  _dance->setTimeline(def);
  _dance->setPosition(90, 160);
  _dance->setMouseEnabled(false);
  _dance->setMouseChildren(false);
  addChild(_dance);
}

void DemoScene::buildButton() {
  _button = Sprite::create();
  _button->setName("_button");
  _button->setButtonMode(true);
  // The click then goes to the button itself and not to its face or label.
  _button->setMouseChildren(false);
  _button->setPosition(BUTTON_X, BUTTON_Y);
  _buttonFace = Shape::create();
  _buttonFace->setName("_face");
  _button->addChild(_buttonFace);
  auto label = makeText("Style me!", 26, true, WHITE, TextAlign::Center, -110, -20, 220, 40);
  label->setName("_label");
  _button->addChild(label);
  _button->addEventListener(EventType::CLICK, this, &DemoScene::onButtonClick);
  addChild(_button);
}

// Brings the face, marker and counter in line with `_colour` and `_clicks`; call it after changing
// either. Index 2, for example, puts the marker at 420 + 96 = 516.
void DemoScene::paintButton() {
  const uint32_t face = SWATCHES[_colour];
  Graphics& g = _buttonFace->graphics();
  // Drops the previous face; otherwise every click would pile new shapes on the old ones.
  g.clear();
  g.beginFill(mix(face, OUTLINE, 0.3));  // the shade below the face
  // Reaches down to y = 36 while the face ends at 28, so 8 px of shade show as the button's
  // thickness.
  g.drawRoundRect(-112, -28, 224, 64, 40, 40);
  g.endFill();
  g.lineStyle(2, OUTLINE);
  g.beginFill(face);
  g.drawRoundRect(-112, -32, 224, 60, 40, 40);
  g.endFill();
  g.noLineStyle();
  g.beginFill(mix(face, WHITE, 0.35));  // the light edge
  g.drawRoundRect(-96, -28, 192, 10, 10, 10);
  g.endFill();
  _marker->setX(SWATCH_X0 + SWATCH_DX * static_cast<double>(_colour));
  _counter->setText(_clicks == 0 ? "Click the button!" : _clicks == 1 ? "1 click" : std::to_string(_clicks) + " clicks");
}

void DemoScene::onButtonClick(Event&) {
  ++_clicks;
  // Wraps from the last swatch to the first, which keeps the index valid for SWATCHES.
  _colour = (_colour + 1) % SWATCH_COUNT;
  paintButton();
  addSparkles();
  _dance->gotoAndPlay(1);
}

void DemoScene::addSparkles() {
  // Every draw comes from the one seeded source, so a replay sparkles the same way.
  for (int i = 0; i < 7; ++i) {
    // Each sparkle draws four numbers in a fixed order: size, angle, speed, spin. Adding or
    // reordering draws changes what a given seed produces.
    auto s = Shape::create();
    drawStar(s->graphics(), 6 + 6 * Random::next(), i % 2 ? BUTTER : 0xFF8FB8);
    double a = Random::next() * 2 * std::numbers::pi, speed = 3 + 4 * Random::next();
    // Sparkles start on an ellipse round the button's centre, wider than high like the button, and
    // fly outwards along the same angle.
    s->setPosition(BUTTON_X + std::cos(a) * 60, BUTTON_Y + std::sin(a) * 24);
    _sparkles->addChild(s);
    // The -2 gives an upward push, which onTick() wears down by 0.35 per tick until the sparkle
    // falls.
    _live.push_back({s, std::cos(a) * speed, std::sin(a) * speed - 2, (Random::next() - 0.5) * 30, 0});
  }
}

void DemoScene::onTick(Event&) {
  for (auto& s : _live) {
    ++s.age;
    s.shape->setPosition(s.shape->x() + s.vx, s.shape->y() + s.vy);
    s.vy += 0.35;
    s.shape->setRotation(s.shape->rotation() + s.spin);
    // Half transparent at age 9 and exactly 0 at 18, the tick on which it is removed, so alpha
    // never goes negative.
    s.shape->setAlpha(1.0 - static_cast<double>(s.age) / SPARKLE_TICKS);
  }
  // Removal waits until the loop above is done, since erasing inside it would upset the iteration.
  // The predicate runs once per sparkle, so each expired shape leaves the display list once.
  std::erase_if(_live, [this](const Sparkle& s) {
    if (s.age < SPARKLE_TICKS) return false;
    _sparkles->removeChild(s.shape);
    return true;
  });
}
