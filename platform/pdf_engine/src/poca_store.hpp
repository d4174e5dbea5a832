#pragma once

#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>
#include <vector>

#include "option_list.hpp"

namespace pdf_engine {

// PDF object containers built by the caller (dictionaries and arrays of simple values and of
// other containers) until they are written into a document, for instance as a page's Blocks.
// Handles live until they are deleted or the engine goes.
class PocaStore {
 public:
  // Keys: containertype={dict|array} (required), usage=blocks, and optionally a first entry
  // as for insert. Throws EngineError.
  int create(std::string_view optlist);
  // Keys: type={boolean|integer|float|name|string|array|dict}, key (dictionaries), value or
  // values (a list, arrays only), direct (false: a container value becomes an indirect object).
  void insert(int handle, std::string_view optlist);
  // Keys: recursive (false): also deletes the containers inserted into this one.
  void remove(int handle, std::string_view optlist);

  bool isDict(int handle) const;
  // The container as PDF objects of `pdf`.
  QPDFObjectHandle toObject(int handle, QPDF& pdf) const;

 private:
  struct Value {
    std::string type;
    std::string text;    // simple values, as given
    int container = -1;  // array and dict values
    bool direct = true;
  };
  struct Container {
    bool dict = false;
    std::vector<std::pair<std::string, Value>> entries;  // key (dictionaries) and value
  };

  Container& find(int handle);
  const Container& find(int handle) const;
  void insertInto(Container& container, const OptionList& options);
  QPDFObjectHandle valueObject(const Value& value, QPDF& pdf, int depth) const;
  QPDFObjectHandle containerObject(int handle, QPDF& pdf, int depth) const;

  std::map<int, Container> containers_;
  int next_ = 1;
};

}  // namespace pdf_engine
