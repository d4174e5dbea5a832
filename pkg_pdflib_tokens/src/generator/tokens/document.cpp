/*
 * Describes the document fields and builds a document from its children, two file names and a set
 * of remaining fields.
 */
#include "pkg_pdflib_tokens/document.hpp"

namespace pdflib::tokens {

const FieldTable<DocumentFields>& DocumentFields::table() {
  // Most text entries default to empty, but options falls back to a ready-made option string, so a
  // replacement must repeat any of those settings it wants to keep.
  static const FieldTable<DocumentFields> table = {
      {"filename", &DocumentFields::filename, Write::Always, FieldDefault::text("")},
      {"intermediate", &DocumentFields::intermediate, Write::Always, FieldDefault::text("")},
      {"tempdirname", &DocumentFields::tempdirname, Write::Always, FieldDefault::text("")},
      {"options", &DocumentFields::options, Write::Always,
       FieldDefault::text("optimize=true linearize=true objectstreams={other}")},
      {"author", &DocumentFields::author, Write::Always, FieldDefault::text("")},
      {"title", &DocumentFields::title, Write::Always, FieldDefault::text("")},
      {"subject", &DocumentFields::subject, Write::Always, FieldDefault::text("")},
      {"imposition", &DocumentFields::imposition, Write::Always, FieldDefault::text("")},
      {"metadata", &DocumentFields::metadata, Write::Always, FieldDefault::text("")},
      {"filenamecomposer", &DocumentFields::filenamecomposer, Write::Always,
       FieldDefault::text("")},
      {"comment", &DocumentFields::comment, Write::WhenSet, {}},
      {"children", &DocumentFields::children, Write::Always, {}},
  };
  return table;
}

// The assignments run after the base has taken over fields, so children, filename and intermediate
// from the argument list replace the same members in fields, even when they are empty.
Document::Document(TokenList children, std::string filename, std::string intermediate,
                   DocumentFields fields)
    : DataToken(std::move(fields)) {
  DocumentFields::children = std::move(children);
  DocumentFields::filename = std::move(filename);
  DocumentFields::intermediate = std::move(intermediate);
}

}  // namespace pdflib::tokens
