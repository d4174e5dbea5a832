/*
 * Keeps one chain of carried font handles per asking font, built on its first miss and searched on
 * each later one: first for the character itself, then for U+FFFD.
 */
#include "font_fallback.hpp"

namespace pdf_engine {

std::vector<std::string> FontFallback::carriedFor(const FontFile& font) {
  std::vector<std::string> names;
  if (font.postscriptName().find("Bold") != std::string::npos)
    names.push_back("DejaVuSans-Bold.ttf");
  if (font.isFixedPitch()) names.push_back("DejaVuSansMono.ttf");
  names.push_back("DejaVuSans.ttf");
  if (!font.isFixedPitch()) names.push_back("DejaVuSansMono.ttf");
  return names;
}

FontFallback::Source FontFallback::source(int handle, char32_t codePoint, const FileOf& fileOf,
                                          const LoadCarried& load) {
  auto chain = chains_.find(handle);
  if (chain == chains_.end()) {
    std::vector<int> handles;
    for (const std::string& name : carriedFor(fileOf(handle))) {
      int carried = load(name);
      // The asking font is left out of its own chain, since it already lacks the character. An
      // empty chain is stored as well, so failed loads are not tried again.
      if (carried >= 0 && carried != handle) handles.push_back(carried);
    }
    chain = chains_.emplace(handle, std::move(handles)).first;
  }
  for (int carried : chain->second) {
    if (uint16_t glyph = fileOf(carried).glyph(codePoint)) return {carried, glyph, false};
  }
  // Runs only once the whole chain has missed, so a real glyph in a later font wins over a
  // replacement in the first.
  for (int font : chain->second) {
    if (uint16_t glyph = fileOf(font).glyph(U'\uFFFD')) return {font, glyph, true};
  }
  // Nothing carried: the font's own glyph 0, which most fonts draw as a box.
  uint16_t own = fileOf(handle).glyph(U'\uFFFD');
  return {handle, own, true};
}

}  // namespace pdf_engine
