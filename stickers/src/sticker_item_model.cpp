/*
 * Writes a sticker item as compact JSON text; the ordered JSON type keeps the keys in the order
 * assigned here.
 */
#include "stickers/sticker_item_model.hpp"

#include <nlohmann/json.hpp>

std::string StickerItemModel::toString() const {
  nlohmann::ordered_json map;
  map["column"] = column;
  map["eol"] = eol;
  map["comma"] = comma_;
  map["space"] = space;
  map["color"] = color;
  map["prefix"] = prefix;
  map["suffix"] = suffix;
  map["colors"] = colors;
  return map.dump();
}
