/*
 * Unlocks achievements, keeps them in saved records and shows them as a sliding card or in a
 * scrolling list window. An unlock passes two gates, the facade's run list and then the saved
 * record, before a card is built and put on the root. From there the card's frame listener calls
 * step, which takes it through "place", "wait" and "remove" with the speed and direction set at
 * the start. The list window reads the unlock record afresh at each opening, and a frame listener
 * on its button clip scrolls the rows while an arrow is held.
 */
#include "kit/components/Achievements.h"

#include <algorithm>
#include <cmath>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "kit/components/Window.h"
#include "kit/utils/MiscUtils.h"
#include "kit/utils/SaveUtils.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

// Halves go up on both sides of zero: -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Upper case for the scripts the book's languages use: ASCII and the Latin-1 letters.
std::string upperCase(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      out += char(c - 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // The letter é is C3 A9 in UTF-8, and A9 less 20 gives C3 89, É. The second bytes of ß (9F)
      // and ÿ (BF) lie outside the range, so both letters stay as they are.
      auto d = static_cast<unsigned char>(s[i + 1]);
      // U+00E0..U+00FE but U+00F7 (÷) have their capitals 0x20 below.
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) d = static_cast<unsigned char>(d - 0x20);
      out += char(c);
      out += char(d);
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Throws when there is no facade, so callers use the reference without a null test.
OzzleAPI& facade(rt::DisplayObject& root) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("Achievements: the root clip has no facade");
  return *api;
}

std::vector<std::string> achievementTexts(rt::DisplayObject& root) { return facade(root)._book->list("_achievements"); }

// A record's list, or "0" once per achievement when it is missing or damaged.
std::vector<std::string> readList(rt::DisplayObject& root, const std::string& record) {
  // A loaded list keeps the length it was saved with, which can differ from the number of texts in
  // the book, so callers compare the index with its size first.
  if (auto text = SaveUtils::loadData(record)) return MiscUtils::splitList(*text);
  return std::vector<std::string>(achievementTexts(root).size(), "0");
}

void setEntry(std::vector<std::string>& list, size_t id, const std::string& value) {
  // Growing fills the gap with empty entries, which count as locked because the tests look for "1"
  // alone. A list of 3 set at id 5 becomes 6 long, with entries 3 and 4 empty.
  if (id >= list.size()) list.resize(id + 1, "");
  list[id] = value;
}

std::shared_ptr<rt::DisplayObjectContainer> asContainer(rt::DisplayObject& root) {
  // shared_from_this works only for a root that a shared_ptr already owns.
  auto self = root.shared_from_this();
  auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(self);
  if (!c) throw std::logic_error("Achievements: the root is no container");
  return c;
}

}  // namespace

std::string Achievements::unlockRecord(rt::DisplayObject& root) {
  // The prefix keeps the unlocks apart from the data texts, which are saved under the same game
  // id. Changing the prefix or the id leaves earlier unlocks behind under the old name.
  return "ach_" + facade(root)._settings->_gameID.value_or("");
}

std::string Achievements::dataRecord(rt::DisplayObject& root) {
  return "achd_" + facade(root)._settings->_gameID.value_or("");
}

// The card loses 1 pixel of speed per frame, so from speed n it can cover n + (n-1) + ... + 1 =
// n(n+1)/2 pixels. That must exceed its height plus the 10 pixel margin, or it would stop short.
// For a height of 80 the distance is 90: 12 gives 78, 13 gives 91, so the result is 13.
int Achievements::startSpeed(double height) {
  const long h = static_cast<long>(std::trunc(height + 10));
  for (int n = 4; n <= 99; ++n)
    if (n * (n + 1) / 2 > h) return n;
  return 100;
}

