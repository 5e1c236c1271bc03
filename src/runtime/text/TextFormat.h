#pragma once
// How text looks, run by run: what the text fields hand to their layouts.
#include <cstdint>
#include <string>

namespace rt {

enum class TextAlign : uint8_t { Left, Center, Right, Justify };

/// Character format of a run of text (and the field's default format).
struct TextFormat {
  std::string font = "Quicksand";
  double size = 12;    // px at stage scale
  uint32_t color = 0;  // 0xRRGGBB
  bool bold = false, italic = false, underline = false;
  TextAlign align = TextAlign::Left;
  double leading = 0;  // extra px between lines
  double letterSpacing = 0;
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

/// A run of text with its format, the result of parsing HTML text.
struct TextRun {
  std::string text;  // UTF-8; "\n" separates lines and paragraphs
  TextFormat format;
};

}  // namespace rt
