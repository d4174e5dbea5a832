// Any text as an engine option list, then every way of reading its values.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "option_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pdf_engine::OptionList;
  try {
    // The list is parsed from a view on the fuzzer's bytes, which stay valid for this whole call.
    const OptionList options =
        OptionList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& item : options.items()) {
      options.tryString(item.key);
      options.tryNumber(item.key);
      options.tryInt(item.key);
      options.tryBool(item.key);
      // A value that is no list or holds no numbers must not end the loop, so that its raw text is
      // still split below. A throw outside this inner try skips the remaining items.
      try {
        options.getList(item.key);
        options.getNumbers(item.key);
      } catch (const std::exception&) {
      }
      for (const auto& leaf : OptionList::splitRaw(item.raw)) OptionList::unescape(leaf);
    }
  } catch (const std::exception&) {
  }
  return 0;
}
