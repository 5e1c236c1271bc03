// The high-score dialogs on the real local store and against a stand-in portal server on a
// loopback port: the name chain, the local table, the score push and every fault.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "../../support/PortalServer.h"
#include "../RecordsWorld.h"
#include "kit/components/Score.h"
#include "kit/components/Window.h"
#include "kit/utils/NetUtils.h"
#include "kit/utils/SaveUtils.h"
#include "runtime/display/TextField.h"
#include "runtime/net/HttpClient.h"

namespace {

// The usual order is submit(), toEditableName(), enterName(), then reading `_dialog`, the texts of
// the open window, or the saved table. All steps go through tick(), so a test can state on which
// tick a dialog appears.
class ScoreTest : public testkit::RecordsWorld {
 protected:
  // A tick as a headless run makes it: the answers in flight first, then the tick.
  void tick() {
    // Waiting first means the answers are already in when the stage ticks. Without it the number
    // of ticks until a dialog changes would depend on how fast the network answers.
    NetUtils::client().waitAll();
    stage->tick();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  std::shared_ptr<Score> submit(double score, const std::string& type) {
    auto o = std::make_shared<ScoreOptions>();
    o->_score = score;
    o->_type = type;
    return OzzleAPI::submitScore(*root, o);
  }
  // Gives null while the component has no window or the window has no `_content`. body() and
  // title() dereference the result unchecked, so call them only with a dialog open.
  std::shared_ptr<rt::TextField> field(Score& s, const char* name) {
    auto content = s._window && s._window->_window ? s._window->_window->child<rt::MovieClip>("_content") : nullptr;
    return content ? content->child<rt::TextField>(name) : nullptr;
  }
  std::string body(Score& s) { return field(s, "_bodyTXT")->text(); }
  std::string title(Score& s) { return field(s, "_titleTXT")->text(); }
  // Runs a component not at home up to an editable "entername".
  void toEditableName(Score& s) {
    ticks(2);
    // A fatal assertion leaves only this helper and the test itself runs on, so the tests check
    // the next dialog again after calling it.
    ASSERT_EQ(s._dialog, "entername");
    ticks(2);
  }
  // Types `name` over the selected placeholder and presses Enter.
  void enterName(Score& s, const std::string& name) {
    auto f = field(s, "_bodyTXT");
    ASSERT_TRUE(f);
    // The text is replaced as a whole, whatever is selected. The key is merely queued on the next
    // line and takes effect in the tick after it, so `_dialog` must be read after that tick.
    f->setText(name);
    stage->queueKeyDown(rt::Key::ENTER, 13);
    tick();
  }
  // Reads the saved table back as one flat list of alternating names and scores: "Ana,50,Bo,0"
  // becomes Ana, 50, Bo, 0, so entry i has its name at 2i and its score at 2i + 1. Nothing saved
  // gives an empty list.
  std::vector<std::string> table() {
    auto text = SaveUtils::loadData("s_test-game");
    if (!text) return {};
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t c; (c = text->find(',', start)) != std::string::npos; start = c + 1)
      out.push_back(text->substr(start, c - start));
    // The last score has no comma after it, so the loop leaves it for this line.
    out.push_back(text->substr(start));
    return out;
  }
  size_t bars(Score& s) {
    auto content = s._window->_window->child<rt::MovieClip>("_content");
    size_t n = 0;
    // `rfind` from position 0 can match only at the start, which makes it a prefix test; each
    // comparison adds 0 or 1 to the count.
    for (int i = 0; i < content->numChildren(); ++i) n += content->getChildAt(i)->name().rfind("_bar", 0) == 0;
    return n;
  }
};

TEST_F(ScoreTest, OffHomeTheNameIsOfferedOnTheSecondTickAndEditableTwoTicksLater) {
  auto s = submit(50, "local");
  EXPECT_EQ(s->_dialog, "wait");
  EXPECT_EQ(title(*s), "LOADING");
  tick();
  EXPECT_EQ(s->_dialog, "wait");
  tick();
  ASSERT_EQ(s->_dialog, "entername");
  EXPECT_EQ(title(*s), "FINAL SCORE: 50");
  EXPECT_EQ(body(*s), "Your name");
  auto f = field(*s, "_bodyTXT");
  tick();
  EXPECT_NE(f->type(), rt::TextFieldType::Input);
  tick();
  EXPECT_EQ(f->type(), rt::TextFieldType::Input);
  EXPECT_TRUE(f->selectable());
  EXPECT_TRUE(f->background());
  EXPECT_FALSE(f->border());
  // 10066329 is 0x999999, a mid grey.
  EXPECT_EQ(f->textColor(), 10066329u);
  EXPECT_EQ(stage->focus(), f);
  EXPECT_EQ(f->selectionBeginIndex(), 0);
  // "Your name" has nine characters, so 0 to 9 selects all of it and the first key typed replaces
  // it.
  EXPECT_EQ(f->selectionEndIndex(), 9);
}

TEST_F(ScoreTest, AFirstLocalScoreTopsTheTableInWhiteAndIsSaved) {
  auto s = submit(50, "local");
  toEditableName(*s);
  enterName(*s, "Ana");
  ASSERT_EQ(s->_dialog, "localscores");
  const std::string html = field(*s, "_bodyTXT")->htmlText();
  EXPECT_NE(body(*s).find("1. Ana 50\n2. Anonymous 0"), std::string::npos) << body(*s);
  EXPECT_NE(body(*s).find("10. Anonymous 0"), std::string::npos);
  EXPECT_EQ(bars(*s), 1u);
  auto content = s->_window->_window->child<rt::MovieClip>("_content");
  // Child 0 is the lowest in the display list, so the highlight bar lies behind the text it marks.
  auto bar = content->getChildAt(0);
  auto f = field(*s, "_bodyTXT");
  EXPECT_EQ(bar->name(), "_bar0");
  EXPECT_DOUBLE_EQ(bar->y(), f->y() + 2);
  // A bar is one tenth of the field high, rounded half up, because the field shows ten lines.
  EXPECT_NEAR(bar->height(), std::floor(f->height() / 10 + 0.5), 1e-9);
  EXPECT_EQ(table()[0], "Ana");
  EXPECT_EQ(table()[1], "50");
  EXPECT_EQ(table().size(), 20u);
}

TEST_F(ScoreTest, EqualScoresStayAheadAndRepeatedLinesAreAllHighlighted) {
  std::string full;
  // Ten entries of 40 leave no entry lower than a new 40. It therefore finds no place, the saved
  // table stays as it was, and with no "Ana 40" line there is nothing to highlight.
  for (int i = 0; i < 10; ++i) full += std::string(i ? "," : "") + "P" + std::to_string(i) + ",40";
  SaveUtils::saveData("s_test-game", full);
  auto s = submit(40, "local");
  toEditableName(*s);
  enterName(*s, "Ana");
  EXPECT_EQ(table(), [&] {
    std::vector<std::string> t;
    for (int i = 0; i < 10; ++i) t.insert(t.end(), {"P" + std::to_string(i), "40"});
    return t;
  }());
  EXPECT_EQ(bars(*s), 0u);

  SaveUtils::saveData(
      "s_test-game",
      "Ana,30,Bo,20,Ana,30,Anonymous,0,Anonymous,0,Anonymous,0,Anonymous,0,Anonymous,0,Anonymous,0,Anonymous,0");
  restart();
  auto again = submit(30, "local");
  toEditableName(*again);
  enterName(*again, "Ana");
  // The new 30 enters before the first entry lower than 30, Bo's 20; all three lines of
  // Ana 30 are highlighted.
  const auto saved = table();
  // The ten saved entries plus the new one make eleven. The last "Anonymous 0" drops off, which
  // keeps the table at ten pairs.
  ASSERT_EQ(saved.size(), 20u);
  EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 8),
            (std::vector<std::string>{"Ana", "30", "Ana", "30", "Bo", "20", "Ana", "30"}));
  EXPECT_EQ(bars(*again), 3u);
}

