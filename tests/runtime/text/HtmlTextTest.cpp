// The HTML subset of text fields: what is understood, and that everything else stays text.
#include <gtest/gtest.h>

#include "runtime/display/HtmlText.h"
#include "runtime/display/TextField.h"

namespace rt {
namespace {

// One run as "text{flags}", flags listing only what differs from the base format.
std::string describe(const std::vector<TextRun>& runs, const TextFormat& base) {
  std::string out;
  for (const auto& r : runs) {
    std::vector<std::string> flags;
    const TextFormat& f = r.format;
    // These three are not compared with the base, so they read as differences only while the base
    // has them off, as the default format used here does.
    if (f.bold) flags.push_back("b");
    if (f.italic) flags.push_back("i");
    if (f.underline) flags.push_back("u");
    if (f.color != base.color) {
      char buf[16];
      // Six digits with leading zeros, so red gives "#FF0000". Even a full 32-bit value needs only
      // ten bytes with its sign and terminator.
      std::snprintf(buf, sizeof buf, "#%06X", f.color);
      flags.push_back(buf);
    }
    // The size is cut to a whole number, so 20 gives "s20" and a fraction would not show.
    if (f.size != base.size) flags.push_back("s" + std::to_string(static_cast<int>(f.size)));
    if (f.font != base.font) flags.push_back("f" + f.font);
    if (f.align != base.align)
      flags.push_back(f.align == TextAlign::Center    ? "center"
                      : f.align == TextAlign::Right   ? "right"
                      : f.align == TextAlign::Justify ? "justify"
                                                      : "left");
    // The braces are written even when there are no flags, so they mark where a run ends: "a{}b{}"
    // is two runs and "ab{}" is one.
    out += r.text + "{";
    for (size_t i = 0; i < flags.size(); ++i) out += (i ? "," : "") + flags[i];
    out += "}";
  }
  return out;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct ParseCase {
  const char* name;
  std::string html;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class HtmlParse : public ::testing::TestWithParam<ParseCase> {};

// The same default format goes to the parser and to describe, so whatever the markup leaves alone
// drops out of the expected text.
TEST_P(HtmlParse, GivesRunsAndFormats) {
  TextFormat base;
  EXPECT_EQ(describe(parseHtmlText(GetParam().html, base), base), GetParam().expected);
}

// Some rows need a word. SIZE=+4 adds to the base size, so s16 means 12 + 4, and #abc doubles each
// digit to #AABBCC. In MisNested the </b> ends bold only, so c stays italic. The break between two
// aligned paragraphs is a run of its own in the base format. An empty paragraph still counts,
// which gives a, two breaks and b. Entities that are unknown, unfinished or name no valid
// character, such as &#0; and the surrogate &#xD800;, stay as they were typed.
INSTANTIATE_TEST_SUITE_P(
    Subset, HtmlParse,
    ::testing::Values(
        ParseCase{"Plain", "just text", "just text{}"}, ParseCase{"Bold", "<b>bold</b> plain", "bold{b} plain{}"},
        ParseCase{"UppercaseTags", "<B>a</B><I>b</I><U>c</U>", "a{b}b{i}c{u}"},
        ParseCase{"Nested", "<b>a<i>b</i>c</b>", "a{b}b{b,i}c{b}"},
        ParseCase{"MisNested", "<b>a<i>b</b>c</i>", "a{b}b{b,i}c{i}"},
        ParseCase{"Unclosed", "<b>bold to the end", "bold to the end{b}"},
        ParseCase{"StrayClose", "</b>x</font>", "x{}"},
        ParseCase{"FontDoubleAndSingleQuotes", "<font color=\"#FF0000\" size='20' face=\"DejaVu Sans\">x</font>y",
                  "x{#FF0000,s20,fDejaVu Sans}y{}"},
        ParseCase{"FontUnquotedAndShortColour", "<FONT COLOR=#abc SIZE=+4>x</FONT>", "x{#AABBCC,s16}"},
        ParseCase{"BadAttributeValuesIgnored", "<font color=\"red\" face=\"a>b\" size=\"big\" onload=\"x\">x</font>",
                  "x{}"},
        ParseCase{"LineBreaks", "a<br>b<br/>c<BR />d", "a\nb\nc\nd{}"},
        ParseCase{"Paragraphs", "<p align=\"center\">a</p><P ALIGN='right'>b</P>", "a{center}\n{}b{right}"},
        ParseCase{"EmptyParagraphKept", "<p>a</p><p></p><p>b</p>", "a\n\nb{}"},
        ParseCase{"Entities", "&lt;b&gt; &amp; &quot;&apos; &#65;&#x42;&#X43; &nbsp;", "<b> & \"' ABC \u00A0{}"},
        ParseCase{"StrayAmpersands", "&foo; & &#; &#xZZ; &#0; &#xD800; &lt", "&foo; & &#; &#xZZ; &#0; &#xD800; &lt{}"},
        ParseCase{"Script", "<script>alert(1)</script>", "<script>alert(1)</script>{}"},
        ParseCase{"Image", "<img src=\"http://x/y.png\">", "<img src=\"http://x/y.png\">{}"},
        ParseCase{"Link", "<a href='http://x'>go</a>", "<a href='http://x'>go</a>{}"},
        ParseCase{"TagWithoutEnd", "a <b never closed", "a <b never closed{}"},
        ParseCase{"BrokenAttributes", "<font color=>x<b x=\"y>z", "<font color=>x<b x=\"y>z{}"},
        ParseCase{"SelfClosingFormatsNothing", "<b/>x", "x{}"},
        ParseCase{"InvalidUtf8Replaced",
                  "a\xFF"
                  "b\xC3",
                  "a\uFFFDb\uFFFD{}"},
        ParseCase{"CarriageReturns", "a\r\nb\rc", "a\nb\nc{}"}),
    [](const auto& info) { return std::string(info.param.name); });

// The runs are compared rather than the markup, because the writer may spell the same formatting
// differently from the input.
TEST(HtmlText, WrittenHtmlParsesBackToTheSameRuns) {
  TextFormat base;
  // The samples hold what is easily lost on the way back: an empty paragraph, a break at the very
  // end, escaped signs and quotes in plain text.
  for (const char* html : {"<b>a</b><i>b<u>c</u></i>",
                           "<p align=\"right\"><font color=\"#123456\" size=\"30\">x &amp; &lt;y&gt;</font></p>",
                           "<p>a</p><p></p><p>b</p>", "a<br>", "<font face=\"DejaVu Sans\">q</font>\"quoted\""}) {
    auto runs = parseHtmlText(html, base);
    EXPECT_EQ(describe(parseHtmlText(text::runsToHtml(runs), base), base), describe(runs, base)) << html;
  }
}

// setText takes the tag as literal characters, so htmlText has to escape them; without that,
// setting the field from its own HTML would turn "<b>" into formatting.
TEST(HtmlText, PlainTextReadsBackEscaped) {
  auto tf = TextField::create();
  tf->setText("a<b> & c");
  EXPECT_EQ(tf->htmlText(), "a&lt;b&gt; &amp; c");
  tf->setHtmlText(tf->htmlText());
  EXPECT_EQ(tf->text(), "a<b> & c");
}

// An unsupported tag counts as text, so the script tag shows up in text(). htmlText gives back the
// markup as it was set, with that tag unescaped, unlike the field above that was filled by
// setText.
TEST(HtmlText, FieldTextIsTheRunsJoined) {
  auto tf = TextField::create();
  tf->setHtmlText("<p align=\"center\"><b>Hi</b> <script>x</script></p>");
  EXPECT_EQ(tf->text(), "Hi <script>x</script>");
  EXPECT_EQ(tf->dumpFields().at("text"), tf->text());
  EXPECT_EQ(tf->htmlText(), "<p align=\"center\"><b>Hi</b> <script>x</script></p>");
}

}  // namespace
}  // namespace rt
