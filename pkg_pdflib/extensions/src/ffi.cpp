/*
 * Turns C++ texts into NUL-terminated memory for the PDF library and back into std::string, with a
 * NativeArena owning that memory.
 */
#include <algorithm>
#include <cstring>
#include <pkg_pdflib/extensions/ffi.hpp>
#include <stdexcept>
#include <string>

namespace pdflib {

char* NativeArena::allocate(std::size_t bytes) {
  // Each block has its own allocation, so growing blocks_ does not move memory handed out earlier.
  blocks_.push_back(std::make_unique<char[]>(bytes));
  return blocks_.back().get();
}

char* StringExtensions::toChar(std::string_view text, NativeArena& arena) {
  // The library would read the text only up to the NUL: refused rather than cut unseen.
  if (text.find('\0') != std::string_view::npos) {
    throw std::invalid_argument(
        "A text for the PDF library holds a NUL byte: '" +
        std::string(text.substr(0, std::min<std::size_t>(text.find('\0'), 60))) + "'...");
  }
  // The extra byte holds the closing NUL, so an empty text still takes one byte.
  char* memory = arena.allocate(text.size() + 1);
  std::memcpy(memory, text.data(), text.size());
  memory[text.size()] = '\0';
  return memory;
}

std::string PointerExtensions::detail::decode(const char* pointer) {
  if (pointer == nullptr) throw std::invalid_argument("Cannot read text from a null pointer");
  return std::string(pointer);
}

}  // namespace pdflib
