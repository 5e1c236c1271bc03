// Pango backend of the text fields. What it does: shaping, font fallback (Quicksand, then
// DejaVu Sans, then WenQuanYi Micro Hei for CJK, all found through fontconfig), wrapping,
// caret and selection geometry, drawing with Cairo. What it does not: bidirectional caret
// movement, per-paragraph justification (justify applies to the whole field).
#include "runtime/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "runtime/text/Utf8.h"

namespace rt {

namespace {

// Pango reads this as a list in order of preference; describe puts it after the format's own font.
constexpr const char* FALLBACK_FAMILIES = "Quicksand,DejaVu Sans,WenQuanYi Micro Hei";
constexpr const char* BULLET = "\u2022";

double fromPango(int v) { return static_cast<double>(v) / PANGO_SCALE; }
// Pango lengths are whole numbers of 1/PANGO_SCALE px (1024 to the px), so 1.5 px is 1536. The
// half is added away from zero for rounding.
int toPango(double v) { return rt::toInt(v * PANGO_SCALE + (v >= 0 ? 0.5 : -0.5)); }

// One context for every field: fonts and shaping caches are shared, and measurement is done
// in stage px with hinted metrics off so the drawing scale never changes a layout.
PangoContext* sharedContext() {
  // Built on the first call and kept for the life of the process; the layouts made from it share
  // these options.
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(c, 96);
    // Keeps fractional glyph positions, so that advances are not snapped to whole px.
    pango_context_set_round_glyph_positions(c, FALSE);
    pango_context_set_base_dir(c, PANGO_DIRECTION_LTR);
    return c;
  }();
  return context;
}

// Returns a new description that the caller must free.
PangoFontDescription* describe(const TextFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  std::string families = f.font.empty() ? std::string(FALLBACK_FAMILIES) : f.font + "," + FALLBACK_FAMILIES;
  pango_font_description_set_family(d, families.c_str());
  // An absolute size is in device units rather than points, so the context's resolution does not
  // scale it. The clamp keeps zero, negative or huge sizes away from Pango.
  pango_font_description_set_absolute_size(d, std::clamp(f.size, 1.0, 1000.0) * PANGO_SCALE);
  pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// Start and end are byte offsets into _display, with end excluded. The list takes ownership of the
// attribute.
void insertAttribute(PangoAttrList* list, PangoAttribute* a, int start, int end) {
  a->start_index = static_cast<guint>(start);
  a->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, a);
}

// Multiplying by 257 spreads 8 bits evenly over 16: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
guint16 channel16(uint32_t rgb, int shift) { return static_cast<guint16>(((rgb >> shift) & 0xFF) * 257); }

}  // namespace

TextLayout::TextLayout() : _layout(pango_layout_new(sharedContext())) {
  pango_layout_set_auto_dir(_layout, FALSE);
  pango_layout_set_alignment(_layout, PANGO_ALIGN_LEFT);
  pango_layout_set_wrap(_layout, PANGO_WRAP_WORD_CHAR);
}

TextLayout::~TextLayout() { g_object_unref(_layout); }

// Builds three things from the runs: _display (the text Pango sees), _charToByte (where each
// character starts in it, plus its end) and _spans (the byte range of each format). It then passes
// them to Pango and marks the measured lines stale.
void TextLayout::setContent(const std::vector<TextRun>& runs, const TextFormat& base, bool password) {
  auto same = [](const TextRun& a, const TextRun& b) { return a.text == b.text && a.format == b.format; };
  // Without _configured, a first call with empty text and a default format would look unchanged
  // and the layout would never get its font.
  if (_configured && std::equal(runs.begin(), runs.end(), _runs.begin(), _runs.end(), same) && base == _base &&
      password == _password)
    return;
  _configured = true;
  _runs = runs;
  _base = base;
  _password = password;
  _display.clear();
  _charToByte.assign(1, 0);
  _spans.clear();
  for (const auto& r : runs) {
    int start = static_cast<int>(_display.size());
    const std::string& t = r.text;
    for (size_t i = 0; i < t.size();) {
      // Each decoded character adds one entry, so "aé" gives {0, 1, 3}. As a password it gives {0,
      // 3, 6}, since a bullet takes three bytes; character indices therefore stay the same in both
      // modes.
      const size_t n = utf8::decode(t, i).length;
      if (password && t[i] != '\n')
        _display += BULLET;
      else
        _display.append(t, i, n);
      _charToByte.push_back(static_cast<int>(_display.size()));
      i += n;
    }
    // An empty run makes no span, so spans are non-empty, in order and without gaps, as the search
    // in ensureLines needs.
    if (static_cast<int>(_display.size()) > start)
      _spans.push_back({start, static_cast<int>(_display.size()), r.format});
  }
  // With a single colour, draw can tint through the Cairo source and leave the layout alone; one
  // differing span moves all colours into attributes.
  _uniformColor = true;
  _color = _spans.empty() ? base.color : _spans.front().format.color;
  for (const auto& s : _spans)
    if (s.format.color != _color) _uniformColor = false;

  // Spans override this font for their text; an empty text has no spans and takes its line height
  // from it.
  PangoFontDescription* d = describe(base);
  pango_layout_set_font_description(_layout, d);
  pango_font_description_free(d);
  pango_layout_set_spacing(_layout, toPango(std::max(0.0, base.leading)));
  bool justify =
      std::any_of(_spans.begin(), _spans.end(), [](const Span& s) { return s.format.align == TextAlign::Justify; });
  // Pango justifies a layout as a whole, so one justified span is enough to switch it on.
  pango_layout_set_justify(_layout, justify);
  pango_layout_set_text(_layout, _display.data(), static_cast<int>(_display.size()));
  applyAttributes(nullptr);
  _linesValid = false;
}