std::shared_ptr<Achievement> Achievements::giveAchievement(rt::DisplayObject& root, int id,
                                                           std::shared_ptr<AchievementOptions> options) {
  OzzleAPI& api = facade(root);
  if (!options) options = std::make_shared<AchievementOptions>();
  AchievementOptions& o = *options;
  if (!o._position) o._position = "up";
  if (!o._timeOnStage) o._timeOnStage = 2000;
  // A missing type compares unequal, so options without one unlock the achievement.
  const bool notification = o._type == "notification";

  if (!notification) {
    if (id < 0) {
      rt::trace("Achievements: no achievement", id);
      return nullptr;
    }
    const auto index = static_cast<size_t>(id);
    // The run list is tested first, so a repeated call in the same run returns without loading the
    // record.
    if (index < api._achAux.size() && api._achAux[index] == "1") return nullptr;
    // Marked before the record is read: an achievement unlocked in an earlier run is then caught
    // by the run list from the second call on.
    setEntry(api._achAux, index, "1");
    auto unlocks = readList(root, unlockRecord(root));
    if (index < unlocks.size() && unlocks[index] == "1") return nullptr;
    setEntry(unlocks, index, "1");
    SaveUtils::saveData(unlockRecord(root), MiscUtils::joinList(unlocks));
  }

  auto sound = std::make_shared<SoundOptions>();
  sound->_soundID = "s_achievement";
  OzzleAPI::playSound(root, sound);

  auto timeline = rt::symbols().timeline("Achievement");
  if (!timeline) throw std::logic_error("Achievements: no library symbol named 'Achievement'");
  auto clip = std::make_shared<Achievement>();
  clip->setClassName("Achievement");
  clip->setTimeline(timeline);
  clip->_settings = options;
  // The children are looked up after this jump, so they are the ones the "ingame" frame holds.
  clip->gotoAndStop("ingame");

  auto content = clip->child<rt::MovieClip>("_content");
  auto icon = clip->child<rt::MovieClip>("_icon");
  std::string title, body;
  if (notification) {
    title = o._title.value_or("");
    body = o._body.value_or("");
    if (icon && o._frame) {
      if (auto* n = std::get_if<int>(&*o._frame))
        icon->gotoAndStop(*n);
      else
        icon->gotoAndStop(std::get<std::string>(*o._frame));
    }
  } else {
    title = api._book->text("_achievementUnlocked");
    auto texts = achievementTexts(root);
    body = static_cast<size_t>(id) < texts.size() ? texts[static_cast<size_t>(id)] : "";
    if (icon) {
      // Frames count from 1 and ids from 0, so achievement 0 uses frame 1.
      icon->gotoAndStop(id + 1);
      if (auto lock = icon->getChildByName("_lock")) lock->setVisible(false);
    }
  }
  if (content) {
    if (auto t = content->child<rt::TextField>("_title")) t->setText(title);
    if (auto b = content->child<rt::TextField>("_body")) {
      b->setAutoSize(rt::AutoSize::Left);
      b->setText(upperCase(body));
    }
    // Centred after the text is set, since the body field grows with it, and before the clip is
    // scaled, so both heights are in the same units: a card 100 high with content 60 high puts it
    // at 20.
    content->setY(roundHalfUp((clip->height() - content->height()) / 2));
  }

  // The scale has to be set before the height and width are read below, as start speed, start
  // position and centring all use the scaled size.
  clip->setScale(o._scale.value_or(0.75));
  const int n = startSpeed(clip->height());
  rt::Stage* stage = root.stage();
  const double stageW = stage ? stage->stageWidth() : api._width, stageH = stage ? stage->stageHeight() : api._height;
  clip->_status = "place";
  // The speed starts negative for both directions: step adds it to y for "down" and subtracts it
  // for "up". The sign of _accel is chosen so that the same step brings the speed towards zero on
  // the way in and lets it grow from zero on the way out.
  clip->_speed = -n;
  if (o._position == "down") {
    clip->_accel = 1;
    clip->setY(roundHalfUp(stageH));
  } else {
    clip->_accel = -1;
    clip->setY(-roundHalfUp(clip->height()));
  }
  // With a stage 640 wide and a card 225 wide this gives 320 - 112.5 = 207.5.
  clip->setX(o._x ? *o._x : roundHalfUp(stageW / 2) - roundHalfUp(clip->width()) / 2);
  // With both switches off the card takes no mouse events, so it does not block the controls it
  // slides over.
  clip->setMouseEnabled(false);
  clip->setMouseChildren(false);

  clip->addEventListener(rt::EventType::ENTER_FRAME, clip.get(), &Achievement::onStep);
  asContainer(root)->addChild(clip);
  return clip;
}

void Achievement::onStep(rt::Event&) { Achievements::step(*this); }

// Off the stage the motion stands still and the clip counts as still running, because the stage
// supplies the height and frame rate used here.
bool Achievements::step(Achievement& clip) {
  rt::Stage* stage = clip.stage();
  if (!stage) return true;
  const double stageH = stage->stageHeight(), h = clip.height();
  const bool down = clip._settings->_position == "down";
  if (clip._status == "place") {
    // Tests the next position before moving, so the card never passes its resting place. With
    // height 80, "up" starts at -80 with speed -13 and goes to -67, -55 and so on to 8; the next
    // move would reach 10, so the other branch sets 10 exactly.
    if (down ? clip.y() + clip._speed > stageH - h - 10 : clip.y() - clip._speed < 10) {
      if (down) {
        clip.setY(clip.y() + clip._speed);
        clip._speed += clip._accel;
      } else {
        clip.setY(clip.y() - clip._speed);
        clip._speed -= clip._accel;
      }
    } else {
      clip.setY(down ? stageH - h - 10 : 10);
      clip._status = "wait";
      clip._counter = 0;
    }
  } else if (clip._status == "wait") {
    clip._counter += 1;
    // The rest is counted in frames: 2000 ms at 30 frames per second is 60, so the 61st frame ends
    // it.
    if (clip._counter > *clip._settings->_timeOnStage / 1000 * stage->frameRate()) {
      clip._speed = 0;
      clip._status = "remove";
    }
  } else if (down ? clip.y() - clip._speed < stageH : clip.y() - clip._speed > -h) {
    // Leaving starts from speed 0, so the first frame moves nothing and the following ones move 1,
    // 2, 3 pixels, upwards for "up" and downwards for "down".
    clip.setY(clip.y() - clip._speed);
    clip._speed -= clip._accel;
  } else {
    // Pointer and method must match the pair given at registration. The clip is not touched after
    // removeChild, which may drop the last reference to it.
    clip.removeEventListener(rt::EventType::ENTER_FRAME, &clip, &Achievement::onStep);
    if (auto p = clip.parent()) p->removeChild(&clip);
    return false;
  }
  return true;
}

