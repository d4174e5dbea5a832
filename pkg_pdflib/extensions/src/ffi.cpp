#include <cstring>
#include <pkg_pdflib/extensions/ffi.hpp>

namespace pdflib {

char* NativeArena::allocate(std::size_t bytes) {
  blocks_.push_back(std::make_unique<char[]>(bytes));
  return blocks_.back().get();
}

char* StringExtensions::toChar(std::string_view text, NativeArena& arena) {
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
