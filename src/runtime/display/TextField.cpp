// Text fields: the text and its formatted runs, the box and auto-size, and input editing.
// Measuring is TextLayout's, drawing the renderer's; the HTML subset is HtmlText's.
#include "runtime/display/TextField.h"

#include <algorithm>
#include <limits>

#include "runtime/display/HtmlText.h"
#include "runtime/display/Runtime.h"
#include "runtime/text/TextLayout.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {

// Keeps a field's text as a list of formatted runs beside the flat string, and edits it in
// response to key presses and clicks. The setters rebuild the runs and then call changed(), which
// measures through relayout() and asks for a redraw; setters that alter only the look just
// invalidate. Typing, pasting and deleting in handleKey() go through replaceSelectedText(), which
// splices the runs, derives the string from them again and moves the caret. Caret and selection
// are character indices, so they are converted with utf8::offset before they touch bytes.
std::string clipboardText() { return Runtime::current().clipboard().text(); }
void setClipboardText(const std::string& s) { Runtime::current().clipboard().setText(s); }

std::string joinRuns(const std::vector<TextRun>& runs) {
  std::string out;
  for (const auto& r : runs) out += r.text;
  return out;
}

// Appends characters [from, to) of the runs to `out`, keeping their formats.
void sliceRuns(const std::vector<TextRun>& runs, int from, int to, std::vector<TextRun>& out) {
  // `pos` is the index of the run's first character, so the clamps turn the range into run-local
  // indices. Slicing [2, 4) of "abc" + "de" gives [2, 3) = "c", then [0, 1) = "d".
  int pos = 0;
  for (const auto& r : runs) {
    int n = utf8::length(r.text);
    int a = std::clamp(from - pos, 0, n), b = std::clamp(to - pos, 0, n);
    if (a < b) {
      size_t ab = utf8::offset(r.text, a);
      text::appendRun(out, std::string_view(r.text).substr(ab, utf8::offset(r.text, b) - ab), r.format);
    }
    pos += n;
  }
}

// The format of character `index`, or `fallback` past the end.
const TextFormat& formatAt(const std::vector<TextRun>& runs, int index, const TextFormat& fallback) {
  int pos = 0;
  for (const auto& r : runs) {
    pos += utf8::length(r.text);
    if (index < pos) return r.format;
  }
  return fallback;
}

// The runs with characters [begin, end) replaced by `insert`, which takes the format of the
// character before it (or of the first one at the start; `fallback` in an empty text).
std::vector<TextRun> spliceRuns(const std::vector<TextRun>& runs, int begin, int end, const std::string& insert,
                                const TextFormat& fallback) {
  std::vector<TextRun> out;
  sliceRuns(runs, 0, begin, out);
  // With text present, an index past the end falls back to the last run's format, so `fallback`
  // counts only when there are no runs at all.
  text::appendRun(out, insert, formatAt(runs, begin > 0 ? begin - 1 : 0, runs.empty() ? fallback : runs.back().format));
  sliceRuns(runs, end, std::numeric_limits<int>::max(), out);
  return out;
}

}  // namespace

// Defined here so that the header needs only a forward declaration of TextLayout.
struct TextField::Layout {
  TextLayout text;
  double scrollX = 0;  // px the text is moved left so the caret of a long input line shows
};

TextField::TextField() : _layout(std::make_unique<Layout>()) {
  setClassName("TextField");
  // The stage sends key presses to the focused object; a field edits itself.
  addEventListener(EventType::KEY_DOWN, ListenerKey{this, "TextField.keyDown"}, [this](Event& e) {
    // Events that reach this listener for another target are ignored.
    if (e.target.get() == this) handleKey(e.keyCode, e.charCode, e.ctrlKey, e.shiftKey);
  });
  addEventListener(EventType::MOUSE_DOWN, ListenerKey{this, "TextField.mouseDown"}, [this](Event& e) {
    if (e.target.get() != this || (_type != TextFieldType::Input && !_selectable)) return;
    // Undoes the drawing offset to get layout coordinates: a click at localX 12 with the text
    // scrolled by 30 looks up x = 12 - 2 + 30 = 40.
    int i = _layout->text.indexAt(e.localX - GUTTER + _layout->scrollX, e.localY - GUTTER);
    _caret = _selStart = i;
    invalidate();
  });
  // Gives the layout its content, wrap and align widths before a getter or key press reads it.
  relayout();
}

// Must stay in this file: destroying the unique_ptr needs the complete Layout type, which the
// header lacks.
TextField::~TextField() = default;

