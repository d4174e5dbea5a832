// svg-render FILE: draws an SVG file into a one-page PDF for the engine. It runs as a process of
// its own because the SVG library aborts the whole process on some malformed files; here that
// ends this process only, and the engine reports the file.
//
// Output on success (exit 0): a line "WIDTH HEIGHT" in points, then the PDF's bytes.
// On failure (exit 1): the reason on standard error.
#include <cairo-pdf.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// SVG files are drawings of a page or less; a larger file is not one.
constexpr off_t kMaxSvgBytes = 64 << 20;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  // No teardown: the libraries' caches die with the process.
  _exit(1);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the whole file, refusing anything but a regular file of sane size (a FIFO would block).
std::string readSvg(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail("Cannot read SVG file '" + path + "': " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fail("Cannot read SVG file '" + path + "': not a regular file");
  }
  if (st.st_size > kMaxSvgBytes) fail("Cannot read SVG file '" + path + "': larger than 64 MiB");
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("Cannot read SVG file '" + path + "': " + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: svg-render FILE");
  const std::string path = argv[1];
  const std::string svg = readSvg(path);

  GError* error = nullptr;
  std::unique_ptr<GInputStream, decltype(&g_object_unref)> stream(
      g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr),
      g_object_unref);
  // Relative references inside the drawing (images) resolve against the file's folder.
  std::unique_ptr<GFile, decltype(&g_object_unref)> base(g_file_new_for_path(path.c_str()),
                                                         g_object_unref);
  std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
      rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr,
                                       &error),
      g_object_unref);
  if (!handle) {
    fail("Cannot read SVG file '" + path + "': " + (error ? error->message : "unknown error"));
  }
  // Sizes in SVG units are CSS pixels; at 72 dpi one pixel is one point.
  rsvg_handle_set_dpi(handle.get(), 72);
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
    RsvgRectangle viewport{0, 0, 0, 0}, logical{}, ink{};
    if (rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, &viewport, &ink, &logical,
                                           nullptr)) {
      width = logical.x + logical.width;
      height = logical.y + logical.height;
    }
  }
  if (!(width > 0) || !(height > 0)) fail("SVG file '" + path + "' has no size");

  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &pdf, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, width, height};
  gboolean drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (!drawn || status != CAIRO_STATUS_SUCCESS) {
    fail("Cannot draw SVG file '" + path +
         "': " + (error ? error->message : cairo_status_to_string(status)));
  }

  char size[64];
  int length = std::snprintf(size, sizeof size, "%.17g %.17g\n", width, height);
  if (!writeAll(STDOUT_FILENO, size, static_cast<std::size_t>(length)) ||
      !writeAll(STDOUT_FILENO, pdf.data(), pdf.size())) {
    fail("Cannot hand over the drawing of SVG file '" + path + "'");
  }
  _exit(0);
}
