// Input editing of text fields: keys, caret, selection, clipboard, limits, UTF-8.
#include <cairo.h>
#include <gtest/gtest.h>

#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/TextDraw.h"

namespace rt {
namespace {

// Sends key presses to text fields and checks the text, caret, selection and clipboard they lead
// to. A Press carries a key code, a character code and the modifiers, and the helpers below build
// the usual kinds. Each EditCase row runs as its own test on a new field, calling handleKey
// directly, while the clipboard belongs to the shared Runtime and is therefore filled again each
// time. The later tests go through the stage's queue and focus, look at the runs after an edit,
// and compare drawn pixels. Caret and selection indices count characters, not bytes.
struct Press {
  int keyCode = 0;
  uint32_t charCode = 0;
  bool ctrl = false, shift = false;
};
// A typed character with key code 0, so only the character code can decide what happens.
Press ch(uint32_t c) { return {0, c}; }
// A key that types nothing: the character code is 0.
Press key(int k) { return {k, 0}; }
Press shifted(int k) { return {k, 0, false, true}; }
// The letter must be lower case. The key code is that of its capital, so 'v' (118) gives 118 - 97
// + 65 = 86, while the character code stays 'v'. Since that is printable, the field has to look at
// ctrl before it types the character.
Press ctrl(char letter) { return {letter - 'a' + 'A', static_cast<uint32_t>(letter), true}; }

// Rows are filled by position, so one that sets a late field such as password must spell out the
// ones before it, often with their default values.
struct EditCase {
  const char* name;
  std::string text;
  int selBegin, selEnd;  // the caret is at selEnd
  std::vector<Press> keys;
  std::string expected;
  int caret;
  int selectionBegin = -1;  // -1: no selection, only the caret
  bool multiline = false;
  // 0 sets no limit; the rows that type and paste freely rely on it.
  int maxChars = 0;
  // Filled by default and expected back unchanged, so a key that copies when it should not is
  // noticed in each row.
  std::string clipboard = "12345";
  std::string expectedClipboard = "12345";
  bool password = false;
  TextFieldType type = TextFieldType::Input;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class TextFieldEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextFieldEdit, KeysGiveTextAndCaret) {
  const EditCase& c = GetParam();
  Clipboard& clipboard = Runtime::current().clipboard();
  clipboard.setText(c.clipboard);
  auto tf = TextField::create();
  tf->setType(c.type);
  tf->setMultiline(c.multiline);
  tf->setMaxChars(c.maxChars);
  tf->setDisplayAsPassword(c.password);
  tf->setText(c.text);
  // The selection comes after the text, because its indices refer to the characters of that text.
  tf->setSelection(c.selBegin, c.selEnd);
  for (const Press& p : c.keys) tf->handleKey(p.keyCode, p.charCode, p.ctrl, p.shift);
  EXPECT_EQ(tf->text(), c.expected);
  EXPECT_EQ(tf->caretIndex(), c.caret);
  EXPECT_EQ(tf->selectionBeginIndex(), c.selectionBegin < 0 ? c.caret : c.selectionBegin);
  // Without a selection, both ends equal the caret. With one, the row gives its begin and the
  // caret is its end: caret 3 and begin 1 mean characters 1 and 2 are selected.
  EXPECT_EQ(tf->selectionEndIndex(), c.selectionBegin < 0 ? c.caret : std::max(c.caret, c.selectionBegin));
  EXPECT_EQ(clipboard.text(), c.expectedClipboard);
}

// Pasting "12345" into "ab" with a limit of 5 leaves room for three characters. Over the selected
// "bc" of "abcd", the selection goes first, two characters remain, and again three fit: "a123d".
// In HomeEndOfALine the caret at 4 lies in the line "cd", so Home goes to 3 and Shift+End selects
// up to 5. The dynamic field ignores typing and Delete, yet still moves, selects and copies: Right
// goes to 1, Shift+Right selects "b", and Ctrl+C puts it on the clipboard.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextFieldEdit,
    ::testing::Values(
        EditCase{"TypeAtEnd", "ab", 2, 2, {ch('c')}, "abc", 3},
        EditCase{"TypeInMiddle", "ac", 1, 1, {ch('b')}, "abc", 2},
        EditCase{"BackspaceAtStart", "ab", 0, 0, {key(Key::BACKSPACE)}, "ab", 0},
        EditCase{"Backspace", "abc", 2, 2, {key(Key::BACKSPACE)}, "ac", 1},
        EditCase{"DeleteAtEnd", "ab", 2, 2, {key(Key::DELETE)}, "ab", 2},
        EditCase{"Delete", "abc", 0, 0, {key(Key::DELETE)}, "bc", 0},
        EditCase{"Arrows", "abc", 3, 3, {key(Key::LEFT), key(Key::LEFT), key(Key::RIGHT)}, "abc", 2},
        EditCase{"ArrowsStopAtEnds",
                 "ab",
                 0,
                 0,
                 {key(Key::LEFT), key(Key::RIGHT), key(Key::RIGHT), key(Key::RIGHT)},
                 "ab",
                 2},
        EditCase{"HomeEnd", "abc", 1, 1, {key(Key::END)}, "abc", 3},
        EditCase{"Home", "abc", 2, 2, {key(Key::HOME), ch('>')}, ">abc", 1},
        EditCase{"HomeEndOfALine", "ab\ncd\nef", 4, 4, {key(Key::HOME), shifted(Key::END)}, "ab\ncd\nef", 5, 3, true},
        EditCase{"ShiftSelects", "abcd", 1, 1, {shifted(Key::RIGHT), shifted(Key::RIGHT)}, "abcd", 3, 1},
        EditCase{
            "TypingReplacesSelection", "abcd", 1, 1, {shifted(Key::RIGHT), shifted(Key::RIGHT), ch('X')}, "aXd", 2},
        EditCase{"BackspaceDeletesSelection",
                 "abcd",
                 4,
                 4,
                 {shifted(Key::LEFT), shifted(Key::LEFT), key(Key::BACKSPACE)},
                 "ab",
                 2},
        EditCase{"ArrowCollapsesSelection", "abcd", 1, 3, {key(Key::LEFT)}, "abcd", 1},
        EditCase{"SelectAllThenType", "hello", 2, 2, {ctrl('a'), ch('x')}, "x", 1},
        EditCase{"PasteLimitedByMaxChars", "ab", 2, 2, {ctrl('v')}, "ab123", 5, -1, false, 5},
        EditCase{"TypingStopsAtMaxChars", "ab", 2, 2, {ch('c')}, "ab", 2, -1, false, 2},
        EditCase{"PasteOverSelectionWithMaxChars", "abcd", 1, 3, {ctrl('v')}, "a123d", 4, -1, false, 5},
        EditCase{"CopyThenPaste",
                 "abc",
                 0,
                 0,
                 {ctrl('a'), ctrl('c'), key(Key::END), ctrl('v')},
                 "abcabc",
                 6,
                 -1,
                 false,
                 0,
                 "",
                 "abc"},
        EditCase{"CutThenPaste", "abc", 0, 1, {ctrl('x'), key(Key::END), ctrl('v')}, "bca", 3, -1, false, 0, "", "a"},
        EditCase{"PasteIntoOneLineJoinsLines", "", 0, 0, {ctrl('v')}, "a b", 3, -1, false, 0, "a\nb", "a\nb"},
        EditCase{"EnterIgnoredOnOneLine", "ab", 1, 1, {key(Key::ENTER)}, "ab", 1},
        EditCase{"EnterBreaksMultiline", "ab", 1, 1, {key(Key::ENTER)}, "a\nb", 2, -1, true},
        EditCase{"MultiByteTyping",
                 "",
                 0,
                 0,
                 {ch(0xE9), ch(0x5B57), ch(0x1F600), key(Key::LEFT), key(Key::BACKSPACE)},
                 "\u00E9\U0001F600",
                 1},
        EditCase{
            "MultiByteDelete", "a\u00E9\u5B57", 1, 1, {key(Key::DELETE), key(Key::END), key(Key::BACKSPACE)}, "a", 1},
        EditCase{
            "SelectionCountsCharacters", "\u00E9\u00E9\u00E9", 3, 3, {shifted(Key::LEFT), ch('e')}, "\u00E9\u00E9e", 3},
        EditCase{"PrintableCharWinsOverKeyCode", "ab", 1, 1, {{Key::LEFT, '%'}}, "a%b", 2},
        EditCase{"PasswordIsNotCopied",
                 "secret",
                 0,
                 0,
                 {ctrl('a'), ctrl('c'), ctrl('x')},
                 "secret",
                 6,
                 0,
                 false,
                 0,
                 "keep",
                 "keep",
                 true},
        EditCase{"DynamicFieldIsNotEdited",
                 "ab",
                 0,
                 0,
                 {ch('x'), key(Key::DELETE), key(Key::RIGHT), shifted(Key::RIGHT), ctrl('c')},
                 "ab",
                 2,
                 1,
                 false,
                 0,
                 "",
                 "b",
                 false,
                 TextFieldType::Dynamic}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole path from the queue to the field: the click gives the field focus, and the keys after
// it go to the focused field.
TEST(TextFieldEditing, KeyDownOnTheFocusedFieldEditsItAndSignalsChange) {
  auto stage = Stage::create();
  auto tf = TextField::create();
  tf->setType(TextFieldType::Input);
  tf->setBoxSize(100, 20);
  stage->addChild(tf);
  int changes = 0;
  // The listener sits on the stage, so the event has to travel up from the field, and its target
  // must still be the field.
  stage->addEventListener(EventType::CHANGE, [&](Event& e) {
    EXPECT_EQ(e.target, tf);
    ++changes;
  });
  // The point (10, 10) lies inside the 100 by 20 box. The events only wait in the queue until
  // tick() handles them in order, so the focus is set before the first key arrives.
  stage->queuePointerDown(10, 10);
  stage->queuePointerUp(10, 10);
  stage->queueKeyDown(0, 'h');
  stage->queueKeyDown(0, 'i');
  stage->queueKeyDown(Key::LEFT);
  stage->tick();
  EXPECT_EQ(stage->focus(), tf);
  EXPECT_EQ(tf->text(), "hi");
  EXPECT_EQ(tf->caretIndex(), 1);
  // One for each typed letter; moving the caret with Left changes no text and signals nothing.
  EXPECT_EQ(changes, 2);
}

TEST(TextFieldEditing, FormatsSurviveEditing) {
  auto tf = TextField::create();
  tf->setType(TextFieldType::Input);
  tf->setHtmlText("<b>bold</b>plain");
  // Index 4 is the border between "bold" and "plain". A character typed there joins the run on its
  // left and takes its format, so there are still two runs.
  tf->setSelection(4, 4);
  tf->handleKey(0, 'X', false, false);
  // ASSERT, because the lines below index into the runs.
  ASSERT_EQ(tf->runs().size(), 2u);
  EXPECT_EQ(tf->runs()[0].text, "boldX");
  EXPECT_TRUE(tf->runs()[0].format.bold);
  EXPECT_EQ(tf->text(), "boldXplain");
  EXPECT_EQ(tf->htmlText().find("<b>boldX</b>") != std::string::npos, true) << tf->htmlText();
}

// Pixels of the field drawn focused on a transparent surface of its box size.
std::vector<uint8_t> drawFocused(const TextField& tf) {
  // The box size is cut to whole pixels, since an image surface has integer sides.
  int w = static_cast<int>(tf.boxWidth()), h = static_cast<int>(tf.boxHeight());
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  drawTextField(cr, tf, {}, true);
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly, so that pending drawing has
  // reached the memory.
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  // Copied before the surface is destroyed, as the memory belongs to it. The stride is the length
  // of a row in bytes, and a new image surface starts out zeroed, so two equal drawings give equal
  // vectors.
  std::vector<uint8_t> pixels(data, data + cairo_image_surface_get_stride(s) * h);
  cairo_surface_destroy(s);
  return pixels;
}

// The text is more than twice as wide as the 40 pixel box, so its start and its end cannot both be
// in view.
TEST(TextFieldEditing, LongLineScrollsToKeepTheCaretInTheBox) {
  auto tf = TextField::create();
  tf->setType(TextFieldType::Input);
  tf->setBoxSize(40, 20);
  // Typed key by key rather than set at once, so the caret follows the text and stands at its end
  // when the first picture is taken.
  for (char c : std::string("a long line of typing")) tf->handleKey(0, static_cast<uint32_t>(c), false, false);
  ASSERT_GT(tf->textWidth(), 80);
  auto atEnd = drawFocused(*tf);
  tf->handleKey(Key::HOME, 0, false, false);
  auto atStart = drawFocused(*tf);
  tf->handleKey(Key::END, 0, false, false);
  EXPECT_NE(atEnd, atStart);
  // Going Home and back to End must give the very same pixels, so the view does not depend on the
  // way the caret got there.
  EXPECT_EQ(drawFocused(*tf), atEnd);
}

}  // namespace
}  // namespace rt
