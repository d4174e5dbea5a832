/*
 * Turns UTF-8 bytes into code points; decodeUtf8 steps through the text by the index that
 * decodeUtf8At moves on, and a refused sequence leaves that index where it was.
 */
#include "utf8_decoder.hpp"

#include "engine_error.hpp"

namespace pdf_engine {

char32_t decodeUtf8At(std::string_view text, std::size_t& at) {
  auto byte = static_cast<unsigned char>(text[at]);
  int extra = byte < 0x80           ? 0
              : (byte >> 5) == 0x6  ? 1
              : (byte >> 4) == 0xE  ? 2
              : (byte >> 3) == 0x1E ? 3
                                    : -1;
  // Checks that the last byte of the sequence lies inside the text, so the loop below can't read
  // past the end.
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
    throw EngineError("Text is not valid UTF-8");
  }
  // Keeps the lead byte's payload bits: 0xE2 gives 2, and with 0x82 0xAC that grows to 0x20AC.
  char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) throw EngineError("Text is not valid UTF-8");
    cp = (cp << 6) | (next & 0x3F);
  }
  static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    throw EngineError("Text is not valid UTF-8");
  }
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) out += decodeUtf8At(text, at);
  return out;
}

}  // namespace pdf_engine
