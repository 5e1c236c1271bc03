// The HTML subset of text fields. Only a handful of formatting tags is understood; every
// other '<' and '&' is kept as literal text, so nothing in a field can load or run anything.
#include "runtime/display/HtmlText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "runtime/text/Utf8.h"

namespace rt {
namespace text {

std::string sanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // Handled before decoding, so a pair counts as one break and a lone '\r' as another:
    // "a\r\n\rb" becomes "a\n\nb".
    if (s[i] == '\r') {
      out += '\n';
      i += (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    const utf8::Decoded d = utf8::decode(s, i);
    if (d.valid && d.cp != 0)
      out.append(s.substr(i, d.length));
    else
      utf8::append(out, utf8::REPLACEMENT);
    i += d.length;
  }
  return out;
}

std::string escapeHtml(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // One pass over the bytes: the '&' of an entity just written is never escaped again, and bytes
  // of multi-byte characters are all above 0x7F, so they can't match a case.
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void appendRun(std::vector<TextRun>& runs, std::string_view text, const TextFormat& f) {
  // Keeps empty runs out of the list; lastChar in parseHtmlText calls back() on the last run's
  // text and relies on this.
  if (text.empty()) return;
  if (!runs.empty() && runs.back().format == f)
    runs.back().text.append(text);
  else
    runs.push_back({std::string(text), f});
}

namespace {

const char* alignName(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return "center";
    case TextAlign::Right:
      return "right";
    case TextAlign::Justify:
      return "justify";
    default:
      return "left";
  }
}

std::string sizeText(double size) {
  char buf[32];
  // "%g" drops trailing zeros, so 12.0 is written as "12", the digits-only form parseSize reads.
  std::snprintf(buf, sizeof buf, "%g", size);
  return buf;
}

}  // namespace

// Each '\n' ends a paragraph, while a run without one leaves it open for the next run to continue
// the line. "a\nb" gives two <p> elements, and an empty line gives an empty one. The alignment
// comes from the run that opens the paragraph. An empty list gives an empty string.
std::string runsToHtml(const std::vector<TextRun>& runs) {
  std::string out;
  bool inParagraph = false;
  auto openParagraph = [&](const TextFormat& f) {
    out += "<p align=\"";
    out += alignName(f.align);
    out += "\">";
    inParagraph = true;
  };
  for (const auto& r : runs) {
    std::string_view rest = r.text;
    while (true) {
      size_t nl = rest.find('\n');
      std::string_view piece = rest.substr(0, nl);
      if (!inParagraph) openParagraph(r.format);
      if (!piece.empty()) {
        const TextFormat& f = r.format;
        char color[16];
        // The mask drops any bits above 24, so there are always exactly six digits, as parseColor
        // needs.
        std::snprintf(color, sizeof color, "#%06X", f.color & 0xFFFFFF);
        out += "<font face=\"" + escapeHtml(f.font) + "\" size=\"" + sizeText(f.size) + "\" color=\"" + color + "\">";
        if (f.bold) out += "<b>";
        if (f.italic) out += "<i>";
        if (f.underline) out += "<u>";
        out += escapeHtml(piece);
        // Closed in the reverse order of opening, so the elements nest properly.
        if (f.underline) out += "</u>";
        if (f.italic) out += "</i>";
        if (f.bold) out += "</b>";
        out += "</font>";
      }
      if (nl == std::string_view::npos) break;
      out += "</p>";
      inParagraph = false;
      rest.remove_prefix(nl + 1);
    }
  }
  // A text ending in a line break ends with an empty paragraph.
  if (!runs.empty() && !runs.back().text.empty() && runs.back().text.back() == '\n') openParagraph(runs.back().format);
  if (inParagraph) out += "</p>";
  return out;
}

}  // namespace text

namespace {

// Limits on what a field may contain: a tag whose '>' is not within MAX_TAG_LENGTH bytes of its
// '<' is plain text, and an opening tag beyond MAX_DEPTH open elements is dropped while its text
// stays.
constexpr size_t MAX_TAG_LENGTH = 1024;
constexpr size_t MAX_DEPTH = 256;
constexpr size_t MAX_FACE_LENGTH = 64;
constexpr double MIN_SIZE = 1, MAX_SIZE = 200;

enum class Tag : uint8_t { B, I, U, Br, Font, P };

struct Attribute {
  std::string name, value;
};

struct ParsedTag {
  Tag tag;
  bool closing = false, selfClosing = false;
  std::vector<Attribute> attributes;
  size_t length = 0;  // bytes from '<' to '>' inclusive
};

// ASCII only and independent of the locale; bytes of multi-byte characters pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

// Upper and lower case are the same here. An empty name matches nothing, which is why "< b>" stays
// text.
std::optional<Tag> tagNamed(std::string_view name) {
  std::string n = lowered(name);
  if (n == "b") return Tag::B;
  if (n == "i") return Tag::I;
  if (n == "u") return Tag::U;
  if (n == "br") return Tag::Br;
  if (n == "font") return Tag::Font;
  if (n == "p") return Tag::P;
  return std::nullopt;
}

// Decodes an entity at s[i] ('&'); returns its length and appends the character, or 0.
size_t decodeEntity(std::string_view s, size_t i, std::string& out) {
  size_t semi = s.find(';', i + 1);
  // Allows at most nine characters between '&' and ';', enough for "#x10FFFF", so a stray '&' far
  // from any ';' is not taken for an entity.
  if (semi == std::string_view::npos || semi - i > 10) return 0;
  std::string_view name = s.substr(i + 1, semi - i - 1);
  // Names are compared exactly, so "&LT;" is not decoded.
  static const struct {
    const char* name;
    uint32_t cp;
  } NAMED[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& e : NAMED) {
    if (name == e.name) {
      utf8::append(out, e.cp);
      return semi - i + 1;
    }
  }
  if (name.size() < 2 || name[0] != '#') return 0;
  bool hex = name[1] == 'x' || name[1] == 'X';
  std::string_view digits = name.substr(hex ? 2 : 1);
  // Seven hex digits stay below 2^28, so cp can't overflow before its range is checked.
  if (digits.empty() || digits.size() > 7) return 0;
  uint32_t cp = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && lower(c) >= 'a' && lower(c) <= 'f')
      d = lower(c) - 'a' + 10;
    else
      return 0;
    cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
  }
  // NUL, surrogates and values past the end of Unicode are not characters. Nothing has been
  // appended yet, so the caller can keep the '&' as text.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // sanitizeUtf8 saw only the raw text, so a carriage return written as "&#13;" has to be turned
  // into a line break here.
  utf8::append(out, cp == '\r' ? '\n' : cp);
  return semi - i + 1;
}

