#pragma once

#include <string>
#include <vector>

#include "kovaslip/kova_duvivedor_text.hpp"
#include "pkg_pdflib/generator/interfaces/i_controller_listener.hpp"
#include "stickers/page_layout_provider.hpp"
#include "stickers/spreadsheet_provider.hpp"
#include "stickers/sticker_items_provider.hpp"

// What a sticker is built from: the sheet's rows, read once, and the items.
class StickerRowBuilder {
 public:
  StickerRowBuilder(SpreadsheetProvider& sheet, StickerItemsProvider& items)
      : sheet_(sheet), items_(items), rows_(sheet.rows()) {}

 protected:
  SpreadsheetProvider& sheet_;
  StickerItemsProvider& items_;
  std::vector<std::vector<std::string>> rows_;
};

// The text of one row's sticker: the items' cells joined, one paragraph per line.
class StickerTextBuilder : public StickerRowBuilder {
 public:
  using StickerRowBuilder::StickerRowBuilder;
  std::string build(int index) const;
};

// The colour of one row's sticker as "rgba(r,g,b,alpha)".
class StickerColorBuilder : public StickerRowBuilder {
 public:
  using StickerRowBuilder::StickerRowBuilder;
  std::string build(int index) const;
};

// Renders the sticker sheet PDF beside the data file.
class PdfBuilder : public pdflib::generator::IControllerListener {
 public:
  // Failure texts in the language of `texts`; English without.
  PdfBuilder(SpreadsheetProvider& sheet, StickerItemsProvider& items, PageLayoutProvider& layout,
             const KovaDuvivedorText* texts = nullptr);

  // The PDF's path, or the text of a failure while playing (or of sticker data that could not be
  // read back). Fails for errors before the play.
  std::string build();

  vx::Future<void> onControllerStartDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerStartPage() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndPage() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerError(const std::string&) override {
    return vx::Future<void>::value();
  }

 private:
  SpreadsheetProvider& sheet_;
  StickerItemsProvider& items_;
  PageLayoutProvider& layout_;
  const KovaDuvivedorText* texts_;
};
