#pragma once
// Text fields: plain or HTML text (a small safe subset), auto-size, word wrap, and an input
// mode with caret and selection. Measured by the text layer's layout; drawn by the renderer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/text/TextFormat.h"

namespace rt {

class TextLayout;

enum class AutoSize : uint8_t { None, Left, Center, Right };
enum class TextFieldType : uint8_t { Dynamic, Input };

/// Parses the HTML subset: <font color size face>, <b>, <i>, <u>, <br>, <p align>, and the
/// entities &lt; &gt; &amp; &quot; &apos; &#N; &#xN;. Anything else, tags included, is text.
std::vector<TextRun> parseHtmlText(std::string_view html, const TextFormat& base);

class TextField : public DisplayObject {
 public:
  TextField();
  ~TextField() override;
  static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }
  bool isInteractive() const override { return true; }

  /// Plain text; "\n" and "\r" break lines.
  const std::string& text() const { return _text; }
  void setText(std::string t);
  void appendText(const std::string& t);
  /// HTML text in the subset above; reading gives back what was last set, or the plain
  /// text escaped when the text was set plainly.
  std::string htmlText() const;
  void setHtmlText(std::string html);

  const TextFormat& defaultTextFormat() const { return _format; }
  /// The format for text set from now on (and, as a convenience, re-applied to plain text).
  void setDefaultTextFormat(const TextFormat& f);
  /// Sets the format of all the current text.
  void setTextFormat(const TextFormat& f);

  AutoSize autoSize() const { return _autoSize; }
  void setAutoSize(AutoSize a);
  bool wordWrap() const { return _wordWrap; }
  void setWordWrap(bool w);
  bool multiline() const { return _multiline; }
  void setMultiline(bool m);
  bool selectable() const { return _selectable; }
  void setSelectable(bool s) { _selectable = s; }
  bool embedFonts() const { return _embedFonts; }
  void setEmbedFonts(bool e) { _embedFonts = e; }
  TextFieldType type() const { return _type; }
  void setType(TextFieldType t);
  int maxChars() const { return _maxChars; }
  void setMaxChars(int n) { _maxChars = n; }
  bool displayAsPassword() const { return _password; }
  void setDisplayAsPassword(bool p);

  bool background() const { return _background; }
  void setBackground(bool b);
  uint32_t backgroundColor() const { return _backgroundColor; }
  void setBackgroundColor(uint32_t c);
  bool border() const { return _border; }
  void setBorder(bool b);
  uint32_t borderColor() const { return _borderColor; }
  void setBorderColor(uint32_t c);
  /// The colour of all the text (the default format's colour too).
  uint32_t textColor() const { return _format.color; }
  void setTextColor(uint32_t c);

  /// The field's box (the text area plus 2 px gutters on each side). With auto-size the
  /// box follows the text; setting width or height here sets the box, not the scale.
  double boxWidth() const { return _boxW; }
  double boxHeight() const { return _boxH; }
  void setBoxSize(double w, double h);
  /// Size of the laid-out text, without the gutters.
  double textWidth() const;
  double textHeight() const;
  int numLines() const;

  // Input editing (also driven by key events while the field has the focus).
  int caretIndex() const { return _caret; }
  int selectionBeginIndex() const { return std::min(_selStart, _caret); }
  int selectionEndIndex() const { return std::max(_selStart, _caret); }
  /// Selects the characters [begin, end) (character indices, not bytes); the caret goes to end.
  void setSelection(int begin, int end);
  /// Replaces the selection with text, as typing or pasting does.
  void replaceSelectedText(const std::string& t);
  /// One key press: printable characters, backspace, delete, arrows, home/end, and
  /// ctrl+A / ctrl+C / ctrl+V / ctrl+X through the current runtime's clipboard (the shell's
  /// hooks: SDL's in the window; an in-memory one headless).
  void handleKey(int keyCode, uint32_t charCode, bool ctrl, bool shift);

  Rect contentBounds(bool withStrokes) const override;
  bool hitTestContent(double lx, double ly) const override;
  std::map<std::string, std::string> dumpFields() const override;

  /// The runs to draw (parsed HTML or the plain text in the default format).
  const std::vector<TextRun>& runs() const { return _runs; }
  /// Px between the box and the text on each side.
  static constexpr double GUTTER = 2;
  /// The laid-out text, for the renderer to draw; its origin is the box's top-left moved
  /// by the gutters and left by textScrollX().
  const TextLayout& textLayout() const;
  /// Px the text is moved left so the caret of a long input line shows.
  double textScrollX() const;

 private:
  void relayout();
  void changed();
  std::string _text, _html;
  bool _isHtml = false;
  std::vector<TextRun> _runs;
  TextFormat _format;
  AutoSize _autoSize = AutoSize::None;
  bool _wordWrap = false, _multiline = false, _selectable = true, _embedFonts = false, _password = false;
  TextFieldType _type = TextFieldType::Dynamic;
  int _maxChars = 0;
  bool _background = false, _border = false;
  uint32_t _backgroundColor = 0xFFFFFF, _borderColor = 0;
  double _boxW = 100, _boxH = 100;
  int _caret = 0, _selStart = 0;
  struct Layout;
  std::unique_ptr<Layout> _layout;  // Pango layout, made once and reused until the text changes
};

}  // namespace rt
