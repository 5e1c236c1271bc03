#pragma once
// Helpers of the text fields: UTF-8 clean-up and the HTML subset written back out of
// formatted runs. parseHtmlText itself is declared in TextField.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/TextField.h"

namespace rt::text {

/// Valid UTF-8 for Pango: each bad sequence (as utf8::decode cuts them) and NUL becomes
/// U+FFFD; "\r\n" and "\r" become "\n".
std::string sanitizeUtf8(std::string_view s);
/// The text with & < > " escaped, so that parseHtmlText gives it back unchanged.
std::string escapeHtml(std::string_view s);
/// HTML of the subset that parses back into the same text and formats.
std::string runsToHtml(const std::vector<TextRun>& runs);
/// Appends text in a format, merging with the last run when the format is the same.
void appendRun(std::vector<TextRun>& runs, std::string_view text, const TextFormat& f);

}  // namespace rt::text
