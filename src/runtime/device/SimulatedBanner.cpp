#include "runtime/device/SimulatedBanner.h"

#include "runtime/device/Device.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace rt {

namespace {

// Warning colours, so nobody takes the box for artwork of the game.
constexpr uint32_t FILL = 0xFFD600, STRIPE = 0x222222, INK = 0x000000;

// Screen pixels per stage pixel: the stage is stretched over the landscape screen. iOS places
// banners in points, which the profile's pixels are a multiple of.
void screenScale(const Device& d, const Stage& stage, double& sx, double& sy) {
  const DeviceProfile& p = d.profile();
  double points = 1;
  std::string os = p.os;
  for (auto& c : os) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // An OS name with "ip" but not "ipad" is measured in points, 320 to the landscape height. A 960
  // x 640 screen gives points = 2, so on a 480 x 320 stage sx = 480 / (960 / 2) = 1.
  if (os.find("ip") != std::string::npos && os.find("ipad") == std::string::npos) points = p.landscapeHeight() / 320.0;
  sx = stage.stageWidth() / (p.landscapeWidth() / points);
  sy = stage.stageHeight() / (p.landscapeHeight() / points);
}

}  // namespace

SimulatedBanner::~SimulatedBanner() { hide(); }

void SimulatedBanner::show(const AdRect& r) {
  hide();
  _rect = r;
  _shown = true;
  auto stage = _device.stage();
  if (!stage) return;
  double sx = 1, sy = 1;
  screenScale(_device, *stage, sx, sy);
  _box = Sprite::create();
  _box->setName(NAME);
  _box->setPosition(r.x * sx, r.y * sy);
  _box->setScaleX(sx);
  _box->setScaleY(sy);
  Graphics& g = _box->graphics();
  g.beginFill(FILL);
  g.drawRect(0, 0, r.width, r.height);
  g.endFill();
  g.lineStyle(2, STRIPE);
  // Diagonals start left of the box so that its lower left corner is striped too, and both ends
  // are clipped. With 320 x 50, x = -25 runs from (0, 25) to (25, 50), and x = 300 from (300, 0)
  // to (320, 20).
  for (double x = -r.height; x < r.width; x += r.height / 2.0) {
    g.moveTo(std::max(0.0, x), std::max(0.0, -x));
    double end = std::min<double>(r.width, x + r.height);
    g.lineTo(end, end - x);
  }
  g.lineStyle(3, INK);
  g.drawRect(1.5, 1.5, r.width - 3, r.height - 3);
  auto label = TextField::create();
  TextFormat f;
  f.size = std::max(8.0, r.height * 0.36);
  f.bold = true;
  f.color = INK;
  f.align = TextAlign::Center;
  label->setDefaultTextFormat(f);
  label->setBackground(true);
  label->setBackgroundColor(FILL);
  label->setSelectable(false);
  label->setMouseEnabled(false);
  label->setText("SIMULATED AD " + std::to_string(r.width) + " x " + std::to_string(r.height));
  label->setBoxSize(r.width * 0.8, f.size * 1.5);
  label->setPosition(r.width * 0.1, (r.height - f.size * 1.5) / 2);
  _box->addChild(label);
  // A banner floats above whatever the program adds later.
  _box->addEventListener(EventType::ENTER_FRAME, [box = _box.get()](Event&) {
    // The listener holds a raw pointer because a shared one would make the box own itself;
    // getChildAt recovers the shared pointer that setChildIndex is given.
    if (auto* parent = box->parent().get(); parent && parent->getChildIndex(box) != parent->numChildren() - 1)
      parent->setChildIndex(parent->getChildAt(parent->getChildIndex(box)), parent->numChildren() - 1);
  });
  stage->addChild(_box);
}

void SimulatedBanner::hide() {
  _shown = false;
  if (!_box) return;
  if (auto parent = _box->parent()) parent->removeChild(_box);
  _box->removeAllEventListeners(EventType::ENTER_FRAME);
  _box.reset();
}

}  // namespace rt