// Replaces the whole attribute list, with colours passed through ct when given. Only colours
// depend on ct, so the measured lines stay valid. _attributesCt records what was applied, for draw
// to compare.
void TextLayout::applyAttributes(const ColorTransform* ct) const {
  PangoAttrList* list = pango_attr_list_new();
  for (const auto& s : _spans) {
    PangoFontDescription* d = describe(s.format);
    insertAttribute(list, pango_attr_font_desc_new(d), s.startByte, s.endByte);
    pango_font_description_free(d);
    if (s.format.underline)
      insertAttribute(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), s.startByte, s.endByte);
    if (s.format.letterSpacing != 0)
      insertAttribute(list, pango_attr_letter_spacing_new(toPango(s.format.letterSpacing)), s.startByte, s.endByte);
    if (!_uniformColor) {
      // Several colours: they travel as attributes (a single colour is the cairo source instead).
      uint32_t rgb = s.format.color;
      double alpha = 1;
      if (ct) ct->apply(s.format.color, 1, rgb, alpha);
      insertAttribute(list, pango_attr_foreground_new(channel16(rgb, 16), channel16(rgb, 8), channel16(rgb, 0)),
                      s.startByte, s.endByte);
      insertAttribute(list, pango_attr_foreground_alpha_new(static_cast<guint16>(std::lround(alpha * 65535))),
                      s.startByte, s.endByte);
    }
  }
  pango_layout_set_attributes(_layout, list);
  pango_attr_list_unref(list);
  _attributesCt = ct ? std::optional<ColorTransform>(*ct) : std::nullopt;
}

void TextLayout::setWrapWidth(double w) {
  // Widths between 0 and 1 become 1 px; zero and below mean no wrapping, which Pango expects as
  // -1.
  double nw = w > 0 ? std::max(1.0, w) : 0;
  if (nw == _wrapWidth) return;
  _wrapWidth = nw;
  pango_layout_set_width(_layout, nw > 0 ? toPango(nw) : -1);
  _linesValid = false;
}

