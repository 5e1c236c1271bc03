#pragma once
// The kit's high-score component: a chain of dialogs that finds the player's name, lets the
// player type or confirm it, then records the score in a table of ten on the device
// ("local") or sends it to the portal's server ("global").
#include <memory>
#include <string>

#include "kit/components/ScoreOptions.h"
#include "runtime/display/MovieClip.h"

class LanguageBook;
class Window;
struct WindowButton;

class Score : public rt::MovieClip {
 public:
  static constexpr const char* NAME_SCRIPT = "/functions/flash.getname.php";
  static constexpr const char* SCORE_SCRIPT = "/functions/flash.highscores.php";
  /// Mixed into the digest of a score push (a build setting); the server holds the same.
  static const std::string PUSS;
  static constexpr size_t TABLE_SIZE = 10;
  static constexpr size_t MAX_NAME_LENGTH = 20;

  /// Keeps `options` (a new record when null); starts when added to the stage.
  explicit Score(std::shared_ptr<ScoreOptions> options);
  ~Score() override;

  /// The address of the server's score page for this game, with the tracker's query; it is
  /// built and logged, and nothing is opened.
  static std::string viewScores(rt::DisplayObject& target);
  /// The name of the local table's record for the game of `from`'s facade.
  static std::string tableRecord(rt::DisplayObject& from);
  /// `text` with the characters that mean markup in an HTML body escaped.
  static std::string escapeForBody(const std::string& text);
  /// The score as decimal text: whole numbers without a fraction.
  static std::string scoreText(double score);

  std::shared_ptr<ScoreOptions> _settings;
  std::weak_ptr<rt::DisplayObjectContainer> _parentMC, _rootMC;
  std::shared_ptr<LanguageBook> _book;
  /// The dialog on screen, or null.
  std::shared_ptr<Window> _window;
  /// Which dialog `_window` is: "wait", "entername", "nameerror", "record", "scorerecorded",
  /// "error", "ioerror" or "localscores".
  std::string _dialog;
  std::string _name;
  double _score = 0;
  unsigned _counter = 0;
  /// "loadname" or "entername": what the frame tick waits to do.
  std::string _status;

 private:
  void onAddedToStage(rt::Event& e);
  void onTick(rt::Event& e);
  void onKey(rt::Event& e);
  void openDialog(const std::string& id, const std::string& title, const std::string& body,
                  std::vector<WindowButton> extra, bool closeReopensName = false);
  void openEnterName();
  void makeNameEditable();
  void send();
  void pushScore();
  void recordLocal();
  void closeAction();
  void listenTicks(bool on);
  void listenKeys(bool on);
  bool atHome();

  bool _started = false;
  bool _listeningTicks = false;
  std::weak_ptr<rt::DisplayObject> _keySource;
};
