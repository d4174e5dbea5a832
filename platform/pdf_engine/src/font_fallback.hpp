#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "font_file.hpp"

namespace pdf_engine {

// Which font draws a character that the chosen font lacks: the first of the fonts carried for
// that purpose that has it, else a replacement glyph (U+FFFD of the first font that has one), so
// that no character of a text is dropped without a mark. The carried fonts are looked up by file
// name in the search paths and loaded on the first miss only: text that the chosen fonts cover
// costs nothing more than before.
class FontFallback {
 public:
  // A font handle and the glyph of it that shows the character.
  struct Source {
    int font = -1;
    uint16_t glyph = 0;
    bool replaced = false;  // no font had the character
  };
  using FileOf = std::function<const FontFile&(int handle)>;
  // Loads a carried font by file name; answers its handle, -1 when it is not carried.
  using LoadCarried = std::function<int(const std::string& fileName)>;

  // The carried fonts tried for `font`, best first: the monospaced one first for a monospaced
  // font (it keeps the columns), the bold one first for a bold font.
  static std::vector<std::string> carriedFor(const FontFile& font);

  // Where `codePoint` is drawn from for font `handle`, which lacks it.
  Source source(int handle, char32_t codePoint, const FileOf& fileOf, const LoadCarried& load);

 private:
  std::map<int, std::vector<int>> chains_;  // font handle -> handles of its carried fonts
};

}  // namespace pdf_engine
