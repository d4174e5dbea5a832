#include "raster_image.hpp"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

// Refused before any pixel buffer is made: a small compressed file may claim a size whose
// samples would not fit the machine.
void checkPixelCount(const std::string& path, const char* format, std::uint64_t width,
                     std::uint64_t height) {
  if (width == 0 || height == 0 || width * height > RasterImage::kMaxPixels) {
    throw EngineError(std::string(format) + " image '" + path + "' claims " +
                      std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, more than the limit of " + std::to_string(RasterImage::kMaxPixels) +
                      " pixels");
  }
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EngineError("Cannot open image file '" + path + "'");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PngReader {
  const std::string* data;
  size_t offset = 0;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  if (reader->offset + length > reader->data->size()) png_error(png, "file ends early");
  std::copy_n(reader->data->data() + reader->offset, length, reinterpret_cast<char*>(out));
  reader->offset += length;
}

void pngFail(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = message;
  png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

RasterImage readPng(const std::string& path, const std::string& data) {
  std::string error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngFail, pngWarn);
  png_infop info = png_create_info_struct(png);
  PngReader reader{&data};
  RasterImage image;
  image.type = "png";
  std::vector<png_bytep> rows;
  std::string pixels;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw EngineError("Cannot read PNG image '" + path + "': " + error);
  }
  png_set_read_fn(png, &reader, pngRead);
  // libpng keeps text, profiles and palettes of suggestions, each at the size its header claims
  // (a few bytes may claim gigabytes) and decompressed; none of them is drawn, so they are
  // skipped, and any other chunk kept is bounded.
  static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
  png_set_chunk_malloc_max(png, 8 << 20);
  png_read_info(png, info);
  // Thrown from here the error would skip the clean-up below; keep it for after the jump.
  try {
    checkPixelCount(path, "PNG", png_get_image_width(png, info), png_get_image_height(png, info));
  } catch (const EngineError&) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  // Everything becomes 8-bit gray or RGB, with an 8-bit alpha channel when the file has one.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  int channels = png_get_channels(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  pixels.resize(rowBytes * static_cast<size_t>(image.height));
  rows.resize(static_cast<size_t>(image.height));
  for (size_t y = 0; y < rows.size(); ++y)
    rows[y] = reinterpret_cast<png_bytep>(&pixels[y * rowBytes]);
  png_read_image(png, rows.data());
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
    image.resX = resX * 0.0254;
    image.resY = resY * 0.0254;
  }
  png_destroy_read_struct(&png, &info, nullptr);

  bool hasAlpha = channels == 2 || channels == 4;
  image.components = channels >= 3 ? 3 : 1;
  size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (!hasAlpha) {
    image.samples = std::move(pixels);
    return image;
  }
  image.samples.reserve(count * static_cast<size_t>(image.components));
  image.alpha.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char* px = &pixels[i * static_cast<size_t>(channels)];
    image.samples.append(px, static_cast<size_t>(image.components));
    image.alpha.push_back(px[channels - 1]);
  }
  return image;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

void jpegWarning(j_common_ptr info, int level) {
  // Level -1 is a warning about damaged data (a file that ends early, a corrupt segment):
  // libjpeg would go on with made-up pixels, the PDF would show a broken image.
  if (level < 0) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
  }
}

// The whole image is decoded once, a row at a time, to prove the data sound; the compressed
// bytes then go into the PDF unchanged.
RasterImage readJpeg(const std::string& path, std::string data) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFail;
  error.manager.emit_message = jpegWarning;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    throw EngineError("Cannot read JPEG image '" + path + "': " + error.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  // Thrown from here the error would leave libjpeg's memory behind.
  try {
    checkPixelCount(path, "JPEG", info.image_width, info.image_height);
  } catch (const EngineError&) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  // One row from libjpeg's own pool, which jpeg_destroy_decompress frees also after an error.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
      info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
  jpeg_finish_decompress(&info);
  RasterImage image;
  image.type = "jpeg";
  image.width = static_cast<int>(info.image_width);
  image.height = static_cast<int>(info.image_height);
  image.components = info.num_components;
  image.adobeInverted = info.saw_Adobe_marker && info.num_components == 4;
  if (info.saw_JFIF_marker && info.density_unit == 1) {
    image.resX = info.X_density;
    image.resY = info.Y_density;
  } else if (info.saw_JFIF_marker && info.density_unit == 2) {
    image.resX = info.X_density * 2.54;
    image.resY = info.Y_density * 2.54;
  }
  jpeg_destroy_decompress(&info);
  if (image.components != 1 && image.components != 3 && image.components != 4) {
    throw EngineError("JPEG image '" + path + "' has " + std::to_string(image.components) +
                      " colour components");
  }
  image.dct = true;
  image.samples = std::move(data);
  return image;
}

}  // namespace

RasterImage RasterImage::read(const std::string& path) { return decode(path, readAll(path)); }

RasterImage RasterImage::decode(const std::string& path, std::string data) {
  static const std::string pngSignature = "\x89PNG\r\n\x1a\n";
  if (data.compare(0, pngSignature.size(), pngSignature) == 0) return readPng(path, data);
  if (data.size() > 2 && static_cast<unsigned char>(data[0]) == 0xFF &&
      static_cast<unsigned char>(data[1]) == 0xD8) {
    return readJpeg(path, std::move(data));
  }
  throw EngineError("Image file '" + path + "' is neither PNG nor JPEG");
}

}  // namespace pdf_engine
