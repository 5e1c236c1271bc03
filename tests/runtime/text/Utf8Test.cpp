// The one UTF-8 decoder: what it accepts, what it rejects, and how many bytes each bad
// sequence takes (so that replacement and skipping agree between every caller).
#include <gtest/gtest.h>

#include "runtime/text/Utf8.h"

namespace rt {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  // Each step of decoding the whole input: a code point, or -1 for a bad sequence, with
  // the number of bytes it took.
  std::vector<std::pair<int64_t, size_t>> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes, many of which are not valid text.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, StepsThroughTheInputAsExpected) {
  const DecodeCase& c = GetParam();
  std::vector<std::pair<int64_t, size_t>> steps;
  for (size_t i = 0; i < c.bytes.size();) {
    const utf8::Decoded d = utf8::decode(c.bytes, i);
    // A step of zero bytes would keep this loop from ending, so the test stops at once.
    ASSERT_GE(d.length, 1u);
    if (!d.valid) {
      EXPECT_EQ(d.cp, utf8::REPLACEMENT);
    }
    // A bad sequence is recorded as -1 and not as its replacement character, so it can't be
    // confused with a real U+FFFD in the input.
    steps.emplace_back(d.valid ? static_cast<int64_t>(d.cp) : -1, d.length);
    i += d.length;
  }
  EXPECT_EQ(steps, c.steps);
}

// A sequence cut short counts as one bad step over the bytes that were still possible: E2 82 at
// the end takes 2. When the second byte can't follow the lead, the lead alone is bad and the rest
// are strays: ED A0 80 would be a surrogate, so it takes three steps of 1. The Nul case gives its
// length because a plain literal would end at the zero. Some literals are split because a
// following a or b would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(
        DecodeCase{"Ascii", "aZ", {{'a', 1}, {'Z', 1}}}, DecodeCase{"Nul", std::string("\0", 1), {{0, 1}}},
        DecodeCase{"TwoBytes", "\xC3\xA9", {{0xE9, 2}}}, DecodeCase{"ThreeBytes", "\xE2\x82\xAC", {{0x20AC, 3}}},
        DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {{0x1F600, 4}}},
        DecodeCase{
            "SmallestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", {{0x80, 2}, {0x800, 3}, {0x10000, 4}}},
        DecodeCase{"LargestOfEachLength",
                   "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
                   {{0x7F, 1}, {0x7FF, 2}, {0xFFFF, 3}, {0x10FFFF, 4}}},
        DecodeCase{"AroundTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", {{0xD7FF, 3}, {0xE000, 3}}},
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {{-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{"HighSurrogate", "\xED\xA0\x80", {{-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{"LowSurrogate", "\xED\xBF\xBF", {{-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{
            "LeadsThatNeverStartASequence", "\xF5\xF8\xFC\xFE\xFF", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        DecodeCase{"StrayContinuation",
                   "a\x80"
                   "b",
                   {{'a', 1}, {-1, 1}, {'b', 1}}},
        DecodeCase{"TruncatedAtTheEnd", "a\xE2\x82", {{'a', 1}, {-1, 2}}},
        DecodeCase{"TruncatedFourBytes", "\xF0\x9F\x98", {{-1, 3}}},
        DecodeCase{"TruncatedByAnotherCharacter",
                   "\xE2\x82"
                   "a\xC3"
                   "b",
                   {{-1, 2}, {'a', 1}, {-1, 1}, {'b', 1}}},
        DecodeCase{"TruncatedByANewLead", "\xF0\x9F\xC3\xA9", {{-1, 2}, {0xE9, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The replacements match the decoder's steps: the truncated E2 82 becomes one U+FFFD, while the
// three bytes of the encoded surrogate become three. Valid bytes around them are copied unchanged.
TEST(Utf8, SanitizeReplacesEachBadSequenceOnce) {
  EXPECT_EQ(utf8::sanitize("a\xE2\x82"
                           "b\xED\xA0\x80"
                           "c\xC3\xA9"),
            "a\uFFFD"
            "b\uFFFD\uFFFD\uFFFD"
            "c\xC3\xA9");
}

// Empty input, a second character and a bad sequence all give no value. A truncated sequence is a
// single decoding step too, but it must not come back as U+FFFD.
TEST(Utf8, SingleAcceptsExactlyOneValidCodePoint) {
  EXPECT_EQ(utf8::single("\xE2\x82\xAC"), 0x20ACu);
  EXPECT_EQ(utf8::single("a"), uint32_t{'a'});
  EXPECT_EQ(utf8::single(""), std::nullopt);
  EXPECT_EQ(utf8::single("ab"), std::nullopt);
  EXPECT_EQ(utf8::single("\xC0\xA1"), std::nullopt);
  EXPECT_EQ(utf8::single("\xE2\x82"), std::nullopt);
}

TEST(Utf8, AppendThenDecodeGivesTheCodePointBack) {
  // The values sit at the edges of each encoded length and on both sides of the surrogate gap.
  // U+FFFD is among them because, as real input, it is valid.
  for (uint32_t cp : {0x1u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u, 0x10FFFFu}) {
    std::string s;
    utf8::append(s, cp);
    EXPECT_EQ(utf8::single(s), cp) << std::hex << cp;
  }
  std::string none;
  // Surrogates and values above 0x10FFFF have no encoding, so the string is left as it was.
  utf8::append(none, 0xD800);
  utf8::append(none, 0x110000);
  EXPECT_EQ(none, "");
}

TEST(Utf8, LengthAndOffsetCountCodePoints) {
  // Four characters of 1, 2, 3 and 4 bytes, 10 bytes in all. Character 2 therefore starts at byte
  // 1 + 2 = 3 and character 3 at byte 6. An index past the end gives the size of the string.
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(utf8::length(s), 4);
  EXPECT_EQ(utf8::offset(s, 0), 0u);
  EXPECT_EQ(utf8::offset(s, 2), 3u);
  EXPECT_EQ(utf8::offset(s, 3), 6u);
  EXPECT_EQ(utf8::offset(s, 9), s.size());
}

}  // namespace
}  // namespace rt
