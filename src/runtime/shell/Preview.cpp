/*
 * Builds a picture of one library symbol, stopped at a chosen frame, in the middle of a checkered
 * stage. The request is split and checked before anything is added, so a wrong symbol, frame or
 * label throws with the stage untouched. The PNG path makes its own stage, adds the same picture,
 * ticks once and writes the file.
 */
#include "runtime/shell/Preview.h"

#include <algorithm>

#include "runtime/assets/AssetError.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace rt {

namespace {

constexpr int STAGE_W = Stage::DEFAULT_WIDTH, STAGE_H = Stage::DEFAULT_HEIGHT;
constexpr int CHECKER = 16;

std::shared_ptr<Shape> checkerboard() {
  auto bg = Shape::create();
  Graphics& g = bg->graphics();
  g.beginFill(0xFFFFFF);
  g.drawRect(0, 0, STAGE_W, STAGE_H);
  g.endFill();
  g.beginFill(0xE8E8E8);
  // Odd rows start one square to the right: row 0 fills x = 0, 32, 64 and row 1 fills x = 16, 48,
  // 80.
  for (int y = 0; y < STAGE_H; y += CHECKER)
    for (int x = (y / CHECKER) % 2 * CHECKER; x < STAGE_W; x += 2 * CHECKER) g.drawRect(x, y, CHECKER, CHECKER);
  g.endFill();
  return bg;
}

}  // namespace

void addSymbolPreview(Stage& stage, const std::string& symbolAndFrame) {
  size_t colon = symbolAndFrame.find(':');
  std::string symbol = symbolAndFrame.substr(0, colon);
  std::string frame = colon == std::string::npos ? "" : symbolAndFrame.substr(colon + 1);
  SymbolLibrary& lib = symbols();
  if (!lib.has(symbol)) throw AssetError("preview: no library symbol named '" + symbol + "'");
  auto clip = lib.create(symbol);
  // Both "HairClip" and "HairClip:" arrive here with an empty frame and show frame 1.
  if (frame.empty()) {
    clip->gotoAndStop(1);
  } else if (std::all_of(frame.begin(), frame.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // More than six digits becomes 0, which the range check below refuses, so stoi cannot
    // overflow.
    int f = frame.size() > 6 ? 0 : std::stoi(frame);
    if (f < 1 || f > clip->totalFrames())
      throw AssetError("preview: '" + symbol + "' has frames 1 to " + std::to_string(clip->totalFrames()) + ", not " +
                       frame);
    clip->gotoAndStop(f);
  } else {
    if (clip->frameOfLabel(frame) == 0) {
      std::string known;
      for (const auto& l : clip->currentLabels()) known += (known.empty() ? "" : ", ") + l.name;
      throw AssetError("preview: '" + symbol + "' has no label '" + frame +
                       "' (labels: " + (known.empty() ? "none" : known) + ")");
    }
    clip->gotoAndStop(frame);
  }

  // Added before the clip so that it lies behind it.
  stage.addChild(checkerboard());
  Rect b = clip->getBounds(clip.get());
  double scale = 1;
  // Only shrinks: on a 720 × 480 stage, bounds of 1440 × 480 give min(1, 0.5, 1) = 0.5. Empty
  // bounds keep scale 1 and avoid dividing by zero.
  if (!b.isEmpty()) scale = std::min({1.0, STAGE_W / b.width, STAGE_H / b.height});
  clip->setScale(scale);
  double cx = b.isEmpty() ? 0 : b.x + b.width / 2, cy = b.isEmpty() ? 0 : b.y + b.height / 2;
  // The bounds' centre need not be the clip's origin, so its scaled offset is subtracted. With b.x
  // = 100, width 1440 and scale 0.5, cx is 820 and the clip goes to 360 - 410 = -50, which puts
  // its left edge at 0.
  clip->setPosition(STAGE_W / 2.0 - cx * scale, STAGE_H / 2.0 - cy * scale);
  stage.addChild(clip);
}

void renderSymbolPreview(const std::string& symbolAndFrame, const std::string& pngPath, int width, int height) {
  auto stage = Stage::create(STAGE_W, STAGE_H);
  addSymbolPreview(*stage, symbolAndFrame);
  stage->tick();
  if (!writeStagePng(*stage, width, height, pngPath)) throw AssetError("preview: cannot write " + pngPath);
}

}  // namespace rt