// Decoded output is not scanned again: "&amp;lt;" becomes "&lt;", not "<". An '&' that starts no
// valid entity is copied as it is.
std::string decodeEntities(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t n = s[i] == '&' ? decodeEntity(s, i, out) : 0;
    if (n) {
      i += n;
    } else {
      out += s[i];
      ++i;
    }
  }
  return out;
}

// Reads a well-formed tag of the subset at s[i] ('<'), or nothing.
std::optional<ParsedTag> readTag(std::string_view s, size_t i) {
  size_t end = std::min(s.size(), i + MAX_TAG_LENGTH);
  size_t k = i + 1;
  ParsedTag t{};
  if (k < end && s[k] == '/') t.closing = true, ++k;
  size_t nameStart = k;
  while (k < end && isNameChar(s[k])) ++k;
  auto tag = tagNamed(s.substr(nameStart, k - nameStart));
  if (!tag) return std::nullopt;
  t.tag = *tag;
  while (true) {
    bool spaced = false;
    while (k < end && isSpace(s[k])) ++k, spaced = true;
    if (k >= end) return std::nullopt;
    if (s[k] == '>') break;
    // A '/' counts only directly before '>' and not in a closing tag. k moves on to the '>', where
    // the length below expects it.
    if (s[k] == '/' && k + 1 < end && s[k + 1] == '>' && !t.closing) {
      ++k;
      t.selfClosing = true;
      break;
    }
    // An attribute needs white space before it, and a closing tag can have none; otherwise the
    // whole tag is text.
    if (!spaced || t.closing) return std::nullopt;
    size_t an = k;
    while (k < end && isNameChar(s[k])) ++k;
    if (k == an) return std::nullopt;
    Attribute a{lowered(s.substr(an, k - an)), {}};
    while (k < end && isSpace(s[k])) ++k;
    if (k < end && s[k] == '=') {
      ++k;
      while (k < end && isSpace(s[k])) ++k;
      if (k >= end) return std::nullopt;
      // A quoted value may hold '<' and '>'. Its end is found before entities are decoded, so a
      // "&quot;" inside can't end it early.
      if (s[k] == '"' || s[k] == '\'') {
        char q = s[k];
        size_t close = s.find(q, k + 1);
        if (close == std::string_view::npos || close >= end) return std::nullopt;
        a.value = decodeEntities(s.substr(k + 1, close - k - 1));
        k = close + 1;
      } else {
        size_t vs = k;
        while (k < end && !isSpace(s[k]) && s[k] != '>' && s[k] != '"' && s[k] != '\'' && s[k] != '<') ++k;
        if (k == vs) return std::nullopt;
        a.value = decodeEntities(s.substr(vs, k - vs));
      }
    }
    t.attributes.push_back(std::move(a));
  }
  // k stands on the '>': for "<b>" at i = 0, k is 2 and the length 3.
  t.length = k - i + 1;
  return t;
}

