#pragma once

#include <string>

#include "fake_library.hpp"

namespace pdflibtest {

// Scripted pCOS answers of one imported document on the recording library: the type of a path
// and its value, as text and as number. Paths that are not scripted have the type "null".
class PcosScript {
 public:
  PcosScript(FakeLibrary& fake, int doc) : fake_(fake), doc_(std::to_string(doc)) {
    fake_.answer("PDF_pcos_get_string", "null");
  }
  PcosScript& set(const std::string& path, const std::string& type, const std::string& value = "") {
    fake_.answer(stringCall("type:" + path), type);
    if (!value.empty()) {
      fake_.answer(stringCall(path), value);
      fake_.answer("PDF_pcos_get_number(h, " + doc_ + ", \"" + path + "\")", value);
    }
    return *this;
  }
  PcosScript& length(const std::string& path, int count) {
    fake_.answer("PDF_pcos_get_number(h, " + doc_ + ", \"length:" + path + "\")",
                 std::to_string(count));
    return *this;
  }

 private:
  std::string stringCall(const std::string& path) const {
    return "PDF_pcos_get_string(h, " + doc_ + ", \"" + path + "\")";
  }
  FakeLibrary& fake_;
  std::string doc_;
};

}  // namespace pdflibtest
