// Loads the artwork library through the game's own loader, checks that every kit symbol has
// the named parts the kit components look up, and renders the kit's screens as the
// components lay them out (nine-piece skins stretched, tints added) into PNG files.
//
//   tools/kitart/check.sh [OUT_DIR]     (builds this file against a build directory)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Renderer.h"
#include "runtime/shell/Preview.h"

using namespace rt;
using Obj = std::shared_ptr<DisplayObject>;
using Clip = std::shared_ptr<MovieClip>;

namespace {

// Running total of every fault() call. Checks carry on after a fault, so one run lists as many
// problems as it can; main prints the total and returns 1 if it is not zero.
int faults = 0;

void fault(const std::string& what) {
  std::printf("FAULT %s\n", what.c_str());
  ++faults;
}

// The nine names shared by the symbol checks, the frame switch and the bounds measurement.
// layoutNine spells the same names out again, so a renamed piece has to be changed in both places.
const char* PIECES[] = {"_topLeftCorner",    "_top",    "_topRightCorner",   "_leftSide", "_middle", "_rightSide",
                        "_bottomLeftCorner", "_bottom", "_bottomRightCorner"};
// The order matters: scenePreloader gives flag i the label at i % 7. That 7 and the flag count in
// checkSymbols are written as numbers, so a longer or shorter list means changing them too.
const std::vector<std::string> LANGS = {"en", "de", "fr", "nl", "ro", "es", "it"};

// Faults both when the path leads nowhere and when it leads to something other than a MovieClip,
// since the cast gives null either way. Callers must therefore test the result or hand it to
// needLabels, which accepts null.
Clip clipAt(const DisplayObject& from, const std::string& path, const std::string& where) {
  auto c = std::dynamic_pointer_cast<MovieClip>(findPath(from, path));
  if (!c) fault(where + ": no clip " + path);
  return c;
}

std::shared_ptr<TextField> fieldAt(const DisplayObject& from, const std::string& path, const std::string& where) {
  auto t = std::dynamic_pointer_cast<TextField>(findPath(from, path));
  if (!t) fault(where + ": no text field " + path);
  return t;
}

// A null clip is passed over, so the result of clipAt can go straight in without a second fault
// for the same missing part. frameOfLabel answers 0 for an unknown label, because frames count
// from 1.
void needLabels(const Clip& c, const std::vector<std::string>& labels, const std::string& where) {
  if (!c) return;
  for (const auto& l : labels)
    if (c->frameOfLabel(l) == 0) fault(where + ": no frame labelled " + l);
}

// Turns a loader exception into a fault and a null result, so one symbol that cannot be built does
// not stop the checks of the others. Every caller has to handle null.
Clip make(const std::string& name) {
  try {
    return symbols().create(name);
  } catch (const std::exception& e) {
    fault(std::string("cannot make ") + name + ": " + e.what());
    return nullptr;
  }
}

// --- the components' layouts, as far as a still picture needs them ----------------------------

void layoutNine(MovieClip& skin, double W, double H) {
  auto p = [&](const char* n) { return skin.getChildByName(n); };
  auto tl = p("_topLeftCorner"), ls = p("_leftSide"), bl = p("_bottomLeftCorner"), t = p("_top"), m = p("_middle"),
       b = p("_bottom"), tr = p("_topRightCorner"), rs = p("_rightSide"), br = p("_bottomRightCorner");
  // All nine pieces or nothing: with one missing, the skin keeps the layout of the artwork.
  if (!tl || !ls || !bl || !t || !m || !b || !tr || !rs || !br) return;
  // The corners keep their drawn size and the other pieces stretch between them. With 10 x 10
  // corners, a top strip 10 high, W 150 and H 50: the left side is 30 high, the bottom row starts
  // at y 40, the top strip is 130 wide and the right column starts at x 140.
  tl->setX(0), tl->setY(0);
  ls->setX(0), ls->setY(tl->height()), ls->setHeight(H - tl->height() - bl->height());
  bl->setX(0), bl->setY(ls->y() + ls->height());
  t->setX(tl->x() + tl->width()), t->setY(tl->y()), t->setWidth(W - tl->width() - tr->width());
  // The middle copies its width from the top strip and its height from the left side, so both must
  // have been stretched before this line.
  m->setX(t->x()), m->setY(t->y() + t->height()), m->setWidth(t->width()), m->setHeight(ls->height());
  b->setX(t->x()), b->setY(m->y() + m->height()), b->setWidth(t->width());
  // The right column hangs on the stretched top strip; placed any earlier, it would land where the
  // unstretched strip ends.
  tr->setX(t->x() + t->width()), tr->setY(0);
  rs->setX(tr->x()), rs->setY(tr->y() + tr->height()), rs->setHeight(ls->height());
  br->setX(tr->x()), br->setY(rs->y() + rs->height());
}

// Sets all pieces to the same label so that the frame changes look as one. A piece that is missing
// or is no MovieClip is skipped without a fault, as checkSymbols reports those.
void pieceFrames(MovieClip& skin, const char* label) {
  for (const char* n : PIECES)
    if (auto c = skin.child<MovieClip>(n)) c->gotoAndStop(label);
}

/// A button skin as the kit button builds it; w or h 0 means "fit".
Clip button(const std::string& label, double w = 0, double h = 0, bool over = false) {
  // Measures the label, stretches the nine pieces around it, then fits the label into the finished
  // frame. Null comes back only if the symbol cannot be made; with a part missing, the skin is
  // returned as far as it got.
  auto skin = make("GameSettings_EmbedButtonAssets");
  if (!skin) return nullptr;
  auto txt = skin->child<TextField>("_labelTXT");
  if (!txt) return skin;
  // Autosizing goes on before the text is set, so that the width read for W below is that of this
  // label and not of the box in the artwork.
  txt->setAutoSize(AutoSize::Center);
  txt->setText(label);
  auto tl = skin->getChildByName("_topLeftCorner"), ls = skin->getChildByName("_leftSide"),
       bl = skin->getChildByName("_bottomLeftCorner");
  if (!tl || !ls || !bl) return skin;
  // The extra 20 is a margin of 10 on each side, matching the x of 10 and the r.width - 20 used
  // for the label further down. A label 61.3 wide gives 62 + 20 = 82.
  double W = w > 0 ? w : std::ceil(txt->width()) + 20;
  // The natural height is the sum of the left column as drawn. It must be read before layoutNine,
  // which changes the height of _leftSide.
  double H = h > 0 ? h : tl->height() + ls->height() + bl->height();
  layoutNine(*skin, W, H);
  // the frame's bounds without the label, which still stands where the artwork put it
  txt->setVisible(false);
  Rect r;
  for (const char* n : PIECES)
    if (auto c = skin->getChildByName(n)) {
      // Bounds are taken in the coordinates of the skin, and the far edges are compared instead of
      // the sizes: a corner at x 140 that is 10 wide counts as 150.
      Rect b = c->getBounds(skin.get());
      r.width = std::max(r.width, b.right()), r.height = std::max(r.height, b.bottom());
    }
  txt->setVisible(true);
  txt->setX(10);
  // Centres the label vertically on a whole pixel: a frame 50 high and text 21 high give 14.5,
  // rounded to 15.
  txt->setY(std::round((r.height - txt->height()) / 2));
  TextFormat f = txt->defaultTextFormat();
  f.align = TextAlign::Center;
  txt->setDefaultTextFormat(f);
  // From here the field has a fixed width, the frame less both margins, and the centre alignment
  // places the text within it. A frame 150 wide leaves a box of 130.
  txt->setAutoSize(AutoSize::None);
  txt->setBoxSize(r.width - 20, txt->boxHeight());
  pieceFrames(*skin, over ? "over" : "out");
  return skin;
}

// Splits 0xRRGGBB into three offsets that are added to the colours of the artwork; the multipliers
// keep their defaults. 0xD82B94 becomes 216, 43 and 148.
ColorTransform addTint(uint32_t rgb) {
  ColorTransform ct;
  ct.redOffset = (rgb >> 16) & 255;
  ct.greenOffset = (rgb >> 8) & 255;
  ct.blueOffset = rgb & 255;
  return ct;
}

// The coloured rectangle is the first child, so it lies beneath whatever a scene adds later.
std::shared_ptr<Stage> scene(uint32_t bg) {
  auto stage = Stage::create(720, 480, 30);
  auto back = MovieClip::create();
  back->graphics().beginFill(bg);
  back->graphics().drawRect(0, 0, 720, 480);
  back->graphics().endFill();
  stage->addChild(back);
  return stage;
}

// The scale enlarges only the picture, not the stage: 2 gives 1440 x 960 pixels of the same 720 x
// 480 scene. A failed write is counted and the run goes on.
void shot(Stage& stage, const std::string& dir, const std::string& name, int scale = 1) {
  if (!writeStagePng(stage, 720 * scale, 480 * scale, dir + "/" + name + ".png")) fault("cannot write " + name);
}

// --- checks --------------------------------------------------------------------------------------

void checkSymbols() {
  if (auto s = make("GameSettings_EmbedButtonAssets")) {
    fieldAt(*s, "_labelTXT", "button");
    // The labels are the two that pieceFrames switches between, so each piece needs both.
    for (const char* n : PIECES) needLabels(clipAt(*s, n, "button"), {"out", "over"}, std::string("button ") + n);
    auto tl = s->getChildByName("_topLeftCorner"), ls = s->getChildByName("_leftSide"),
         bl = s->getChildByName("_bottomLeftCorner");
    // The same sum that button() takes as its height when h is 0, printed for comparison with the
    // artwork.
    if (tl && ls && bl) std::printf("button natural height %.2f\n", tl->height() + ls->height() + bl->height());
  }
  if (auto s = make("GameSettings_EmbedWindowAssets")) {
    for (const char* n : PIECES) clipAt(*s, n, "window");
    fieldAt(*s, "_content._titleTXT", "window");
    // sceneWindow gives this field a fixed width of 400 and lets it grow in height, which needs a
    // field that wraps and takes several lines.
    if (auto body = fieldAt(*s, "_content._bodyTXT", "window"))
      if (!body->wordWrap() || !body->multiline()) fault("window: _bodyTXT does not wrap");
    needLabels(clipAt(*s, "_close", "window"), {"out", "over"}, "window _close");
    clipAt(*s, "_hider", "window");
    if (auto c = s->getChildByName("_close")) std::printf("close button %.2f x %.2f\n", c->width(), c->height());
  }
  if (auto s = make("GameSettings_EmbedConsoleButton")) {
    needLabels(s, {"save", "print", "sound", "quit", "pause", "fb"}, "toolbar button");
    needLabels(clipAt(*s, "_button", "toolbar button"), {"over", "out"}, "toolbar _button");
    clipAt(*s, "_toggle", "toolbar button");
    // The width on the first frame is the reference for all six labels, with 0.01 allowed for
    // rounding in the arithmetic.
    double w1 = s->width();
    for (const char* l : {"save", "print", "sound", "quit", "pause", "fb"}) {
      s->gotoAndStop(l);
      // The parts are looked up again after each jump, because a timeline can drop or replace
      // children from one frame to the next.
      if (std::abs(s->width() - w1) > 0.01 || !s->getChildByName("_toggle") || !s->getChildByName("_button"))
        fault(std::string("toolbar button frame ") + l + " differs in size or lost a part");
    }
    std::printf("toolbar button %.2f x %.2f\n", w1, s->height());
  }
  for (const char* n : {"GameSettings_EmbedButtonLogo", "GameSettings_EmbedIngameLogo"})
    if (auto s = make(n)) {
      clipAt(*s, "_content", n);
      std::printf("%s %.2f x %.2f\n", n, s->width(), s->height());
    }
  if (auto s = make("GameSettings_EmbedCredits")) {
    needLabels(s, {"en", "ro"}, "credits");
    // Frame 3 is the opened credits and is reached by number, so the closed frames must come
    // before it. A missing label gives 0 and passes here, having been reported by needLabels just
    // above.
    if (s->frameOfLabel("en") > 2 || s->frameOfLabel("ro") > 2) fault("credits: en/ro beyond frame 2");
    s->gotoAndStop(3);
    // The field is looked up only after the jump to frame 3, since the earlier frames are not
    // required to hold it.
    fieldAt(*s, "_body", "credits frame 3");
  }
  if (auto s = make("GameSettings_EmbedPreloader")) {
    if (auto b = clipAt(*s, "_back", "preloader")) {
      // Bounds in the clip's own coordinates leave out where the preloader puts it. Its origin has
      // to be its top left corner, as scenePreloader moves it to -360, -240 to cover the stage.
      Rect r = b->getBounds(b.get());
      if (r.x != 0 || r.y != 0 || r.width != 720 || r.height != 480)
        fault("preloader: _back is not 720 x 480 from its origin");
    }
    if (auto b = clipAt(*s, "_bar", "preloader")) {
      Rect r = b->getBounds(b.get());
      std::printf("bar top %.2f height %.2f\n", r.y, r.height);
    }
    auto logo = clipAt(*s, "_logo", "preloader");
    // A copy, so that the extra label is asked of the logo alone; the flags are checked against
    // LANGS as it stands.
    auto langs = LANGS;
    langs.push_back("ozzle");
    needLabels(logo, langs, "preloader _logo");
    if (logo) {
      // The child count is tested first so that an empty logo becomes a fault instead of a lookup
      // at index 0. One frame is not enough to count as an animation.
      auto first = logo->numChildren() > 0 ? std::dynamic_pointer_cast<MovieClip>(logo->getChildAt(0)) : nullptr;
      if (!first || first->totalFrames() < 2)
        fault("preloader: the logo's first child is no animation");
      else
        std::printf("logo animation: %d frames\n", first->totalFrames());
    }
    clipAt(*s, "_bar._progressBar", "preloader");
    if (auto flags = clipAt(*s, "_flags", "preloader")) {
      // One flag for each entry in LANGS. More than seven are accepted, because scenePreloader
      // starts the list over with i % 7.
      if (flags->numChildren() < 7) fault("preloader: fewer than 7 flags");
      for (int i = 0; i < flags->numChildren(); ++i)
        needLabels(std::dynamic_pointer_cast<MovieClip>(flags->getChildAt(i)), LANGS, "flag " + std::to_string(i));
    }
    fieldAt(*s, "_languageTXT", "preloader");
    for (const char* t : {"_thumb1", "_thumb2"})
      if (auto th = clipAt(*s, t, "preloader")) {
        // scenePreloader stops the thumbs at frames up to 6 and the _back of _thumb2 at frame 2,
        // so these are the lowest counts that will do.
        if (th->totalFrames() < 6) fault(std::string(t) + ": fewer than 6 frames");
        if (auto b = clipAt(*th, "_back", t))
          if (b->totalFrames() < 2) fault(std::string(t) + "._back: fewer than 2 frames");
      }
  }
  if (auto s = make("GameSettings_EmbedAssetsVersion"))
    if (auto v = fieldAt(*s, "_version", "version")) std::printf("assets version \"%s\"\n", v->text().c_str());
}

/// Every frame of every kit symbol, through the team's previewer (one picture per label).
void visitEveryFrame(const std::string& dir) {
  int pictures = 0;
  for (const auto& name : symbols().names()) {
    // The library may hold the artwork of the whole game; only symbols with one of these two
    // prefixes are visited.
    if (!name.starts_with("GameSettings_Embed") && !name.starts_with("Kit_")) continue;
    auto clip = make(name);
    if (!clip) continue;
    // Goes through all frames, labelled or not, and reads the frame number back to prove that the
    // jump arrived. Only labelled frames get a picture, in the loop below.
    for (int f = 1; f <= clip->totalFrames(); ++f) {
      clip->gotoAndStop(f);
      if (clip->currentFrame() != f) fault(name + " cannot stop at frame " + std::to_string(f));
    }
    for (const auto& l : clip->currentLabels()) {
      try {
        // The previewer is given symbol and label joined by a colon. If it throws, the fault names
        // that pair, the picture is not counted and the next label follows.
        renderSymbolPreview(name + ":" + l.name, dir + "/frame_" + name + "_" + l.name + ".png", 360, 240);
        ++pictures;
      } catch (const std::exception& e) {
        fault(name + ":" + l.name + ": " + e.what());
      }
    }
  }
  std::printf("%d labelled frames previewed\n", pictures);
}

// --- scenes --------------------------------------------------------------------------------------

void sceneButtons(const std::string& dir) {
  auto st = scene(0xCFEFE6);
  struct B {
    const char* label;
    double w, h;
    bool over;
    double x, y;
  };
  // Covers the ways a skin can be sized: fixed at 150 x 50 in both states, fitted to short and
  // long labels with 0, 0, and stretched mostly upwards ("A") or sideways ("WIDE").
  for (const B& b :
       {B{"PLAY", 150, 50, false, 535, 315}, B{"PLAY", 150, 50, true, 535, 380}, B{"CONTINUE", 0, 0, false, 40, 40},
        B{"RESUME", 0, 0, true, 40, 100}, B{"PLAY MORE GAMES", 0, 0, false, 40, 160}, B{"OK", 0, 0, false, 40, 220},
        B{"A", 60, 90, false, 40, 300}, B{"WIDE", 400, 40, false, 40, 420}})
    if (auto s = button(b.label, b.w, b.h, b.over)) {
      s->setX(b.x), s->setY(b.y);
      st->addChild(s);
    }
  int x = 300;
  for (const char* l : {"save", "print", "sound", "quit", "pause", "fb"}) {
    if (auto c = make("GameSettings_EmbedConsoleButton")) {
      // The frame is chosen before the parts are looked up, so that the state is set on the
      // children belonging to that frame.
      c->gotoAndStop(l);
      // The row shows each state once: "print" as if under the mouse and "sound" with its toggle
      // visible.
      if (auto b = c->child<MovieClip>("_button")) b->gotoAndStop(std::string(l) == "print" ? "over" : "out");
      if (auto t = c->getChildByName("_toggle")) t->setVisible(std::string(l) == "sound");
      c->setX(x), c->setY(40);
      // The next button starts 5 after this one, with the width cut to a whole number: 32.7 moves
      // x on by 37.
      x += static_cast<int>(c->width()) + 5;
      st->addChild(c);
    }
  }
  if (auto logo = make("GameSettings_EmbedIngameLogo")) {
    // Scales both axes alike to a width of 80, so a logo 200 wide gets the factor 0.4 and keeps
    // its proportions.
    double f = 80 / (logo->width());
    logo->setScale(f);
    logo->setX(300), logo->setY(100);
    st->addChild(logo);
  }
  if (auto logo = make("GameSettings_EmbedButtonLogo")) {
    logo->setX(420), logo->setY(100);
    st->addChild(logo);
  }
  shot(*st, dir, "buttons", 2);
}

void sceneWindow(const std::string& dir) {
  auto st = scene(0xCFEFE6);
  auto win = make("GameSettings_EmbedWindowAssets");
  if (!win) return;
  auto hider = win->getChildByName("_hider");
  auto content = win->child<MovieClip>("_content");
  auto title = fieldAt(*win, "_content._titleTXT", "window");
  auto body = fieldAt(*win, "_content._bodyTXT", "window");
  auto close = win->child<MovieClip>("_close");
  // The layout below needs every one of these parts, so without one of them no window picture is
  // written.
  if (!hider || !content || !title || !body || !close) return;
  // The hider is taken out while the window is measured, or its size would count in the bounds. It
  // goes back in at the end, behind everything else.
  win->removeChild(hider);
  title->setAutoSize(AutoSize::Center);
  title->setText("GAME PAUSED");
  body->setBoxSize(400, body->boxHeight());
  body->setAutoSize(AutoSize::Center);
  body->setHtmlText("The game is paused.\nDo you really want to quit?");
  body->setX(0);
  // Centres the title over the body: with a body 400 wide at x 0, a title 150 wide starts at 125.
  title->setX(std::round(body->x() + (body->width() - title->width()) / 2));
  auto buttons = Sprite::create();
  double y = 0;
  for (const char* l : {"RESUME", "QUIT", "PLAY MORE GAMES"}) {
    if (auto b = button(l)) {
      // Each button is centred on x 0 of the column, so a single move of the column below centres
      // them all. A button 130 wide starts at -65.
      b->setX(-std::round(b->width() / 2)), b->setY(y);
      y += b->height() + 5;
      buttons->addChild(b);
    }
  }
  if (auto more = make("GameSettings_EmbedButtonLogo")) {
    more->setX(-std::round(more->width() / 2)), more->setY(y);
    buttons->addChild(more);
  }
  buttons->setX(std::round(title->x() + title->width() / 2));
  // The height is read before the column is added, so it covers title and body only and the
  // buttons start 40 below that height.
  buttons->setY(content->height() + 40);
  content->addChild(buttons);
  // Now the buttons are included. The extra 60 becomes about 30 above and 30 below once the
  // content is centred.
  double H = content->height() + 60;
  // Content and close button leave the places the artwork gave them before the bounds are taken,
  // so those places do not enter the measurement.
  content->setX(0), content->setY(30);
  close->setX(0), close->setY(0);
  layoutNine(*win, 400, H);
  Rect r = win->getBounds(win.get());
  content->setY(std::round((r.height - content->height()) / 2));
  content->setX(std::round((r.width - content->width()) / 2));
  // 360, 240 is the middle of the stage: a window of 400 x 360 goes to 160, 60.
  win->setX(360 - std::round(r.width / 2)), win->setY(240 - std::round(r.height / 2));
  close->setX(r.width - close->width()), close->setY(30);
  close->setVisible(false);
  win->addChildAt(hider, 0);
  // The hider is a child of the window, so the window's position is subtracted to reach the
  // stage's corner: at 160, 60 it stands at -160, -60 and covers 720 x 480. The window must have
  // its final place by now.
  hider->setWidth(720), hider->setHeight(480), hider->setX(-win->x()), hider->setY(-win->y());
  std::printf("pause window %.0f x %.0f\n", r.width, r.height);
  st->addChild(win);
  shot(*st, dir, "window", 2);
  // The same stage is drawn a second time with only the close button changed.
  close->setVisible(true);
  close->gotoAndStop("over");
  shot(*st, dir, "window_close", 1);
}

void sceneCredits(const std::string& dir) {
  for (int open = 0; open < 2; ++open) {
    auto st = scene(0xCFEFE6);
    if (auto c = make("GameSettings_EmbedCredits")) {
      c->setX(360), c->setY(460);
      if (open) {
        // The jump comes before the lookup, as _body is expected on frame 3.
        c->gotoAndStop(3);
        if (auto b = c->child<TextField>("_body"))
          b->setText(
              "Programming: The Snip & Style team\nArtwork: The Snip & Style team\nTesting: The Snip & Style "
              "team\nPromotion: The Snip & Style team\n\nVisit www.snipandstyle.example");
      } else {
        c->gotoAndStop("en");
      }
      st->addChild(c);
    }
    shot(*st, dir, open ? "credits_open" : "credits_closed");
  }
}

void scenePreloader(const std::string& dir) {
  // Three states, each on a new stage: 0 shows the flags, 1 the bar partly moved, 2 the button in
  // place of the bar.
  for (int state = 0; state < 3; ++state) {
    auto st = scene(0x000000);
    auto p = make("GameSettings_EmbedPreloader");
    if (!p) return;
    p->stop();
    // The preloader's origin sits in the middle of the stage, so every position below is relative
    // to it: the left edge is -360 and the top is -240.
    p->setX(360), p->setY(240);
    auto back = p->getChildByName("_back");
    auto bar = p->child<MovieClip>("_bar");
    auto logo = p->child<MovieClip>("_logo");
    auto flags = p->child<MovieClip>("_flags");
    auto lang = p->child<TextField>("_languageTXT");
    auto t1 = p->child<MovieClip>("_thumb1"), t2 = p->child<MovieClip>("_thumb2");
    if (!back || !bar || !logo || !flags || !lang || !t1 || !t2) return;
    back->setX(-360), back->setY(-240), back->setWidth(720), back->setHeight(480);
    back->setColorTransform(addTint(0xD82B94));
    bar->setColorTransform(addTint(0x443344));
    for (int i = 0; i < flags->numChildren(); ++i)
      if (auto f = std::dynamic_pointer_cast<MovieClip>(flags->getChildAt(i))) {
        // Flag 0 shows "en", flag 4 "ro", and an eighth flag would show "en" again. The chosen
        // flag is drawn at 1.2 times its size.
        f->gotoAndStop(LANGS[i % 7]);
        f->setScale(i == (state == 0 ? 0 : 4) ? 1.2 : 1);
      }
    auto cont = button(state == 0 ? "CONTINUE" : "CONTINUA");
    p->addChild(cont);
    if (state == 0) {  // choosing a language
      logo->setVisible(false), bar->setVisible(false), t1->setVisible(false), t2->setVisible(false);
      cont->setX(-std::round(cont->width() / 2));
      // The lowest edge of the flags is measured in their own coordinates, so their y is added to
      // place the button 20 below them.
      cont->setY(flags->y() + flags->getBounds(flags.get()).bottom() + 20);
    } else {
      flags->setVisible(false), lang->setVisible(false);
      logo->gotoAndStop(state == 1 ? "en" : "ozzle");
      // The animation is looked up after the logo has changed frame, then set to its last frame so
      // that the picture shows it finished.
      if (auto anim = std::dynamic_pointer_cast<MovieClip>(logo->getChildAt(0))) anim->gotoAndStop(anim->totalFrames());
      t1->gotoAndStop(state == 1 ? 3 : 5), t2->gotoAndStop(state == 1 ? 6 : 4);
      if (auto b = t2->child<MovieClip>("_back")) b->gotoAndStop(2);
      // Stands 20 above the lower edge of the stage; the 240 converts from stage to centred
      // coordinates. A bar 30 high gets y 190, which is 430 on the stage and ends at 460.
      bar->setY(std::round(480 - bar->height() - 240 - 20));
      // The progress clip is pushed left by a share of its own width: 300 wide at 0.62 gives x
      // -186.
      if (auto pb = bar->child<MovieClip>("_progressBar")) pb->setX(-pb->width() * (state == 1 ? 0.62 : 1.0));
      cont->setVisible(state == 2);
      cont->setX(-std::round(cont->width() / 2));
      cont->setY(std::round(480 - cont->height() - 20 - 240));
      if (state == 2) bar->setVisible(false);
    }
    st->addChild(p);
    shot(*st, dir, "preloader_" + std::to_string(state));
  }
}

void sceneLogoAnimation(const std::string& dir) {
  auto st = scene(0xCFEFE6);
  int i = 0;
  // Twelve frames fill a grid of three columns and four rows. The eighth, i = 7, is in column 1
  // and row 2, so it lands at 340, 300.
  for (int f : {1, 3, 5, 7, 9, 11, 15, 17, 19, 21, 23, 27}) {
    // A new preloader for every picture, because one logo can show only one frame at a time and
    // all twelve stand on the stage together.
    auto p = make("GameSettings_EmbedPreloader");
    if (!p) return;
    auto logo = p->child<MovieClip>("_logo");
    auto anim = logo ? std::dynamic_pointer_cast<MovieClip>(logo->getChildAt(0)) : nullptr;
    if (!anim) return;
    anim->gotoAndStop(f);
    logo->setScale(0.55);
    logo->setX(100 + (i % 3) * 240), logo->setY(70 + (i / 3) * 115);
    st->addChild(logo);
    ++i;
  }
  shot(*st, dir, "logo_animation");
}

}  // namespace

