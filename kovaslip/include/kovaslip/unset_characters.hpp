#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pdflib {
class PdflibWrapper;
}

// The characters of a text that none of the fonts the packing slip and the sticker sheet carry
// can draw, neither the chosen fonts nor the engine's fallback fonts: those print as a
// replacement mark. The engine answers which font would draw a character.
class UnsetCharacters {
 public:
  // Loads the documents' fonts into `wrapper`, which must outlive this.
  explicit UnsetCharacters(pdflib::PdflibWrapper& wrapper);

  // The characters of the UTF-8 `text` that print as a replacement mark, each once and in order,
  // as "x (U+XXXX)" joined by ", "; empty when every character is drawn.
  std::string of(const std::string& text);

 private:
  bool isSet(char32_t c);

  pdflib::PdflibWrapper& wrapper_;
  std::vector<std::int64_t> fonts_;
  std::unordered_map<char32_t, bool> known_;
};
