#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pdflib {

// Memory for the texts of one native call: everything taken from it is released together when
// the arena goes, so no native text outlives the call that needed it.
class NativeArena {
 public:
  NativeArena() = default;
  NativeArena(const NativeArena&) = delete;
  NativeArena& operator=(const NativeArena&) = delete;

  char* allocate(std::size_t bytes);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
};

// A pointer of a kind that is no 8-bit character kind was asked to be decoded as text.
class UnsupportedNativeKindError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace StringExtensions {
// `text` (UTF-8) with a terminating NUL byte, in memory of `arena`; invalid_argument when
// `text` itself holds one.
char* toChar(std::string_view text, NativeArena& arena);
}  // namespace StringExtensions

namespace PointerExtensions {

namespace detail {
std::string decode(const char* pointer);
template <class T>
constexpr const char* kindName() {
  if constexpr (std::is_same_v<T, std::int16_t>)
    return "Int16";
  else if constexpr (std::is_same_v<T, std::uint16_t>)
    return "Uint16";
  else if constexpr (std::is_same_v<T, std::int32_t>)
    return "Int32";
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return "Uint32";
  else if constexpr (std::is_same_v<T, std::int64_t>)
    return "Int64";
  else if constexpr (std::is_same_v<T, std::uint64_t>)
    return "Uint64";
  else if constexpr (std::is_same_v<T, float>)
    return "Float";
  else if constexpr (std::is_same_v<T, double>)
    return "Double";
  else if constexpr (std::is_same_v<T, wchar_t>)
    return "WChar";
  else
    return "Unknown";
}
}  // namespace detail

// The bytes up to the first NUL, read as UTF-8. Only the 8-bit character kinds are text;
// any other element kind fails with "<kind> unsupported". A null pointer fails too: there is
// no text to read.
template <class T>
std::string toStr(const T* pointer) {
  using E = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<E, char> || std::is_same_v<E, unsigned char> ||
                std::is_same_v<E, signed char>) {
    return detail::decode(reinterpret_cast<const char*>(pointer));
  } else {
    throw UnsupportedNativeKindError(std::string(detail::kindName<E>()) + " unsupported");
  }
}

}  // namespace PointerExtensions

}  // namespace pdflib
