// Any text as the JSON form of a token tree, read back into data tokens. The trees the system
// reads are built by its own code, never nested deeply; deeper texts only test the JSON library.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>

#include "data_token_factory.hpp"
#include "pkg_pdflib_interfaces/value_dump.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pdflib::tokens::testing::DataTokenFactory factory;
  int depth = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '[' || data[i] == '{') {
      if (++depth > 64) return 0;
    } else if (data[i] == ']' || data[i] == '}') {
      --depth;
    }
  }
  const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    const auto value = pdflib::fromOrderedJson(json);
    if (const auto map = value.asMap()) factory.fromJson(*map);
  } catch (const std::exception&) {
  }
  return 0;
}
