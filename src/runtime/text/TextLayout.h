#pragma once
// The Pango layout of one text field: runs turned into attributes (never into markup, so no
// text can inject formatting), measured in stage px at 1:1 with metric hinting off, so sizes
// do not change with the scale the stage is drawn at. Paragraph alignment is applied per
// line here rather than by Pango, which aligns a whole layout one way.
#include <optional>
#include <string>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/text/TextFormat.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace rt {

class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  /// Sets the runs (valid UTF-8) and the format an empty text measures with; `password`
  /// shows a bullet per character. Nothing is redone when all of it is unchanged.
  void setContent(const std::vector<TextRun>& runs, const TextFormat& base, bool password);
  /// Width in px that lines wrap at; <= 0 for no wrapping.
  void setWrapWidth(double w);
  /// Width in px that lines are aligned within (the text area of the box).
  void setAlignWidth(double w) { _alignWidth = w; }

  /// Size in px of the laid-out text: the widest line, and all the lines.
  double width() const;
  double height() const;
  int lineCount() const;
  /// Number of characters (code points) laid out.
  int charCount() const { return static_cast<int>(_charToByte.size()) - 1; }

  /// The caret before character `index` as a 1 px wide box, relative to the text origin.
  Rect caretRect(int index) const;
  /// Boxes covering characters [begin, end), relative to the text origin.
  std::vector<Rect> selectionRects(int begin, int end) const;
  /// The caret index nearest to a point relative to the text origin.
  int indexAt(double x, double y) const;

  /// Draws the text with its origin at cr's current user-space origin; colours go through ct.
  void draw(cairo_t* cr, const ColorTransform& ct) const;

 private:
  struct Line {
    int startByte, lengthBytes;
    double top, height, baseline, width;
    TextAlign align;
  };
  struct Span {
    int startByte, endByte;
    TextFormat format;
  };
  void ensureLines() const;
  double lineOffset(const Line& l) const;
  int byteOf(int index) const;
  int indexOfByte(int byte) const;
  void applyAttributes(const ColorTransform* ct) const;

  PangoLayout* _layout = nullptr;
  std::vector<TextRun> _runs;
  TextFormat _base;
  bool _password = false;
  bool _configured = false;  // whether setContent ran once (an empty field still needs its font)
  std::string _display;
  std::vector<int> _charToByte{0};
  std::vector<Span> _spans;
  bool _uniformColor = true;
  uint32_t _color = 0;
  double _wrapWidth = 0, _alignWidth = 0;
  mutable std::optional<ColorTransform> _attributesCt;  // colour transform the attributes carry
  mutable std::vector<Line> _lines;
  mutable bool _linesValid = false;
  mutable double _width = 0, _height = 0;
};

}  // namespace rt
