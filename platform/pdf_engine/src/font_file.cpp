/*
 * Reads a font file into memory and opens the same bytes twice: briefly with FreeType for the name
 * and design metrics, then with HarfBuzz for as long as the object lives. Construction ends in an
 * EngineError unless the file is a scalable sfnt font with a filled glyf table. After that,
 * glyph() and advance() answer from tables that they fill on demand, although they are const, so
 * threads sharing one object must take turns.
 */
#include "font_file.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <fstream>
#include <iterator>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EngineError("Cannot read font file '" + path + "'");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

FontFile::FontFile(const std::string& path) : path_(path), data_(readWholeFile(path)) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw EngineError("FreeType could not start");
  FT_Face ftFace = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data_.data()),
                         static_cast<FT_Long>(data_.size()), 0, &ftFace) != 0) {
    FT_Done_FreeType(library);
    throw EngineError("'" + path + "' is not a font file that can be read");
  }
  bool scalable = FT_IS_SCALABLE(ftFace) && FT_IS_SFNT(ftFace);
  if (scalable) {
    // Brings font units to thousandths of the em: with 2048 units per em, an ascender of 1900
    // becomes about 927.7.
    double scale = 1000.0 / ftFace->units_per_EM;
    unitsPerEm_ = ftFace->units_per_EM;
    const char* psName = FT_Get_Postscript_Name(ftFace);
    postscriptName_ = psName ? psName : "Font";
    fixedPitch_ = FT_IS_FIXED_WIDTH(ftFace);
    ascender_ = ftFace->ascender * scale;
    descender_ = ftFace->descender * scale;
    bbox_[0] = ftFace->bbox.xMin * scale;
    bbox_[1] = ftFace->bbox.yMin * scale;
    bbox_[2] = ftFace->bbox.xMax * scale;
    bbox_[3] = ftFace->bbox.yMax * scale;
    glyphCount_ = static_cast<int>(ftFace->num_glyphs);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) {
      capHeight_ = os2->sCapHeight * scale;
      xHeight_ = os2->sxHeight * scale;
    } else {
      // Older tables lack the heights; the usual proportions of Latin fonts stand in.
      capHeight_ = ascender_ * 0.8;
      xHeight_ = ascender_ * 0.55;
    }
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_POST));
    // The angle is a 16.16 fixed-point number: -786432 / 65536 gives -12 degrees.
    if (post) italicAngle_ = post->italicAngle / 65536.0;
  }
  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
  // Thrown only now, after FreeType has been released, so that the refusal leaks nothing.
  if (!scalable) throw EngineError("'" + path + "' is no TrueType or OpenType font");

  // HarfBuzz reads the bytes of data_ in place, so data_ must not change or move while the face is
  // in use. The destructor body runs before the members are destroyed, which keeps that order.
  blob_ = hb_blob_create(data_.data(), static_cast<unsigned>(data_.size()), HB_MEMORY_MODE_READONLY,
                         nullptr, nullptr);
  face_ = hb_face_create(blob_, 0);
  // The embedding writes TrueType outlines (FontFile2); CFF outlines would need another form.
  hb_blob_t* glyf = hb_face_reference_table(face_, HB_TAG('g', 'l', 'y', 'f'));
  bool trueTypeOutlines = hb_blob_get_length(glyf) > 0;
  hb_blob_destroy(glyf);
  if (!trueTypeOutlines) {
    // The destructor does not run when a constructor throws, so what exists so far is released by
    // hand.
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
    throw EngineError("'" + path + "' has no TrueType outlines (CFF fonts are not supported)");
  }
  font_ = hb_font_create(face_);
  // With the em as scale, HarfBuzz gives advances in font units, which advance() then converts.
  hb_font_set_scale(font_, static_cast<int>(unitsPerEm_), static_cast<int>(unitsPerEm_));
  // -1 marks a code point not looked up yet; 0 is a remembered miss.
  bmpGlyphs_.assign(0x10000, -1);
  advances_.assign(static_cast<size_t>(glyphCount_) + 1, -1.0f);
}

FontFile::~FontFile() {
  hb_font_destroy(font_);
  hb_face_destroy(face_);
  hb_blob_destroy(blob_);
}

uint16_t FontFile::glyph(char32_t codePoint) const {
  if (codePoint < 0x10000 && bmpGlyphs_[codePoint] >= 0) {
    return static_cast<uint16_t>(bmpGlyphs_[codePoint]);
  }
  hb_codepoint_t gid = 0;
  // A glyph number beyond 16 bits counts as missing, as the return type could not hold it.
  if (!hb_font_get_nominal_glyph(font_, codePoint, &gid) || gid > 0xFFFF) gid = 0;
  if (codePoint < 0x10000) bmpGlyphs_[codePoint] = static_cast<int32_t>(gid);
  return static_cast<uint16_t>(gid);
}

double FontFile::advance(uint16_t glyph) const {
  if (glyph < advances_.size() && advances_[glyph] >= 0) return advances_[glyph];
  // An advance of 1229 in an em of 2048 units gives about 600.1.
  double width = hb_font_get_glyph_h_advance(font_, glyph) * 1000.0 / unitsPerEm_;
  if (glyph < advances_.size()) advances_[glyph] = static_cast<float>(width);
  return width;
}

}  // namespace pdf_engine
