/*
 * Saves the stores' sticker data as a tab-separated file in the project root and has a PDF sheet
 * made from it. _writeStickers sorts the stores, writes and announces the data file, then
 * describes the data, the page layout and the route colours to three providers that go to the
 * stickerSheet callable. The data file comes first because the spreadsheet provider refers to it
 * by path.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

#include "kova_stack_generator/aflever_volgorde.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/store_sticker_items.hpp"
#include "pkg_colors/color_conversions.hpp"
#include "pkg_core/directory_extension.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_simple_runner/send_port_extension.hpp"

namespace {

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Week and year from the order info: the part before its last comma, "_" read as ",".
std::vector<std::string> campaignPieces(const std::string& orderInfo) {
  // "12_2025, rest" gives the head "12_2025", which is read as "12,2025" and cut into "12" and
  // "2025". Without a comma the whole text is the head.
  const auto comma = orderInfo.rfind(',');
  std::string head = comma == std::string::npos ? orderInfo : orderInfo.substr(0, comma);
  std::replace(head.begin(), head.end(), '_', ',');
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const auto at = head.find(',', start);
    pieces.push_back(
        StringExtension::trimAll(head.substr(start, at == std::string::npos ? at : at - start)));
    // The check comes after the push, so the last piece is kept and even an empty head gives one
    // piece.
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

}  // namespace

void KovaDuvivedorWorker::_writeStickers(std::vector<FiliaalInfo> stores,
                                         const std::string& orderInfo) {
  const auto& p = parameters_;
  const auto dataFile = DirectoryExtension::withChild(
      p.projectRoot, "stickers_" +
                         StringExtension::toLowerAscii(DirectoryExtension::getName(p.projectRoot)) +
                         ".tsv");
  const auto sheetFile = FileExtension::changeExtension(dataFile, "pdf");

  const auto pieces = campaignPieces(orderInfo);
  // The stores came by value, so sorting leaves the caller's order alone; stores that compare
  // equal keep their order.
  std::stable_sort(stores.begin(), stores.end(),
                   [](const auto& a, const auto& b) { return a.compareTo(b) < 0; });
  // These column names are repeated in setHeaderRow below, so change both together. Without stores
  // this row is all that is written.
  std::string text = "filiaalnummer\tfiliaalnaam\trit\tweek\tjaar";
  for (const auto& store : stores) text += "\n" + store.asStickerInfo(pieces);
  FileExtension::writeSyncSafe(dataFile, text);
  SendPortExtension::sendInfo(p.sendPort, p.runnerText->outputFile(dataFile.string()));

  SpreadsheetProvider spreadsheet;
  spreadsheet.setSpreadsheet(dataFile);
  spreadsheet.setSheet("Sheet1");
  spreadsheet.setHeaderRow("filiaalnummer,filiaalnaam,rit,week,jaar");
  spreadsheet.setSkipRows(0);

  PageLayoutProvider layout;
  layout.setWidth(210);
  layout.setHeight(297);
  layout.setColumns(2);
  layout.setRows(8);
  layout.setTemplate(PageLayoutProvider::layouts().front().first);

  std::map<std::string, std::string> routeColours;
  for (const auto& store : stores) {
    // Routes that differ only in case share one entry, and the last such store in sorted order
    // sets its colour.
    routeColours[upper(store.rit)] = vx::CMYK2RGB(AfleverVolgorde::colorForDag(store.rit)).toHex();
  }
  StickerItemsProvider items;
  addStoreStickerItems(items, routeColours);

  // Without a stickerSheet callable the work ends here, with the data file already announced.
  if (!stickerSheet) return;
  const std::string result = stickerSheet(spreadsheet, items, layout);
  std::cout << result << std::endl;
  // The sheet is announced only once it is on disk; a failure reaches the log as an error.
  if (result == sheetFile.string() && std::filesystem::exists(sheetFile)) {
    SendPortExtension::sendInfo(p.sendPort, p.runnerText->outputFile(sheetFile.string()));
  } else {
    SendPortExtension::sendError(p.sendPort, p.duvivedorText->stickerSheetFailed() + result);
  }
}
