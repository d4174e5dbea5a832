#pragma once

#include <string>

#include "zip_builder.hpp"

namespace kvtest {

// A small ODS workbook of one table named `tableName` whose content is `tableXml` (its rows).
inline std::string odsWithTable(const std::string& tableName, const std::string& tableXml) {
  return makeZip(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml",
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"" +
            tableName + "\">" + tableXml +
            "</table:table></office:spreadsheet></office:body></office:document-content>"}});
}

}  // namespace kvtest
