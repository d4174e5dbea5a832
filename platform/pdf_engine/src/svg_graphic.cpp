#include "svg_graphic.hpp"

#include <dlfcn.h>
#include <gio/gio.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

// The drawing program lives beside the module that holds the engine: the engine library in
// the bundle, or the program that links the engine in directly.
std::string rendererPath() {
  Dl_info info{};
  std::filesystem::path module;
  if (dladdr(reinterpret_cast<void*>(&SvgGraphic::render), &info) != 0 && info.dli_fname &&
      info.dli_fname[0] == '/') {
    module = info.dli_fname;
  } else {
    std::error_code error;
    module = std::filesystem::read_symlink("/proc/self/exe", error);
  }
  return (module.parent_path() / "svg-render").string();
}

std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "no reason given" : line;
}

template <typename T>
using GPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

struct Bytes {
  GBytes* bytes = nullptr;
  ~Bytes() {
    if (bytes) g_bytes_unref(bytes);
  }
  std::string text() const {
    if (!bytes) return {};
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    return std::string(data ? data : "", size);
  }
};

}  // namespace

SvgGraphic SvgGraphic::render(const std::string& path) {
  // The SVG library aborts the process on some malformed files, so it draws in a process of
  // its own (svg-render); the engine gets the page back as PDF bytes, or the reason.
  const std::string renderer = rendererPath();
  const char* argv[] = {renderer.c_str(), path.c_str(), nullptr};
  GError* error = nullptr;
  GPtr<GSubprocess> child(
      g_subprocess_newv(argv,
                        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                      G_SUBPROCESS_FLAGS_STDERR_PIPE),
                        &error),
      g_object_unref);
  if (!child) {
    std::string why = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw EngineError("Cannot draw SVG file '" + path + "': the SVG renderer " + renderer +
                      " cannot be started: " + why);
  }
  Bytes out, err;
  if (!g_subprocess_communicate(child.get(), nullptr, nullptr, &out.bytes, &err.bytes, &error)) {
    std::string why = error ? error->message : "unknown error";
    g_clear_error(&error);
    g_subprocess_force_exit(child.get());
    g_subprocess_wait(child.get(), nullptr, nullptr);
    throw EngineError("Cannot draw SVG file '" + path + "': " + why);
  }
  g_subprocess_wait(child.get(), nullptr, nullptr);
  if (g_subprocess_get_if_signaled(child.get())) {
    throw EngineError("Cannot draw SVG file '" + path + "': the SVG library failed on it (" +
                      strsignal(g_subprocess_get_term_sig(child.get())) + ")");
  }
  if (!g_subprocess_get_if_exited(child.get()) || g_subprocess_get_exit_status(child.get()) != 0) {
    throw EngineError(firstLine(err.text()));
  }

  std::string bytes = out.text();
  SvgGraphic graphic;
  const std::size_t lineEnd = bytes.find('\n');
  const char* begin = bytes.data();
  const char* end = begin + (lineEnd == std::string::npos ? 0 : lineEnd);
  auto width = std::from_chars(begin, end, graphic.width);
  auto height = width.ec == std::errc() && width.ptr < end && *width.ptr == ' '
                    ? std::from_chars(width.ptr + 1, end, graphic.height)
                    : std::from_chars_result{begin, std::errc::invalid_argument};
  if (lineEnd == std::string::npos || height.ec != std::errc() || height.ptr != end) {
    throw EngineError("Cannot draw SVG file '" + path + "': the SVG renderer answered no drawing");
  }
  bytes.erase(0, lineEnd + 1);
  graphic.pdf = std::move(bytes);
  return graphic;
}

}  // namespace pdf_engine
