#include "svg_graphic.hpp"

#include <dlfcn.h>
#include <gio/gio.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine_error.hpp"
#include "option_list.hpp"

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

// The program's own reason names the file; anything else (a loader's complaint) gets its name.
std::string failureText(const std::string& path, const std::string& reason) {
  std::string line = reason.substr(0, reason.find('\n'));
  if (line.find(path) != std::string::npos) return line;
  return "Cannot draw SVG file '" + path + "': " + (line.empty() ? "no reason given" : line);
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
    throw EngineError(failureText(path, err.text()));
  }

  std::string bytes = out.text();
  // The first line is "WIDTH HEIGHT" in points, the PDF follows.
  const std::size_t lineEnd = bytes.find('\n');
  const std::string_view header(bytes.data(), lineEnd == std::string::npos ? 0 : lineEnd);
  const std::size_t space = header.find(' ');
  const auto width = OptionList::parseNumber(header.substr(0, space));
  const auto height = space == std::string_view::npos
                          ? std::nullopt
                          : OptionList::parseNumber(header.substr(space + 1));
  if (!width || !height) {
    throw EngineError("Cannot draw SVG file '" + path + "': the SVG renderer answered no drawing");
  }
  SvgGraphic graphic;
  graphic.width = *width;
  graphic.height = *height;
  bytes.erase(0, lineEnd + 1);
  graphic.pdf = std::move(bytes);
  return graphic;
}

}  // namespace pdf_engine
