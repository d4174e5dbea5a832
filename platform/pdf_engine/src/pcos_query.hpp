#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>

namespace pdf_engine {

// Path queries over the objects of an imported PDF. A path starts at the trailer ("/Info",
// "/Root/...") or at the page list ("pages", "pages[2]/..."); parts are dictionary keys split by
// "/" and array or dictionary positions in brackets; ".key" after a dictionary position names the
// key. A page answers its own keys (inherited ones too), "width" and "height" of its visible
// box, and "blocks", its Block dictionary. The prefix "type:" answers the type name ("null" for
// a missing object), "length:" the number of elements (0 for a missing object).
class PcosQuery {
 public:
  explicit PcosQuery(QPDF& pdf) : pdf_(pdf) {}

  // Throw EngineError for a malformed path, a page that does not exist, or a value of the wrong
  // kind (a missing object has no value).
  double number(std::string_view path);
  std::string text(std::string_view path);

 private:
  struct Node {
    enum class Kind { Object, Pages, Page, Number, Key } kind = Kind::Object;
    QPDFObjectHandle object;  // Object and Page
    double value = 0;         // Number
    std::string key;          // Key
  };

  Node resolve(std::string_view path);
  Node child(const Node& node, const std::string& key, std::string_view path);
  Node element(const Node& node, int index, std::string_view path);
  static std::string typeName(const Node& node);
  static int length(const Node& node, std::string_view path);

  QPDF& pdf_;
};

}  // namespace pdf_engine
