// Arbitrary bytes as the HTML text of a field: the parser, the Pango layout and the editing
// paths must cope with anything (invalid UTF-8, broken tags, deep nesting) without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/display/HtmlText.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/TextField.h"

// Fontconfig keeps the results of font lookups where LeakSanitizer cannot see them; those are
// its caches, not faults of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::Runtime runtime;  // each input edits in a runtime (and with a clipboard) of its own
  std::string input(reinterpret_cast<const char*>(data), size);
  rt::TextFormat base;
  auto runs = rt::parseHtmlText(input, base);
  for (const auto& r : runs)
    if (r.text.empty()) __builtin_trap();  // a run always holds text

  auto field = rt::TextField::create();
  field->setWordWrap(size % 2 == 0);
  field->setAutoSize(size % 3 == 0 ? rt::AutoSize::Left : rt::AutoSize::None);
  field->setHtmlText(input);
  volatile double measured = field->textWidth() + field->textHeight() + field->numLines();
  (void)measured;
  // The written-out HTML must parse back without a fault too.
  rt::parseHtmlText(rt::text::runsToHtml(field->runs()), base);
  // And so must plain text edits of the same bytes.
  field->setType(rt::TextFieldType::Input);
  field->setSelection(static_cast<int>(size / 3), static_cast<int>(size / 2));
  field->replaceSelectedText(input.substr(0, 16));
  field->handleKey(rt::Key::BACKSPACE, 0, false, false);
  field->handleKey(rt::Key::LEFT, 0, false, true);
  (void)field->textWidth();
  return 0;
}