void TextField::setText(std::string t) {
  _text = text::sanitizeUtf8(t);
  _isHtml = false;
  _html.clear();
  _runs.clear();
  text::appendRun(_runs, _text, _format);
  changed();
}

void TextField::appendText(const std::string& t) {
  std::string add = text::sanitizeUtf8(t);
  // Added text continues the last run's format; the default format is used only when there are no
  // runs yet.
  text::appendRun(_runs, add, _runs.empty() ? _format : _runs.back().format);
  _text += add;
  if (_isHtml) _html = text::runsToHtml(_runs);
  changed();
}

std::string TextField::htmlText() const { return _isHtml ? _html : text::escapeHtml(_text); }

void TextField::setHtmlText(std::string html) {
  // Parsing has to come before `html` is moved into _html below. The source is kept as given, so
  // reading it back returns the same markup until an edit or format change regenerates it from the
  // runs.
  _runs = parseHtmlText(html, _format);
  _text = joinRuns(_runs);
  _html = std::move(html);
  _isHtml = true;
  changed();
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
  _format = f;
  // HTML runs keep the formats they were parsed with; for them the new default only reaches the
  // layout through changed().
  if (!_isHtml) {
    _runs.clear();
    text::appendRun(_runs, _text, _format);
  }
  changed();
}

void TextField::setTextFormat(const TextFormat& f) {
  // Flattens the text to a single format but leaves _format alone, so a later setText() goes back
  // to the default.
  _runs.clear();
  text::appendRun(_runs, _text, f);
  if (_isHtml) _html = text::runsToHtml(_runs);
  changed();
}

void TextField::setAutoSize(AutoSize a) {
  if (a == _autoSize) return;
  _autoSize = a;
  changed();
}

void TextField::setWordWrap(bool w) {
  if (w == _wordWrap) return;
  _wordWrap = w;
  changed();
}

// No new layout is needed: here the flag only decides whether typed or pasted line breaks are
// kept. Breaks already in the text stay.
void TextField::setMultiline(bool m) { _multiline = m; }

void TextField::setType(TextFieldType t) {
  _type = t;
  invalidate();
}

void TextField::setDisplayAsPassword(bool p) {
  if (p == _password) return;
  _password = p;
  changed();
}

void TextField::setBackground(bool b) {
  _background = b;
  invalidate();
}

void TextField::setBackgroundColor(uint32_t c) {
  // Drops the bits above the RGB part: 0xFF336699 is stored as 0x336699.
  _backgroundColor = c & 0xFFFFFF;
  invalidate();
}

void TextField::setBorder(bool b) {
  _border = b;
  invalidate();
}

void TextField::setBorderColor(uint32_t c) {
  _borderColor = c & 0xFFFFFF;
  invalidate();
}

void TextField::setTextColor(uint32_t c) {
  _format.color = c & 0xFFFFFF;
  // Changes only the colour, so runs keep the rest of their formats.
  for (auto& r : _runs) r.format.color = _format.color;
  if (_isHtml) _html = text::runsToHtml(_runs);
  changed();
}

void TextField::setBoxSize(double w, double h) {
  _boxW = std::max(0.0, w);
  _boxH = std::max(0.0, h);
  // The size given may not last: with auto-size on, relayout() replaces the height, and the width
  // too unless word wrap is on.
  changed();
}

double TextField::textWidth() const { return _layout->text.width(); }
double TextField::textHeight() const { return _layout->text.height(); }
int TextField::numLines() const { return _layout->text.lineCount(); }

void TextField::setSelection(int begin, int end) {
  int n = utf8::length(_text);
  // `begin` may exceed `end`: setSelection(5, 2) puts the caret at 2 and still selects [2, 5),
  // because the index getters sort the two ends.
  _selStart = std::clamp(begin, 0, n);
  _caret = std::clamp(end, 0, n);
  invalidate();
}

// Applies neither maxChars nor the single-line rule and sends no change event; handleKey() adds
// those for user input.
void TextField::replaceSelectedText(const std::string& t) {
  std::string insert = text::sanitizeUtf8(t);
  int b = selectionBeginIndex(), e = selectionEndIndex();
  _runs = spliceRuns(_runs, b, e, insert, _format);
  _text = joinRuns(_runs);
  if (_isHtml) _html = text::runsToHtml(_runs);
  // The caret is set before changed(), so that relayout() clamps it against the new text.
  _caret = _selStart = b + utf8::length(insert);
  changed();
}

