#pragma once
// Helpers of the text fields: UTF-8 clean-up and character indexing, and the HTML subset
// written back out of formatted runs. parseHtmlText itself is declared in TextField.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/TextField.h"

namespace rt::text {

/// Valid UTF-8 for Pango: each invalid byte and NUL becomes U+FFFD; "\r\n" and "\r" become "\n".
std::string sanitizeUtf8(std::string_view s);
/// Number of code points of valid UTF-8.
int utf8Length(std::string_view s);
/// Byte offset of code point `index` of valid UTF-8 (clamped to the end).
size_t utf8Offset(std::string_view s, int index);
/// Appends the UTF-8 form of a code point; invalid ones (surrogates, > U+10FFFF) add nothing.
void appendUtf8(std::string& out, uint32_t cp);
/// The text with & < > " escaped, so that parseHtmlText gives it back unchanged.
std::string escapeHtml(std::string_view s);
/// HTML of the subset that parses back into the same text and formats.
std::string runsToHtml(const std::vector<TextRun>& runs);
/// Appends text in a format, merging with the last run when the format is the same.
void appendRun(std::vector<TextRun>& runs, std::string_view text, const TextFormat& f);

}  // namespace rt::text