// Asks the saved record, not the run list; an id beyond the saved list is locked.
bool Achievements::isAchievementUnlocked(rt::DisplayObject& root, unsigned id) {
  auto unlocks = readList(root, unlockRecord(root));
  return id < unlocks.size() && unlocks[id] == "1";
}

void Achievements::setAchievementData(rt::DisplayObject& root, unsigned id, const std::string& data) {
  if (data.find(',') != std::string::npos) {
    rt::trace("Achievements: data of achievement", id, "not saved: it holds a comma:", data);
    return;
  }
  // The whole list is loaded, changed in one entry and written back, so the other texts survive.
  auto list = readList(root, dataRecord(root));
  setEntry(list, id, data);
  SaveUtils::saveData(dataRecord(root), MiscUtils::joinList(list));
}

std::string Achievements::getAchievementData(rt::DisplayObject& root, unsigned id) {
  auto list = readList(root, dataRecord(root));
  return id < list.size() ? list[id] : "undefined";
}

void Achievements::resetAchievements(rt::DisplayObject& root) {
  std::vector<std::string> zeros(achievementTexts(root).size(), "0");
  // The run list has to be cleared along with the records, or giveAchievement would go on refusing
  // everything given earlier in this run.
  facade(root)._achAux = zeros;
  SaveUtils::saveData(unlockRecord(root), MiscUtils::joinList(zeros));
  SaveUtils::saveData(dataRecord(root), MiscUtils::joinList(zeros));
}

// The caller has to add the returned clip to the display list. The caller's button options are
// written to: a missing label is filled in and _function is replaced.
std::shared_ptr<rt::MovieClip> Achievements::setupAchievementsShow(rt::DisplayObject& root,
                                                                   std::shared_ptr<ButtonOptions> buttonOptions,
                                                                   std::shared_ptr<WindowOptions> windowOptions) {
  auto show = std::make_shared<AchievementsShow>();
  show->setClassName("AchievementsShow");
  show->_rootMC = asContainer(root);
  show->_buttonSettings = buttonOptions ? std::move(buttonOptions) : std::make_shared<ButtonOptions>();
  show->_windowSettings = windowOptions ? std::move(windowOptions) : std::make_shared<WindowOptions>();
  if (!show->_buttonSettings->_label) show->_buttonSettings->_label = "ACHIEVEMENTS";
  // The clip owns the button options, which own this function; a strong pointer here would close
  // the circle and keep the clip alive for good.
  std::weak_ptr<AchievementsShow> weak = show;
  show->_buttonSettings->_function = [weak](rt::Event&) {
    if (auto s = weak.lock()) s->openWindow();
  };
  OzzleAPI::addButton(*show, show->_buttonSettings);
  show->addEventListener(rt::EventType::ENTER_FRAME, show.get(), &AchievementsShow::_step);
  return show;
}

