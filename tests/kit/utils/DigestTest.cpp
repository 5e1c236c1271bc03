// The digest of checked records and score pushes, and the word helpers it stands on.
#include <gtest/gtest.h>

#include "kit/utils/IntUtil.h"
#include "kit/utils/MD5.h"

namespace {

TEST(MD5, AgreesWithTheTestSuiteOfItsDefinition) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5::hash(c.text), c.digest) << '"' << c.text << '"';
}

TEST(MD5, PaddingAtTheBlockEdgesAndLongMessages) {
  // Lengths where the padding spills into a second block, and a message of several blocks
  // holding every byte value, against the digests of a standard implementation.
  EXPECT_EQ(MD5::hash(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
  EXPECT_EQ(MD5::hash(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(MD5::hash(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
  std::string all;
  for (int k = 0; k < 5; ++k)
    for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(MD5::hashBytes(all), "82829f1f3f2bb0f18b25f278e5bba8bd");
}

TEST(MD5, ReadsEachCharacterCodeAsItsLowByte) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"e\xC3\xA9", "e\xE9"},                          // U+00E9
      {"\xC4\x80", std::string(1, '\0')},              // U+0100 counts as 0x00
      {"\xE2\x82\xAC", "\xAC"},                        // U+20AC
      {"\xF0\x9F\x98\x80", std::string("\x3D\0", 2)},  // U+1F600 as its surrogates D83D DE00
      {"a\xFF"
       "b",
       "a\xFD"
       "b"},                     // an invalid byte as U+FFFD
      {"\xC0\x80", "\xFD\xFD"},  // an overlong form: two invalid bytes
      {"\xE2\x82", "\xFD"},      // a cut sequence: one bad sequence
      {"a\r\nb", "a\r\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5::lowBytes(c.text), c.bytes) << c.text;
  // Two texts that differ only in the high bytes of a character share their digest; the
  // digest of a mixed text is that of its UTF-16 low bytes.
  EXPECT_EQ(MD5::hash("x\xC4\x80y"), MD5::hash(std::string("x\0y", 3)));
  EXPECT_EQ(MD5::hash("\xC3\xA9\x41\xC4\x80=\xF0\x9F\x98\x80"), "f1e50906c4ae387e27eba923055b8f41");
}

TEST(IntUtil, RotationsTakeTheirCountModulo32) {
  struct Case {
    uint32_t value;
    int count;
    uint32_t left, right;
  } cases[] = {
      {0x80000001u, 1, 0x00000003u, 0xC0000000u},  {0x12345678u, 0, 0x12345678u, 0x12345678u},
      {0x12345678u, 32, 0x12345678u, 0x12345678u}, {0x12345678u, 4, 0x23456781u, 0x81234567u},
      {0x12345678u, 36, 0x23456781u, 0x81234567u}, {0x12345678u, -4, 0x81234567u, 0x23456781u},
      {0xFFFFFFFFu, 13, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uint32_t(IntUtil::rol(int32_t(c.value), c.count)), c.left) << std::hex << c.value << " " << c.count;
    EXPECT_EQ(IntUtil::ror(int32_t(c.value), c.count), c.right) << std::hex << c.value << " " << c.count;
  }
  // rol is a signed word, ror an unsigned one.
  EXPECT_LT(IntUtil::rol(0x40000000, 1), 0);
  EXPECT_EQ(IntUtil::ror(1, 1), 0x80000000u);
}

TEST(IntUtil, HexDigitsInEitherByteOrder) {
  struct Case {
    int32_t value;
    const char *little, *big;
  } cases[] = {
      {1, "01000000", "00000001"},
      {0, "00000000", "00000000"},
      {-1, "ffffffff", "ffffffff"},
      {int32_t(0xA1B2C3D4u), "d4c3b2a1", "a1b2c3d4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntUtil::toHex(c.value), c.little);
    EXPECT_EQ(IntUtil::toHex(c.value, true), c.big);
  }
}

}  // namespace