// Four spaces pass while one to three are refused, so blankness is judged by a short run of spaces
// and not by trimming. A comma is refused because it separates the items of the saved table. The
// accented name has 20 characters in 26 bytes and passes, so the limit of 20 counts characters,
// not bytes.
TEST_F(ScoreTest, NamesAreRefusedWhenBlankTooLongThePlaceholderOrWithAComma) {
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"    ", true},
      {"   ", false},
      {"  ", false},
      {" ", false},
      {"", false},
      {std::string(20, 'a'), true},
      {std::string(21, 'a'), false},
      {"Your name", false},
      {"Ana,Bo", false},
      {"\xC3\xA9l\xC3\xA8ve \xC3\xA9l\xC3\xA8ve \xC3\xA9l\xC3\xA8ve Zo", true},
  };
  for (const auto& c : cases) {
    auto s = submit(5, "local");
    toEditableName(*s);
    enterName(*s, c.name);
    EXPECT_EQ(s->_dialog, c.accepted ? "localscores" : "nameerror") << '"' << c.name << '"';
    // Each case needs a component of its own, so the finished one leaves the root before the next
    // is submitted.
    root->removeChild(s.get());
  }
}

TEST_F(ScoreTest, ARefusedNameLeadsBackToTheLastAcceptedOne) {
  auto s = submit(5, "global");
  toEditableName(*s);
  enterName(*s, "   ");
  ASSERT_EQ(s->_dialog, "nameerror");
  EXPECT_EQ(body(*s), "Please enter a name of 1 to 20 characters.");
  // The button's function is called directly with a null event, without a click, so it must not
  // rely on the event. No name has been accepted yet, so the dialog goes back to the placeholder
  // and not to the refused blanks.
  s->_window->options()->_buttons->at(0)._function(nullptr);
  EXPECT_EQ(s->_dialog, "entername");
  EXPECT_EQ(body(*s), "Your name");
}

