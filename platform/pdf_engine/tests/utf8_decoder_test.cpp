/*
 * Holds the decoder to both sides of its contract: valid text becomes code points, and malformed
 * bytes make it throw EngineError.
 */
#include "utf8_decoder.hpp"

#include <gtest/gtest.h>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

TEST(Utf8Decoder, DecodesEachSequenceLength) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(decodeUtf8(""), U"");
  // U+2003 takes three bytes, so the index moves from 0 to 3 and rests on the x.
  std::string_view text = "\xE2\x80\x83x";
  std::size_t at = 0;
  EXPECT_EQ(decodeUtf8At(text, at), U'\u2003');
  EXPECT_EQ(at, 3u);
}

TEST(Utf8Decoder, RefusesWhatIsNotUtf8) {
  struct Case {
    const char* name;
    std::string_view text;
  };
  // Some are well-formed in shape but barred by value: C0 AF would give 0x2F, and F4 90 80 80
  // would give 0x110000.
  const Case cases[] = {
      {"lone continuation byte", "\x80"},
      {"lead byte cut off at the end", "a\xC3"},
      {"three-byte sequence cut off", "\xE2\x82"},
      {"continuation missing mid-text", "\xC3(x"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong three-byte form", "\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(decodeUtf8(c.text), EngineError);
  }
}

}  // namespace
}  // namespace pdf_engine
