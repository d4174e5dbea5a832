/*
 * Builds a small workbook package as a string of ZIP bytes. For each sheet and optional part,
 * bytes() adds a relationship and an entry with the part's XML; sheets also get a line in the
 * workbook, tied to the relationship by its id. The workbook and relationship parts grow as open
 * strings and are closed only when handed to makeZip. Names and XML go in unescaped, so the caller
 * must escape them where needed.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zip_builder.hpp"

namespace kvtest {

// A small XLSX workbook: worksheets given by their sheetData rows, optional styles and shared
// strings parts, and optional extra sheets that point at a chart.
struct XlsxFixture {
  std::vector<std::pair<std::string, std::string>> sheets = {};  // name, rows xml
  std::string styles = {};         // whole styles part; empty for none
  std::string sharedStrings = {};  // "<si>" items; empty for no part
  bool chartSheetFirst = false;

  std::string bytes() const {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::string workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"" +
        rel + "\"><sheets>";
    std::vector<std::pair<std::string, std::string>> entries;
    // The chart sheet is listed ahead of the worksheets but leaves their numbering alone: with one
    // worksheet, the workbook's second sheet is still rId1 in worksheets/sheet1.xml.
    if (chartSheetFirst) {
      rels += "<Relationship Id=\"rIdChart\" Type=\"" + rel +
              "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>";
      workbook += "<sheet name=\"Chart\" sheetId=\"99\" r:id=\"rIdChart\"/>";
      entries.emplace_back("xl/chartsheets/sheet1.xml", "<chartsheet/>");
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      // Part names and ids count from one: sheets[0] becomes sheet1.xml, rId1 and sheetId 1.
      const std::string n = std::to_string(i + 1);
      rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
              "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
      workbook +=
          "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
      entries.emplace_back("xl/worksheets/sheet" + n + ".xml",
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                           "2006/main\"><sheetData>" +
                               sheets[i].second + "</sheetData></worksheet>");
    }
    if (!styles.empty()) {
      rels += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
      entries.emplace_back("xl/styles.xml", styles);
    }
    if (!sharedStrings.empty()) {
      rels += "<Relationship Id=\"rIdSS\" Type=\"" + rel +
              "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
      entries.emplace_back("xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>");
    }
    entries.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    entries.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    return makeZip(entries);
  }
};

// A styles part with the given number formats, fills and cell formats.
inline std::string stylesPart(const std::string& numFmts, const std::string& fills,
                              const std::string& cellXfs, bool withCellStyleXfs = true,
                              const std::string& extra = "") {
  // An empty numFmts drops its element, while fills and cellXfs are written even when empty. The
  // cellStyleXfs block holds an xf of its own ahead of cellXfs, so a reader that counted both
  // would be off by one against a cell's style index.
  return "<styleSheet>" + (numFmts.empty() ? "" : "<numFmts>" + numFmts + "</numFmts>") + extra +
         "<fills>" + fills + "</fills>" +
         (withCellStyleXfs ? "<cellStyleXfs><xf numFmtId=\"0\"/></cellStyleXfs>" : "") +
         "<cellXfs>" + cellXfs + "</cellXfs></styleSheet>";
}

}  // namespace kvtest
