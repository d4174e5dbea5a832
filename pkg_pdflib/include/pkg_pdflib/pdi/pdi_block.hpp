#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <pkg_pdflib/pdi/block_value.hpp>
#include <pkg_pdflib/vo/box_placement.hpp>
#include <pkg_pdflib_enums/block_sub_type.hpp>
#include <pkg_pdflib_enums/fit_orientation.hpp>
#include <set>
#include <string>
#include <vector>

namespace pdflib {

class PdiPage;

// A pCOS value of a type that the query cannot read ("Unknown type <type>").
class UnknownTypeError : public vx::Exception {
 public:
  explicit UnknownTypeError(const std::string& type)
      : vx::Exception("Unknown type " + type), type(type) {}
  std::string type;
};

// One Block of an imported page, read through the pCOS queries of the page's document. Every
// path is read at most once through the wrapper; the maps are built once and stay readable
// after the document is closed. The page (and its document and wrapper) must outlive it.
class PdiBlock {
 public:
  PdiBlock(std::int64_t index, PdiPage& page) : page(page), index(index) {}

  // The 11 dimension entries and the 108 properties (the keys of the property table), built on
  // first use; a failing property fails the call and leaves the map unbuilt.
  const BlockDim& getBlockDim();
  const BlockProps& getBlockProps();
  // One property of the table by its key, read afresh from the caches; vx::ArgumentError for a
  // key outside the table.
  BlockValue property(const std::string& key);
  // The keys of the property table in order.
  static std::vector<std::string> propertyKeys();

  std::string getName();
  std::string getType();
  BlockSubType getSubType();
  std::string getField();
  // "/rect[0]" to "/rect[3]" as stored.
  double getLLX();
  double getLLY();
  double getURX();
  double getURY();
  // The top-left corner measured from the page's top-left corner, Y growing downwards.
  double getX();
  double getY();
  double getWidth();
  double getHeight();
  BoxPosition getPosition();
  BoxSize getSize();
  BoxPlacement getPlacement();
  FitOrientation getFitOrientation();

  PdiPage& page;
  const std::int64_t index;

 private:
  struct Readers;
  friend struct Readers;

  std::string path(const std::string& key) const;
  std::string _pcos_get_string(const std::string& key);
  double _pcos_get_number(const std::string& key);
  std::string _pcos_get_type(const std::string& key);
  std::int64_t _pcos_get_length();
  // A number, or none (logged at SEVERE once) when the Block holds a keyword there.
  std::optional<double> numberUnlessKeyword(const std::string& key);
  void reportUndefined(const std::string& key, const std::string& why);

  std::map<std::string, double> numberCache;
  std::map<std::string, std::string> textCache;
  std::map<std::string, std::string> typeCache;
  std::map<std::string, std::int64_t> lengthCache;
  std::set<std::string> reported_;
  std::optional<BlockDim> blockDim;
  std::optional<BlockProps> blockProps;
};

}  // namespace pdflib
