/*
 * Makes the picture and PDF files that tests feed to the engine. The two image writers ask the
 * caller's function for each pixel, row by row from the top, and hand the bytes to libpng or
 * libjpeg; the PDF writer drives the engine's own API from a new handle to its deletion. The
 * functions share no state, and each closes its file before it returns, so a test can load the
 * result at once.
 */
#include "media_fixtures.hpp"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "pdf_engine/pdf_engine_api.h"

namespace engine_test {

void writePng(const std::filesystem::path& file, int width, int height,
              const std::function<Rgba(int, int)>& pixel) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> data;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba p = pixel(x, y);
      data.insert(data.end(), {p.r, p.g, p.b, p.a});
    }
  }
  // The rows are packed without padding, so a stride of 0 lets libpng derive it from the width: 20
  // pixels give 80 bytes.
  if (!png_image_write_to_file(&image, file.c_str(), 0, data.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write PNG fixture");
  }
}

void writeJpeg(const std::filesystem::path& file, int width, int height,
               const std::function<Rgba(int, int)>& pixel) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write JPEG fixture");
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality follows, since the
  // defaults would reset it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba p = pixel(x, y);
      // JPEG has no alpha, so p.a is dropped.
      row[static_cast<size_t>(x) * 3] = p.r;
      row[static_cast<size_t>(x) * 3 + 1] = p.g;
      row[static_cast<size_t>(x) * 3 + 2] = p.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
}

void writeRectsPdf(const std::filesystem::path& file, double width, double height,
                   const std::vector<FilledRect>& rects) {
  PDF* q = PDF_new();
  PDF_begin_document(q, file.c_str(), 0, "");
  PDF_begin_page_ext(q, width, height, "");
  for (const FilledRect& f : rects) {
    PDF_setcolor(q, "fill", "rgb", f.r, f.g, f.b, 0);
    PDF_moveto(q, f.x, f.y);
    // Filling closes the outline, so three lines are enough.
    PDF_lineto(q, f.x + f.width, f.y);
    PDF_lineto(q, f.x + f.width, f.y + f.height);
    PDF_lineto(q, f.x, f.y + f.height);
    PDF_fill(q);
  }
  PDF_end_page_ext(q, "");
  PDF_end_document(q, "");
  PDF_delete(q);
}

}  // namespace engine_test