// Measures lazily: changes of content or wrap width only clear _linesValid, and the next query
// refills _lines. The align width is not part of this cache, as lineOffset applies it afresh.
void TextLayout::ensureLines() const {
  if (_linesValid) return;
  _lines.clear();
  _width = 0;
  // Paragraph alignment is that of the paragraph's first character.
  auto alignAt = [&](int byte) {
    // Finds the first span that ends after the byte: with spans 0-3 and 3-7, byte 3 belongs to the
    // second. A byte at the very end, such as an empty last line, takes the last span's alignment.
    auto it = std::upper_bound(_spans.begin(), _spans.end(), byte, [](int b, const Span& s) { return b < s.endByte; });
    if (it != _spans.end()) return it->format.align;
    return _spans.empty() ? _base.align : _spans.back().format.align;
  };
  PangoLayoutIter* it = pango_layout_get_iter(_layout);
  TextAlign paragraphAlign = alignAt(0);
  do {
    PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    // Lines made by wrapping are not paragraph starts and keep the alignment of the line before.
    if (pl->is_paragraph_start) paragraphAlign = alignAt(pl->start_index);
    Line l{pl->start_index,
           pl->length,
           fromPango(logical.y),
           fromPango(logical.height),
           fromPango(pango_layout_iter_get_baseline(it)),
           fromPango(logical.width),
           paragraphAlign};
    _width = std::max(_width, l.width);
    _lines.push_back(l);
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  PangoRectangle logical;
  pango_layout_get_extents(_layout, nullptr, &logical);
  _height = fromPango(logical.height);
  _linesValid = true;
}

double TextLayout::width() const {
  ensureLines();
  return _width;
}

double TextLayout::height() const {
  ensureLines();
  return _height;
}

int TextLayout::lineCount() const {
  ensureLines();
  return static_cast<int>(_lines.size());
}

// Pango lays lines out from the left, so this is the shift to add to any x it reports. A 120 px
// line in a 200 px area moves 40 px when centred and 80 px when right-aligned; a line wider than
// the area stays at 0. Justified lines are stretched by Pango and need no shift.
double TextLayout::lineOffset(const Line& l) const {
  double room = std::max(0.0, _alignWidth - l.width);
  switch (l.align) {
    case TextAlign::Center:
      return room / 2;
    case TextAlign::Right:
      return room;
    default:
      return 0;
  }
}

// Indices out of range are clamped, so one past the end gives the end of the text.
int TextLayout::byteOf(int index) const { return _charToByte[static_cast<size_t>(std::clamp(index, 0, charCount()))]; }

int TextLayout::indexOfByte(int byte) const {
  // Gives the character that contains the byte: with {0, 1, 3}, byte 2 lies inside the second
  // character and gives index 1.
  auto it = std::upper_bound(_charToByte.begin(), _charToByte.end(), byte);
  return static_cast<int>(it - _charToByte.begin()) - 1;
}

Rect TextLayout::caretRect(int index) const {
  ensureLines();
  int line = 0, x = 0;
  // Yields the line number and the x of the character's leading edge within that line, in Pango
  // units.
  pango_layout_index_to_line_x(_layout, byteOf(index), FALSE, &line, &x);
  const Line& l = _lines[static_cast<size_t>(std::clamp(line, 0, static_cast<int>(_lines.size()) - 1))];
  return {lineOffset(l) + fromPango(x), l.top, 1, l.height};
}

std::vector<Rect> TextLayout::selectionRects(int begin, int end) const {
  ensureLines();
  std::vector<Rect> out;
  int b = byteOf(begin), e = byteOf(end);
  // An empty or reversed range gives no boxes.
  if (b >= e) return out;
  size_t i = 0;
  // Pango's line list and _lines are walked in step; both hold the same lines in the same order.
  for (GSList* node = pango_layout_get_lines_readonly(_layout); node; node = node->next, ++i) {
    const Line& l = _lines[i];
    int ls = l.startByte, le = l.startByte + l.lengthBytes;
    if (e <= ls || b > le) continue;
    int* ranges = nullptr;
    int n = 0;
    // The range is cut to this line because Pango stretches a range that goes past a line's ends
    // out to the layout's edge. The result is n pairs of start and end x, in an array we must
    // free.
    pango_layout_line_get_x_ranges(static_cast<PangoLayoutLine*>(node->data), std::max(b, ls), std::min(e, le), &ranges,
                                   &n);
    for (int k = 0; k < n; ++k) {
      double x0 = fromPango(ranges[2 * k]), x1 = fromPango(ranges[2 * k + 1]);
      if (x1 > x0) out.push_back({lineOffset(l) + x0, l.top, x1 - x0, l.height});
    }
    g_free(ranges);
  }
  return out;
}

// A point above the text falls on the first line and one below it on the last.
int TextLayout::indexAt(double x, double y) const {
  ensureLines();
  size_t i = 0;
  while (i + 1 < _lines.size() && y >= _lines[i].top + _lines[i].height) ++i;
  PangoLayoutLine* pl = pango_layout_get_line_readonly(_layout, static_cast<int>(i));
  int index = 0, trailing = 0;
  pango_layout_line_x_to_index(pl, toPango(x - lineOffset(_lines[i])), &index, &trailing);
  // trailing is 0 on the leading half of a character cluster and otherwise its length in
  // characters, so it is added after the byte has become a character index. In "ab", the right
  // half of 'b' gives 1 + 1 = 2.
  return std::min(indexOfByte(index) + trailing, charCount());
}

// Draws line by line instead of as one layout, so that each line gets its own alignment shift.
void TextLayout::draw(cairo_t* cr, const ColorTransform& ct) const {
  ensureLines();
  if (_display.empty()) return;
  if (_uniformColor) {
    uint32_t rgb;
    double alpha;
    ct.apply(_color, 1, rgb, alpha);
    if (alpha <= 0) return;
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
  } else if (ct.isIdentity() ? _attributesCt.has_value() : _attributesCt != ct) {
    // Only the colours change, yet Pango lays out again; tints of multicoloured text are rare.
    applyAttributes(ct.isIdentity() ? nullptr : &ct);
  }
  size_t i = 0;
  // The list is fetched only after any applyAttributes call above, because new attributes make
  // Pango drop its old lines.
  for (GSList* node = pango_layout_get_lines_readonly(_layout); node && i < _lines.size(); node = node->next, ++i) {
    const Line& l = _lines[i];
    if (l.lengthBytes == 0) continue;
    // Pango draws a line from the left end of its baseline, not from its top.
    cairo_move_to(cr, lineOffset(l), l.baseline);
    pango_cairo_show_layout_line(cr, static_cast<PangoLayoutLine*>(node->data));
  }
}

}  // namespace rt