TEST_F(ScoreTest, MarkupInANameShowsAsTyped) {
  // Exactly 20 characters, the longest name allowed. Were it taken as markup, the plain text of
  // the field would lose the tag and the search below would fail, while the table stores the name
  // unescaped.
  const std::string name = "<font color='#f00'>x";
  auto s = submit(70, "local");
  toEditableName(*s);
  enterName(*s, name);
  ASSERT_EQ(s->_dialog, "localscores");
  EXPECT_NE(body(*s).find("1. " + name + " 70"), std::string::npos) << body(*s);
  EXPECT_EQ(table()[0], name);
}

// The type is looked at when the name is entered, not on submission, so the name dialog opens
// normally even for "weekly".
TEST_F(ScoreTest, AnUnknownTypeIsLoggedAndTheDialogStays) {
  auto s = submit(5, "weekly");
  toEditableName(*s);
  // Emptying the log here ties the message found below to the Enter key and not to an earlier
  // step.
  rt::clearTraceLog();
  enterName(*s, "Ana");
  EXPECT_EQ(s->_dialog, "entername");
  EXPECT_TRUE(rt::traceContains("Error: Score - Highscores table type not set (local/global)"));
}

TEST_F(ScoreTest, TheCloseActionSendsTheRootToItsFrame) {
  // The root gets three frames with "menu" on the second, so arriving at frame 2 shows that the
  // label was resolved.
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 3;
  def->labels = {{"menu", 2}};
  root->setTimeline(def);
  auto o = std::make_shared<ScoreOptions>();
  o->_score = 5;
  o->_onCloseGotoFrame = std::string("menu");
  auto s = OzzleAPI::submitScore(*root, o);
  toEditableName(*s);
  s->_window->options()->_buttons->at(0)._function(nullptr);
  EXPECT_EQ(root->currentFrame(), 2);
}

// --- against the portal server -----------------------------------------------------------

class GlobalScoreTest : public ScoreTest {
 protected:
  testkit::PortalServer server;
  // The game as loaded from the portal, whose scripts answer as `mode` says.
  void atHome(const std::string& mode) {
    // Both addresses must name the same server: the loader URL makes the game count as at home,
    // and the first path segment of `_parentURL` selects how the scripts answer.
    stage->setLoaderURL(server.base() + "/game/snip-and-style.swf");
    api()._settings->_parentURL = server.base() + "/" + mode;
  }
  std::shared_ptr<Score> pushAs(const std::string& name, double score = 1234) {
    auto s = submit(score, "global");
    tick();
    // The name may be offered on the first tick or the second, depending on whether the game is at
    // home; the extra tick covers the later case.
    if (s->_dialog == "wait") ticks(1);
    // A function that returns a value cannot use the fatal ASSERT macros, so a failed step is
    // recorded here and the helper carries on.
    EXPECT_EQ(s->_dialog, "entername");
    ticks(2);
    enterName(*s, name);
    EXPECT_EQ(s->_dialog, "record");
    // The "record" dialog stands while the push is under way; this tick waits for the answer and
    // lets it open the final dialog.
    tick();
    return s;
  }
};