void AchievementsShow::openWindow() {
  auto root = _rootMC.lock();
  if (!root) return;
  // An earlier window is closed first, so this clip has at most one open.
  if (_window && !_window->closed()) _window->closeWindow();
  const auto texts = facade(*root)._book->list("_achievements");
  const auto unlocks = readList(*root, Achievements::unlockRecord(*root));
  const std::string unlockedTitle = facade(*root)._book->text("_achievementUnlocked");

  // The rows are small notification cards, so the list looks like what a player was shown.
  _achContainer = rt::Sprite::create();
  _achContainer->setName("_achContainer");
  auto timeline = rt::symbols().timeline("Achievement");
  // Without the library symbol the list stays empty and the window still opens.
  for (size_t id = 0; timeline && id < texts.size(); ++id) {
    auto row = rt::MovieClip::create();
    row->setTimeline(timeline);
    row->gotoAndStop("ingame");
    const bool unlocked = id < unlocks.size() && unlocks[id] == "1";
    if (auto icon = row->child<rt::MovieClip>("_icon")) {
      icon->gotoAndStop(static_cast<int>(id) + 1);
      if (auto lock = icon->getChildByName("_lock")) lock->setVisible(!unlocked);
    }
    if (auto content = row->child<rt::MovieClip>("_content")) {
      if (auto t = content->child<rt::TextField>("_title")) t->setText(texts[id]);
      if (auto b = content->child<rt::TextField>("_body")) b->setText(unlocked ? upperCase(unlockedTitle) : "");
    }
    // Measured while the row is unscaled: a card 400 wide gets scale 0.75.
    row->setScale(LIST_WIDTH / row->width());
    row->setY(static_cast<double>(id) * ROW_HEIGHT);
    if (!unlocked) row->setAlpha(0.6);
    _achContainer->addChild(row);
  }
  _achMask = rt::Sprite::create();
  _achMask->setName("_achMask");
  _achMask->graphics().beginFill(0x000000);
  _achMask->graphics().drawRect(0, 0, LIST_WIDTH, ROW_HEIGHT * ROWS_SHOWN);
  _achMask->graphics().endFill();
  _achContainer->setMask(_achMask);

  _achScroll = rt::Sprite::create();
  _achScroll->setName("_achScroll");
  for (const char* name : {"_up", "_down"}) {
    const bool up = std::string(name) == "_up";
    auto arrow = rt::Sprite::create();
    arrow->setName(name);
    arrow->graphics().beginFill(0xFF7AA8);
    arrow->graphics().drawCircle(14, 14, 14);
    arrow->graphics().endFill();
    arrow->graphics().beginFill(0xFFFFFF);
    arrow->graphics().moveTo(7, up ? 18 : 10);
    arrow->graphics().lineTo(21, up ? 18 : 10);
    arrow->graphics().lineTo(14, up ? 9 : 19);
    arrow->graphics().lineTo(7, up ? 18 : 10);
    arrow->graphics().endFill();
    arrow->setButtonMode(true);
    // The visible height is 74 * 2.5 = 185, so the lower arrow sits at 157 and its 28 pixel circle
    // ends level with the mask.
    arrow->setPosition(0, up ? 0 : ROW_HEIGHT * ROWS_SHOWN - 28);
    std::weak_ptr<AchievementsShow> weak = std::static_pointer_cast<AchievementsShow>(shared_from_this());
    arrow->addEventListener(rt::EventType::MOUSE_DOWN, [weak, up](rt::Event&) {
      if (auto s = weak.lock()) s->_scrollDirection = up ? -1 : 1;
    });
    // Leaving the arrow stops the scroll too, since a button released elsewhere sends the arrow no
    // MOUSE_UP and the list would run on.
    for (const char* stop : {rt::EventType::MOUSE_UP, rt::EventType::MOUSE_OUT})
      arrow->addEventListener(stop, [weak](rt::Event&) {
        if (auto s = weak.lock()) s->_scrollDirection = 0;
      });
    _achScroll->addChild(arrow);
  }

  auto options = _windowSettings;
  // Blank lines keep the body as tall as the list that is laid over it.
  std::string space;
  for (int i = 0; i < 10; ++i) space += "<br>";
  // Replaces any body text in the caller's window options.
  options->_body = space;
  if (!options->_buttons) {
    WindowButton close;
    close._label = "close";
    options->_buttons = std::vector<WindowButton>{close};
  }
  _window = OzzleAPI::addWindow(*root, options);
  auto content = _window->_window ? _window->_window->child<rt::MovieClip>("_content") : nullptr;
  auto body = content ? content->child<rt::TextField>("_bodyTXT") : nullptr;
  if (content && body) {
    auto list = rt::Sprite::create();
    // The 36 is the 8 pixel gap plus the 28 pixel arrows, so list and arrows are centred together:
    // a body 400 wide gives an offset of 32.
    list->setPosition(body->x() + std::floor((body->width() - LIST_WIDTH - 36) / 2), body->y());
    list->addChild(_achContainer);
    // The mask is a sibling of the rows, not their child, so it stays put while _step moves them.
    list->addChild(_achMask);
    _achScroll->setX(LIST_WIDTH + 8);
    list->addChild(_achScroll);
    content->addChild(list);
  }
}

void AchievementsShow::_step(rt::Event&) {
  if (!_achContainer || _scrollDirection == 0) return;
  // The lowest y brings the last row to the mask's lower edge: rows 370 high give 185 - 370 =
  // -185. A list shorter than the mask gives 0 and does not move; the min also keeps the clamp's
  // lower bound from exceeding its upper one.
  const double lowest = std::min(0.0, ROW_HEIGHT * ROWS_SHOWN - _achContainer->height());
  const double y = _achContainer->y() - _scrollDirection * SCROLL_SPEED;
  _achContainer->setY(std::clamp(y, lowest, 0.0));
}
