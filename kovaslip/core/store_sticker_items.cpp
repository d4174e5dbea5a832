/*
 * Sets up a store sticker: filiaalnummer and filiaalnaam share the first line, rit gets the second
 * and also picks the colour, and week and jaar follow. The keys of routeColours must be in upper
 * case, as StickerColorBuilder looks them up that way.
 */
#include "kovaslip/store_sticker_items.hpp"

void addStoreStickerItems(StickerItemsProvider& items,
                          const std::map<std::string, std::string>& routeColours) {
  StickerItemModel nummer("filiaalnummer");
  nummer.setComma(true);
  items.addItem(nummer);
  StickerItemModel naam("filiaalnaam");
  naam.eol = true;
  items.addItem(naam);
  StickerItemModel rit("rit");
  rit.color = true;
  rit.eol = true;
  rit.colors = routeColours;
  items.addItem(rit);
  StickerItemModel week("week");
  week.setComma(true);
  items.addItem(week);
  StickerItemModel jaar("jaar");
  jaar.setComma(true);
  items.addItem(jaar);
}
