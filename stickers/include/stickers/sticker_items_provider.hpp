/*
 * Keeps sticker items in the order they were added and notifies listeners after each addition;
 * readers receive a copy, so editing it leaves the stored items alone.
 */
#pragma once

#include <vector>

#include "pkg_state_management/vx_change_notifier.hpp"
#include "stickers/sticker_item_model.hpp"

// The ordered items of every sticker.
class StickerItemsProvider : public VXChangeNotifier {
 public:
  void addItem(StickerItemModel item) {
    items_.push_back(std::move(item));
    notifyListeners();
  }
  std::vector<StickerItemModel> items() const { return items_; }

 private:
  std::vector<StickerItemModel> items_;
};
