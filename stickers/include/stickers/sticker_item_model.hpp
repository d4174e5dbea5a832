#pragma once

#include <map>
#include <string>

// One item of a sticker's text: which column's cell is shown and what follows it.
class StickerItemModel {
 public:
  explicit StickerItemModel(std::string column) : column(std::move(column)) {}

  std::string column;
  bool eol = false;
  bool space = false;
  bool color = false;
  std::string prefix;
  std::string suffix;
  // Hex colour by upper-cased cell value.
  std::map<std::string, std::string> colors;

  bool comma() const { return comma_; }
  // Switching the comma on switches the blank off.
  void setComma(bool value) {
    comma_ = value;
    if (value) space = false;
  }

  // "column", "eol", "comma", "space", "color", "prefix", "suffix", "colors" as JSON text.
  std::string toString() const;

 private:
  bool comma_ = false;
};