void TextField::handleKey(int keyCode, uint32_t charCode, bool ctrl, bool shift) {
  bool editable = _type == TextFieldType::Input;
  if (!editable && !_selectable) return;
  const std::string before = _text;
  // `length`, `b` and `e` describe the field before the key acts. The helpers below rely on them,
  // so each must run before the text is edited.
  const int length = utf8::length(_text);
  const int b = selectionBeginIndex(), e = selectionEndIndex();
  auto moveTo = [&](int index, bool extend) {
    _caret = std::clamp(index, 0, length);
    if (!extend) _selStart = _caret;
  };
  // What the user types or pastes: one line in a single-line field, and no more than maxChars.
  auto insertUserText = [&](std::string t) {
    t = text::sanitizeUtf8(t);
    if (!_multiline) std::replace(t.begin(), t.end(), '\n', ' ');
    if (_maxChars > 0) {
      // Characters about to be replaced free their places: with maxChars 10, length 9 and 3
      // selected, room is 10 - (9 - 3) = 4. A maxChars of 0 means no limit.
      int room = std::max(0, _maxChars - (length - (e - b)));
      t.resize(utf8::offset(t, room));
    }
    // Empty input over a selection still deletes it; with no selection there is nothing to do.
    if (!t.empty() || b != e) replaceSelectedText(t);
  };
  auto lineStart = [&](int i) {
    // The search starts one byte before the caret, so a caret right after a break stays on its own
    // line. In "ab\ncd", index 4 finds the break at 2 and returns 3. Lines here are split by "\n",
    // not by word wrap.
    size_t at = _text.rfind('\n', i > 0 ? utf8::offset(_text, i) - 1 : std::string::npos);
    return (i == 0 || at == std::string::npos) ? 0 : utf8::length(std::string_view(_text).substr(0, at + 1));
  };
  auto lineEnd = [&](int i) {
    size_t at = _text.find('\n', utf8::offset(_text, i));
    return at == std::string::npos ? length : utf8::length(std::string_view(_text).substr(0, at));
  };
  auto selected = [&] {
    size_t from = utf8::offset(_text, b);
    return _text.substr(from, utf8::offset(_text, e) - from);
  };

  // Leaves out control characters, DEL, surrogates and values beyond Unicode, none of which can be
  // inserted as text.
  bool printable =
      charCode >= 32 && charCode != 127 && charCode <= 0x10FFFF && !(charCode >= 0xD800 && charCode <= 0xDFFF);
  // Tested before `printable`, so that a shortcut's letter is not typed into the field.
  if (ctrl) {
    // Folds both sources to lower case: key code 'C' (67) gives 'c' (99). The character code is
    // used only when the key code is not a letter.
    int letter = (keyCode >= 'A' && keyCode <= 'Z') ? keyCode - 'A' + 'a' : 0;
    if (!letter && charCode < 128)
      letter =
          (charCode >= 'A' && charCode <= 'Z') ? static_cast<int>(charCode - 'A' + 'a') : static_cast<int>(charCode);
    switch (letter) {
      case 'a':
        _selStart = 0;
        _caret = length;
        break;
      case 'c':
        // A password field never puts its text on the clipboard; cut is held back the same way.
        if (!_password && b < e) setClipboardText(selected());
        break;
      case 'x':
        if (editable && !_password && b < e) {
          setClipboardText(selected());
          replaceSelectedText("");
        }
        break;
      case 'v':
        if (editable) insertUserText(clipboardText());
        break;
      default:
        break;
    }
  } else if (printable) {
    // A typed character wins over its key code: some shells report printable keys by character.
    if (editable) {
      std::string s;
      utf8::append(s, charCode);
      insertUserText(s);
    }
  } else {
    switch (keyCode) {
      case Key::LEFT:
        // Without shift, an arrow collapses the selection to its edge instead of stepping: with
        // [2, 5) selected, left goes to 2 and right to 5.
        if (b < e && !shift)
          moveTo(b, false);
        else
          moveTo(_caret - 1, shift);
        break;
      case Key::RIGHT:
        if (b < e && !shift)
          moveTo(e, false);
        else
          moveTo(_caret + 1, shift);
        break;
      case Key::HOME:
        moveTo(lineStart(_caret), shift);
        break;
      case Key::END:
        moveTo(lineEnd(_caret), shift);
        break;
      case Key::UP:
      case Key::DOWN: {
        Rect r = _layout->text.caretRect(_caret);
        // Probes one pixel beyond the caret's line and takes the character nearest the caret's x
        // there. Past the first or last line, the caret goes to the start or end of the text.
        double y = keyCode == Key::UP ? r.y - 1 : r.bottom() + 1;
        if (y < 0)
          moveTo(0, shift);
        else if (y >= textHeight())
          moveTo(length, shift);
        else
          moveTo(_layout->text.indexAt(r.x, y), shift);
        break;
      }
      case Key::BACKSPACE:
        if (!editable) break;
        // With nothing selected, selects the character before the caret so that the shared replace
        // path removes it. At the start of the text the selection stays empty and nothing happens;
        // delete mirrors this at the end.
        if (b == e && b > 0) _selStart = b - 1;
        if (selectionBeginIndex() < selectionEndIndex()) replaceSelectedText("");
        break;
      case Key::DELETE:
        if (!editable) break;
        if (b == e && e < length) _selStart = e + 1;
        if (selectionBeginIndex() < selectionEndIndex()) replaceSelectedText("");
        break;
      case Key::ENTER:
        // Goes through insertUserText() so that a line break counts towards maxChars too.
        if (editable && _multiline) insertUserText("\n");
        break;
      default:
        break;
    }
  }
  if (editable) {
    // Keep the caret in view on a single line that is longer than the box.
    double& scroll = _layout->scrollX;
    double room = std::max(0.0, _boxW - 2 * GUTTER);
    if (_wordWrap) {
      scroll = 0;
    } else {
      double x = _layout->text.caretRect(_caret).x;
      // Runs after the edit, so caretRect() already reflects the new text. With a box of 100, room
      // is 96; a caret at x = 120 gives scroll 25 and shows at 95, the last visible pixel.
      if (x - scroll > room - 1) scroll = x - room + 1;
      if (x - scroll < 0) scroll = x;
      // Pulls the text back after deletions so no needless gap is left at the right; text that
      // fits the room gets scroll 0.
      scroll = std::clamp(scroll, 0.0, std::max(0.0, textWidth() + 1 - room));
    }
  }
  invalidate();
  // Sent last, once text, caret and scroll agree, since a listener may read or change the field.
  // Caret moves and edits that leave the text equal send nothing.
  if (_text != before) dispatchEvent(EventType::CHANGE, true);
}