std::optional<uint32_t> parseColor(std::string_view v) {
  if (v.empty() || v[0] != '#') return std::nullopt;
  v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 3) return std::nullopt;
  uint32_t c = 0;
  for (char ch : v) {
    char l = lower(ch);
    int d;
    if (l >= '0' && l <= '9')
      d = l - '0';
    else if (l >= 'a' && l <= 'f')
      d = l - 'a' + 10;
    else
      return std::nullopt;
    c = c * 16 + static_cast<uint32_t>(d);
    // The short form doubles each digit: "#fa0" gives 0xFFAA00.
    if (v.size() == 3) c = c * 16 + static_cast<uint32_t>(d);
  }
  return c;
}

// Absolute sizes, or relative ones ("+2", "-1"), in whole px as the authoring tools write them.
std::optional<double> parseSize(std::string_view v, double current) {
  if (v.empty() || v.size() > 8) return std::nullopt;
  bool relative = v[0] == '+' || v[0] == '-';
  int sign = v[0] == '-' ? -1 : 1;
  std::string_view digits = relative ? v.substr(1) : v;
  if (digits.empty()) return std::nullopt;
  double n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // With a current size of 12, "+2" gives 14 and "-20" gives -8, which the clamp raises to 1. The
  // digits are whole, so rounding matters only when the current size is fractional.
  double size = relative ? current + sign * n : n;
  return std::clamp(std::round(size), MIN_SIZE, MAX_SIZE);
}

// A face list as font tools write it: letters, digits, spaces, '-', '_', and commas between names.
std::optional<std::string> parseFace(std::string_view v) {
  // One unsuitable character rejects the whole list, and the element then keeps the font it
  // inherited.
  if (v.empty() || v.size() > MAX_FACE_LENGTH) return std::nullopt;
  for (char c : v)
    if (!(isNameChar(c) || c == ' ' || c == '_' || c == ',')) return std::nullopt;
  return std::string(v);
}

std::optional<TextAlign> parseAlign(std::string_view v) {
  std::string l = lowered(v);
  if (l == "left") return TextAlign::Left;
  if (l == "center") return TextAlign::Center;
  if (l == "right") return TextAlign::Right;
  if (l == "justify") return TextAlign::Justify;
  return std::nullopt;
}

// An open element: what it changes, and the format that was current before it opened.
struct OpenElement {
  Tag tag;
  TextFormat before;
  std::vector<Attribute> attributes;
};

// Works on a copy and depends only on its arguments, so parseHtmlText can apply an element again
// on top of another format. Unknown attributes and unreadable values change nothing.
TextFormat applyElement(TextFormat f, const OpenElement& e, const TextFormat& base) {
  switch (e.tag) {
    case Tag::B:
      f.bold = true;
      break;
    case Tag::I:
      f.italic = true;
      break;
    case Tag::U:
      f.underline = true;
      break;
    case Tag::P:
      // A paragraph starts from the field's own alignment, not from that of a paragraph still open
      // around it.
      f.align = base.align;
      [[fallthrough]];
    case Tag::Font:
      for (const auto& a : e.attributes) {
        if (e.tag == Tag::P) {
          if (a.name == "align")
            if (auto al = parseAlign(a.value)) f.align = *al;
          continue;
        }
        if (a.name == "color") {
          if (auto c = parseColor(a.value)) f.color = *c;
        } else if (a.name == "size") {
          // Relative to the size reached so far, so nested "+2" elements add up.
          if (auto s = parseSize(a.value, f.size)) f.size = *s;
        } else if (a.name == "face") {
          if (auto face = parseFace(a.value)) f.font = *face;
        }
      }
      break;
    case Tag::Br:
      break;
  }
  return f;
}

}  // namespace

