/*
 * Lists the characters of a text that at least one packing slip font cannot show, each with its
 * code point. The fonts are loaded once, and the answer for each character asked about is
 * remembered, so the engine is not asked twice.
 */
#include "kovaslip/unset_characters.hpp"

#include <cstdio>

#include "kovaslip/pdf_trees.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"

UnsetCharacters::UnsetCharacters(pdflib::PdflibWrapper& wrapper) : wrapper_(wrapper) {
  for (const pdf_trees::SlipFont& font : pdf_trees::kPackingSlipFonts) {
    wrapper_.set_option(std::string("fontoutline={{") + font.name + "}={" + font.filename + "}}");
    fonts_.push_back(wrapper_.load_font(font.name, "unicode", "embedding=true"));
  }
}

bool UnsetCharacters::isSet(char32_t c) {
  // Line breaks and other controls are never drawn; ASCII is in every font.
  if (c < 0x7F) return true;
  const auto known = known_.find(c);
  if (known != known_.end()) return known->second;
  bool set = true;
  for (const std::int64_t font : fonts_) {
    // A negative answer means that neither the font nor a fallback has the character. One such
    // font is enough to call it unset.
    if (wrapper_.info_font(font, "fallbackfont", "unicode=" + std::to_string(c)) < 0) set = false;
  }
  known_.emplace(c, set);
  return set;
}

std::string UnsetCharacters::of(const std::string& text) {
  std::string out;
  std::u32string seen;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the data bits of the first byte: for E2 82 AC the mask is 0x0F, which leaves 2, and
    // the two following bytes make it U+20AC.
    char32_t c = bytes == 1 ? lead : lead & (0x3F >> (bytes - 1));
    for (std::size_t k = 1; k < bytes && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const std::string character = text.substr(i, bytes);
    i += bytes;
    // Each unset character is reported once, where it first occurs.
    if (isSet(c) || seen.find(c) != std::u32string::npos) continue;
    seen += c;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    out += (out.empty() ? "" : ", ") + character + " (" + code + ")";
  }
  return out;
}