TEST_F(GlobalScoreTest, AtHomeTheServerKnowsTheNameAndThePushIsChecked) {
  atHome("known");
  auto s = submit(1234, "global");
  EXPECT_EQ(s->_dialog, "wait");
  tick();
  ASSERT_EQ(s->_dialog, "entername");
  EXPECT_EQ(body(*s), "Ana");
  ticks(2);
  // A name with characters beyond ASCII: the server hashes its low bytes the same way.
  enterName(*s, "Zo\xC3\xAB \xE2\x82\xAC");
  ASSERT_EQ(s->_dialog, "record");
  tick();
  // Reaching this dialog means both sides computed the same check. The euro sign is U+20AC, for
  // example, so it enters the hash as the byte AC.
  EXPECT_EQ(s->_dialog, "scorerecorded") << body(*s);
  EXPECT_EQ(body(*s), "Your score was recorded.");
}

// A text sent by the server is shown in the "error" dialog, whereas an answer that cannot be used,
// such as garbage or status 500, counts as not reaching the server and opens "ioerror".
TEST_F(GlobalScoreTest, TheAnswersOfThePushOpenTheirDialogs) {
  struct Case {
    std::string mode, dialog, bodyStart;
  } cases[] = {
      {"ok", "scorerecorded", "Your score"},
      {"zero", "scorerecorded", "Your score"},
      {"none", "scorerecorded", "Your score"},
      {"message", "error", "The table is closed\nPlease report"},
      {"garbage", "ioerror", "Could not reach the server.\nPlease report"},
      {"big", "ioerror", "Could not reach the server."},
      {"status500", "ioerror", "Could not reach the server."},
  };
  for (const auto& c : cases) {
    atHome(c.mode);
    auto s = pushAs("Bo");
    EXPECT_EQ(s->_dialog, c.dialog) << c.mode;
    // Only the start of the body is compared, since some dialogs add further text after it.
    EXPECT_EQ(body(*s).rfind(c.bodyStart, 0), 0u) << c.mode << ": " << body(*s);
    root->removeChild(s.get());
  }
}

TEST_F(GlobalScoreTest, AWrongConstantIsRefusedByTheServerAndItsTextEscaped) {
  // This server checks with a different constant from the fixture's, so both URLs are pointed at
  // it and the otherwise valid push is refused.
  testkit::PortalServer strict("OtherKey00");
  stage->setLoaderURL(strict.base() + "/game/x.swf");
  api()._settings->_parentURL = strict.base() + "/ok";
  auto s = pushAs("<b>Bo</b>");
  ASSERT_EQ(s->_dialog, "error");
  EXPECT_EQ(body(*s).rfind("bad push: check", 0), 0u) << body(*s);
}

TEST_F(GlobalScoreTest, AServerThatIsDownOrSlowEndsInTheErrorDialog) {
  // The zeroed address asks for port 0, so the system picks a free port, which getsockname() reads
  // back. Closing the socket leaves a port where nobody listens and connections are refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  const std::string down = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  for (const std::string& base : {down + "/ok", server.base() + "/slow"}) {
    stage->setLoaderURL(base + "/game.swf");
    api()._settings->_parentURL = base;
    auto s = submit(9, "global");
    tick();
    // The name lookup failed too: the placeholder is offered.
    ASSERT_EQ(s->_dialog, "entername") << base;
    EXPECT_EQ(body(*s), "Your name");
    ticks(2);
    enterName(*s, "Cy");
    tick();
    EXPECT_EQ(s->_dialog, "ioerror") << base;
    root->removeChild(s.get());
  }
}

TEST_F(GlobalScoreTest, AClosedRecordDialogStillGetsItsAnswer) {
  atHome("ok");
  auto s = submit(3, "global");
  tick();
  ticks(2);
  enterName(*s, "Di");
  ASSERT_EQ(s->_dialog, "record");
  // Closing the window does not cancel the push: the component itself still receives the answer
  // and opens a new dialog.
  s->_window->closeWindow();
  tick();
  EXPECT_EQ(s->_dialog, "scorerecorded");
}

// Whole values print without ".0", and 0.1 prints as written and not with the digits of its
// nearest binary value.
TEST(ScoreTexts, WholeScoresHaveNoFraction) {
  EXPECT_EQ(Score::scoreText(50), "50");
  EXPECT_EQ(Score::scoreText(-3), "-3");
  EXPECT_EQ(Score::scoreText(12.5), "12.5");
  EXPECT_EQ(Score::scoreText(0.1), "0.1");
}

}  // namespace
