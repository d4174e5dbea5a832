#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace pdf_engine {

// One TrueType or OpenType font file, read once: glyph lookup and advances through HarfBuzz,
// names and design metrics through FreeType. Metrics are in thousandths of the em.
class FontFile {
 public:
  // Throws EngineError when the file cannot be read or is no usable font.
  explicit FontFile(const std::string& path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  const std::string& path() const { return path_; }
  const std::string& postscriptName() const { return postscriptName_; }
  bool isFixedPitch() const { return fixedPitch_; }
  double ascender() const { return ascender_; }
  double descender() const { return descender_; }  // negative
  double capHeight() const { return capHeight_; }
  double xHeight() const { return xHeight_; }
  double italicAngle() const { return italicAngle_; }
  const double* bbox() const { return bbox_; }  // llx lly urx ury
  int glyphCount() const { return glyphCount_; }

  // The glyph of a code point, 0 (.notdef) when the font has none.
  uint16_t glyph(char32_t codePoint) const;
  double advance(uint16_t glyph) const;

  hb_face_t* face() const { return face_; }
  const std::string& data() const { return data_; }

 private:
  std::string path_;
  std::string data_;
  hb_blob_t* blob_ = nullptr;
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  std::string postscriptName_;
  bool fixedPitch_ = false;
  double ascender_ = 0, descender_ = 0, capHeight_ = 0, xHeight_ = 0, italicAngle_ = 0;
  double bbox_[4] = {0, 0, 0, 0};
  int glyphCount_ = 0;
  unsigned unitsPerEm_ = 1000;
  // Lookups of the Basic Multilingual Plane are cached: text output asks for the same few
  // characters again and again.
  mutable std::vector<int32_t> bmpGlyphs_;
  mutable std::vector<float> advances_;
};

}  // namespace pdf_engine