std::vector<TextRun> parseHtmlText(std::string_view input, const TextFormat& base) {
  std::string html = text::sanitizeUtf8(input);
  // A view into html, which therefore has to stay alive and unchanged during the loop.
  std::string_view s = html;
  std::vector<TextRun> runs;
  std::vector<OpenElement> open;
  TextFormat format = base;
  bool pendingBreak = false;  // a closed paragraph ends with a break once more text follows
  std::string pending;        // text not yet added to a run

  // Has to run before every change of format, because the pending text belongs to the format it
  // was read under.
  auto flush = [&] {
    text::appendRun(runs, pending, format);
    pending.clear();
  };
  auto emitText = [&](std::string_view t) {
    if (pendingBreak) {
      pending += '\n';
      pendingBreak = false;
    }
    pending.append(t);
  };
  auto lastChar = [&]() -> char {
    if (!pending.empty()) return pending.back();
    if (!runs.empty()) return runs.back().text.back();
    return 0;
  };

  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '&') {
      std::string decoded;
      if (size_t n = decodeEntity(s, i, decoded)) {
        emitText(decoded);
        i += n;
        continue;
      }
    } else if (c == '<') {
      if (auto tag = readTag(s, i)) {
        i += tag->length;
        // Handled before the self-closing check, so "<br>" and "<br/>" both break the line;
        // "</br>" is swallowed.
        if (tag->tag == Tag::Br) {
          if (!tag->closing) emitText("\n");
          continue;
        }
        if (tag->selfClosing) continue;  // an empty element formats nothing
        if (tag->tag == Tag::P && !tag->closing) {
          // Starts a new line unless the text is empty or already at one: "a<p>b" gives "a\nb". A
          // pending break is written even after a '\n', which keeps empty paragraphs as blank
          // lines.
          if (pendingBreak || (lastChar() != 0 && lastChar() != '\n')) {
            pending += '\n';
            pendingBreak = false;
          }
        }
        if (!tag->closing) {
          if (open.size() >= MAX_DEPTH) continue;
          flush();
          // The attributes stay with the element because it may have to be applied again when an
          // element around it closes.
          OpenElement e{tag->tag, format, std::move(tag->attributes)};
          format = applyElement(format, e, base);
          open.push_back(std::move(e));
          continue;
        }
        // A closing tag closes the innermost open element of its kind; the elements opened
        // inside it stay open (mis-nested tags keep their own formats).
        auto it = std::find_if(open.rbegin(), open.rend(), [&](const OpenElement& e) { return e.tag == tag->tag; });
        // A closing tag with nothing to close is dropped and not shown as text.
        if (it == open.rend()) continue;
        flush();
        // Turns the reverse iterator into an index: with three elements open and the innermost
        // matching, 3 - 1 = 2.
        size_t k = static_cast<size_t>(open.rend() - it) - 1;
        format = open[k].before;
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        // Rebuilds the formats of the elements still open without the closed one. In
        // "<b><i>x</b>y</i>", x is bold and italic and y only italic; each stored `before` must be
        // renewed too, or "</i>" would bring bold back.
        for (size_t j = k; j < open.size(); ++j) {
          open[j].before = format;
          format = applyElement(format, open[j], base);
        }
        if (tag->tag == Tag::P) pendingBreak = true;
        continue;
      }
    }
    // Searching from i + 1 takes at least one character, so a '<' or '&' that was not understood
    // becomes text and the loop moves on.
    size_t next = s.find_first_of("&<", i + 1);
    if (next == std::string_view::npos) next = s.size();
    emitText(s.substr(i, next - i));
    i = next;
  }
  // A break still pending here is left out, so "<p>a</p>" gives "a" without a trailing line break.
  flush();
  return runs;
}

}  // namespace rt
