#pragma once

#include <map>
#include <string>

#include "stickers/sticker_items_provider.hpp"

// The items of a store's sticker: "number, name", the route (coloured by routeColours, hex by
// upper-cased route), then "week, year".
void addStoreStickerItems(StickerItemsProvider& items,
                          const std::map<std::string, std::string>& routeColours);
