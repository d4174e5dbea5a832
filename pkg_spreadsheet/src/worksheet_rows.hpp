#pragma once

#include <functional>
#include <pugixml.hpp>
#include <string>

namespace vx {

// Calls `onRow` for every direct child "row" of the first "sheetData" of a worksheet part, in
// order. The rows are parsed a slice at a time, so that a large sheet never sits in memory as one
// document tree; the rest of the part is parsed as a document of its own and checked like any
// other part. Throws SpreadsheetFormatError for a part that is not UTF-8, not well-formed, or
// lacks the "worksheet" or "sheetData" element.
void forEachWorksheetRow(std::string text, const std::string& partName,
                         const std::function<void(pugi::xml_node)>& onRow);

}  // namespace vx