Rect TextField::contentBounds(bool) const { return {0, 0, _boxW, _boxH}; }

// The whole box takes the pointer, including parts with no text.
bool TextField::hitTestContent(double lx, double ly) const { return Rect{0, 0, _boxW, _boxH}.contains(lx, ly); }

std::map<std::string, std::string> TextField::dumpFields() const { return {{"text", _text}}; }

const TextLayout& TextField::textLayout() const { return _layout->text; }

double TextField::textScrollX() const { return _layout->scrollX; }

void TextField::relayout() {
  TextLayout& layout = _layout->text;
  layout.setContent(_runs, _format, _password);
  // A width of 0 turns wrapping off. It has to be set before the sizes are read below, because
  // wrapping changes them.
  layout.setWrapWidth(_wordWrap ? _boxW - 2 * GUTTER : 0);
  if (_autoSize != AutoSize::None) {
    double w = _wordWrap ? _boxW : layout.width() + 2 * GUTTER;
    double h = layout.height() + 2 * GUTTER;
    // The edge (or centre) that auto-size names stays where it is.
    double dx = 0;
    // For a box of 100 and a new width of 60, Center shifts by 20 and Right by 40; Left needs no
    // shift. With word wrap the width is unchanged, so dx is 0.
    if (_autoSize == AutoSize::Center)
      dx = (_boxW - w) / 2;
    else if (_autoSize == AutoSize::Right)
      dx = _boxW - w;
    if (dx != 0) {
      // dx is in the field's own coordinates, so it goes through the matrix to shift correctly
      // when the field is scaled or rotated.
      Point d = matrix().applyVector({dx, 0});
      setPosition(x() + d.x, y() + d.y);
    }
    _boxW = w;
    _boxH = h;
  }
  // Uses the box as auto-size has just left it, so it must follow that block.
  layout.setAlignWidth(std::max(0.0, _boxW - 2 * GUTTER));
  int n = utf8::length(_text);
  // The text may have become shorter than the old caret or selection index.
  _caret = std::clamp(_caret, 0, n);
  _selStart = std::clamp(_selStart, 0, n);
  if (_type != TextFieldType::Input || _wordWrap) _layout->scrollX = 0;
}

// For changes that can affect measurement. The layout is refreshed at once, so textWidth() and
// numLines() are current when a setter returns.
void TextField::changed() {
  relayout();
  invalidate();
}

}  // namespace rt
