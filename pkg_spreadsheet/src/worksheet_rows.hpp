#pragma once

#include <cstddef>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace vx {

// A cell read without a document tree, its texts pointing into the part. Texts hold no character
// references and no CR, so that they are what a parsed document would hold.
struct PlainCell {
  std::string_view r, t, s;
  bool hasR = false, hasT = false, hasS = false;
  // Any child element.
  bool hasContent = false;
  // A "v" child, and its text.
  bool hasV = false;
  std::string_view value;
  // The text of the one "t" element of an "is" child; empty without one.
  std::string_view inlineText;
};

// A row read without a document tree: its "r" attribute and its cells.
struct PlainRow {
  std::string_view r;
  bool hasR = false;
  const PlainCell* cells = nullptr;
  std::size_t cellCount = 0;
};

// Calls `onRow` for every direct child "row" of the first "sheetData" of a worksheet part, in
// order. The rows are parsed a slice at a time, so that a large sheet never sits in memory as one
// document tree; the rest of the part is parsed as a document of its own and checked like any
// other part. Throws SpreadsheetFormatError for a part that is not UTF-8, not well-formed, or
// lacks the "worksheet" or "sheetData" element.
// A slice whose rows are all in the plain form spreadsheet programs write (rows of cells of
// "f", "v" or one inline "t"; no comments, references or CR) is read without a document tree
// and handed to `onPlainRow` instead, row by row; it is only handed over once the whole slice is
// known to be plain, so that errors come in the same order either way. After the first of
// several slices, `onRowsExpected` is told about how many rows the part holds in all.
void forEachWorksheetRow(std::string text, const std::string& partName,
                         const std::function<void(pugi::xml_node)>& onRow,
                         const std::function<void(const PlainRow&)>& onPlainRow,
                         const std::function<void(std::size_t)>& onRowsExpected = {});

}  // namespace vx