int main(int argc, char** argv) {
  Runtime runtime;
  std::string src = SNIP_SOURCE_DIR;
  std::string out = argc > 1 ? argv[1] : "/tmp/kitart";
  std::filesystem::create_directories(out);
  try {
    loadArtLibrary(src + "/assets/art");
  } catch (const std::exception& e) {
    // Another file of the library may be half-done; the kit's file stands on its own.
    std::printf("the whole library was refused (%s); loading kit.svg alone\n", e.what());
    // Symbols registered before the failure are dropped, so kit.svg starts from an empty library.
    symbols().clear();
    try {
      loadSvgFile(src + "/assets/art/kit.svg");
    } catch (const std::exception& e2) {
      std::printf("LOADER REFUSED kit.svg: %s\n", e2.what());
      // Status 2 means that no artwork could be loaded, as opposed to 1 for faults found in
      // artwork that did load.
      return 2;
    }
  }
  // The checks run first because the scenes mostly skip a missing part without a word; the cause
  // then stands in the output ahead of the pictures.
  checkSymbols();
  visitEveryFrame(out);
  sceneButtons(out);
  sceneWindow(out);
  sceneCredits(out);
  scenePreloader(out);
  sceneLogoAnimation(out);
  std::printf("%d fault(s); pictures in %s\n", faults, out.c_str());
  return faults ? 1 : 0;
}
