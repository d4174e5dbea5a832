// Any bytes as a form-state file: the bounded read, the JSON object check and the type checks of
// the application's fields, in the order the form takes them.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "pkg_simple_runner/gui_file.hpp"

namespace {

// One private folder per process: the input file is never at a path another user could guess.
const std::filesystem::path& inputFile() {
  static const std::filesystem::path file = [] {
    char folder[] = "/tmp/kv-gui-fuzz-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    return std::filesystem::path(folder) / "duvivedor_x.gui";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& file = inputFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    const auto text = readGuiFileText(file);
    if (!text) std::abort();  // the file was just written
    const auto map = parseGuiText(*text, file);
    for (const char* key : {"file", "projectRoot", "pakketVerdeling"}) guiText(map, key, file);
    guiTextList(map, "pakketVerdelingSheets", file);
    guiText(map, "pakketVerdelingSheet", file);
    guiText(map, "rittenLijst", file);
  } catch (const GuiFileError& e) {
    // A refusal must name the file it refused.
    if (std::string(e.what()).rfind(file.string(), 0) != 0) std::abort();
  }
  return 0;
}
