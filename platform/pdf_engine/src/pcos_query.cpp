/*
 * Walks a textual path over qpdf objects one step at a time and turns the end point into a number
 * or a text. The two public calls take off a "type:" or "length:" prefix and hand the rest to
 * resolve, which passes each key to child and each bracketed position to element. A Node carries
 * the state between steps, and its kind decides which steps may follow. An object that is missing
 * under a dictionary or array travels on as null and does not stop the walk; it fails only when
 * its value is asked for.
 */
#include "pcos_query.hpp"

#include <cmath>
#include <limits>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <vector>

#include "engine_error.hpp"
#include "option_list.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

EngineError badPath(std::string_view path, const std::string& why) {
  return EngineError("pCOS path '" + std::string(path) + "': " + why);
}

// A page key looked up the page tree upwards, as PDF inherits it.
QPDFObjectHandle inherited(QPDFObjectHandle page, const std::string& key) {
  // The limit of 64 levels ends the climb when the /Parent links form a loop.
  for (int depth = 0; depth < 64 && page.isDictionary(); ++depth) {
    if (page.hasKey(key)) return page.getKey(key);
    // Just these four keys pass from a page tree node to its pages; for another key the page alone
    // is asked.
    if (key != "/MediaBox" && key != "/CropBox" && key != "/Resources" && key != "/Rotate") break;
    page = page.getKey("/Parent");
  }
  return QPDFObjectHandle::newNull();
}

// An entry that is not a number counts as 0. The caller has checked that the box has four entries.
double boxNumber(QPDFObjectHandle box, int index) {
  QPDFObjectHandle item = box.getArrayItem(index);
  return item.isNumber() ? item.getNumericValue() : 0;
}

}  // namespace

PcosQuery::Node PcosQuery::child(const Node& node, const std::string& key, std::string_view path) {
  Node result;
  if (node.kind == Node::Kind::Page) {
    if (key == "width" || key == "height") {
      QPDFObjectHandle box = inherited(node.object, "/CropBox");
      if (!box.isArray()) box = inherited(node.object, "/MediaBox");
      if (!box.isArray() || box.getArrayNItems() != 4) throw badPath(path, "the page has no box");
      double size = key == "width" ? boxNumber(box, 2) - boxNumber(box, 0)
                                   : boxNumber(box, 3) - boxNumber(box, 1);
      result.kind = Node::Kind::Number;
      // A box may name its corners in either order: [595 842 0 0] gives 0 - 595 = -595, and the
      // width is still 595.
      result.value = std::fabs(size);
      return result;
    }
    if (key == "blocks") {
      QPDFObjectHandle page = node.object;
      QPDFObjectHandle blocks =
          page.getKey("/PieceInfo").getKey("/PDFlib").getKey("/Private").getKey("/Blocks");
      // Anything but a dictionary becomes null, so a page without Blocks has the length 0 and the
      // type "null".
      result.object = blocks.isDictionary() ? blocks : QPDFObjectHandle::newNull();
      return result;
    }
    // The annotations are asked for in lower case, as the other page pseudo keys.
    result.object = inherited(node.object, key == "annots" ? "/Annots" : "/" + key);
    // A page box the page lacks is its crop box, which defaults to the media box (as PDF says).
    if (result.object.isNull() && (key == "TrimBox" || key == "BleedBox" || key == "ArtBox")) {
      result.object = inherited(node.object, "/CropBox");
    }
    // Second step of the fallback, which also serves CropBox itself. For TrimBox on a page with
    // just a /MediaBox, the lookups of /TrimBox and /CropBox both give null and the media box is
    // the answer.
    if (result.object.isNull() &&
        (key == "CropBox" || key == "TrimBox" || key == "BleedBox" || key == "ArtBox")) {
      result.object = inherited(node.object, "/MediaBox");
    }
    return result;
  }
  // A computed number such as "width" and the bare page list have no keys, so "pages[0]/width/x"
  // ends here.
  if (node.kind != Node::Kind::Object) throw badPath(path, "'" + key + "' has no parent object");
  QPDFObjectHandle dict = node.object;
  if (dict.isStream()) dict = dict.getDict();
  // A key of null, an array or a plain value is null as well, which lets a path run on through
  // missing objects.
  if (!dict.isDictionary()) {
    result.object = QPDFObjectHandle::newNull();
    return result;
  }
  QPDFObjectHandle value = dict.getKey("/" + key);
  // Block rectangles are stored under /Rect; readers ask for them as "rect".
  if (value.isNull() && key == "rect") value = dict.getKey("/Rect");
  result.object = value;
  return result;
}

// Positions count from 0. A page that does not exist throws, while a position outside an array or
// dictionary gives null.
PcosQuery::Node PcosQuery::element(const Node& node, int index, std::string_view path) {
  Node result;
  if (node.kind == Node::Kind::Pages) {
    std::vector<QPDFObjectHandle> pages = pdf_.getAllPages();
    if (index < 0 || index >= static_cast<int>(pages.size())) {
      throw badPath(path, "page index " + std::to_string(index) + " does not exist");
    }
    result.kind = Node::Kind::Page;
    result.object = pages[static_cast<size_t>(index)];
    return result;
  }
  if (node.kind != Node::Kind::Object) throw badPath(path, "an index of a value");
  QPDFObjectHandle object = node.object;
  if (object.isArray()) {
    result.object = index >= 0 && index < object.getArrayNItems() ? object.getArrayItem(index)
                                                                  : QPDFObjectHandle::newNull();
    return result;
  }
  if (object.isStream()) object = object.getDict();
  if (object.isDictionary()) {
    // The map is sorted by key, so positions follow key order and not the order in the file. Null
    // entries are skipped just as length() skips them, so the positions run from 0 to length - 1:
    // with /A null, /B 1 and /C 2, position 0 is B and position 1 is C.
    std::map<std::string, QPDFObjectHandle> items = object.getDictAsMap();
    int i = 0;
    for (auto& [key, value] : items) {
      if (value.isNull()) continue;
      if (i++ == index) {
        result.object = value;
        // Kept without its slash for a ".key" request; resolve takes an empty key to mean that the
        // last step was no dictionary position.
        result.key = key.substr(1);
        return result;
      }
    }
  }
  result.object = QPDFObjectHandle::newNull();
  return result;
}

PcosQuery::Node PcosQuery::resolve(std::string_view path) {
  std::string_view rest = path;
  bool wantKey = false;
  // The suffix comes off before the path is split, so a final ".key" is read as the request and
  // not as part of a name.
  if (rest.size() > 4 && rest.substr(rest.size() - 4) == ".key") {
    wantKey = true;
    rest.remove_suffix(4);
  }
  Node node;
  bool first = true;
  // The trailer takes the place of the first step, so the first part is already looked up as a key
  // in it.
  if (!rest.empty() && rest.front() == '/') {
    node.object = pdf_.getTrailer();
    rest.remove_prefix(1);
    first = false;
  }
  if (rest.empty()) throw badPath(path, "empty");
  bool lastWasIndex = false;
  // Each round takes one part up to the next slash. "pages[2]/annots[0]" gives "pages" with index
  // 2, which is the third page, then the key "annots" of that page with index 0. One slash at the
  // end leaves nothing to read and is ignored, but an empty part between two slashes is refused.
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    size_t bracket = part.find('[');
    std::string name(part.substr(0, bracket));
    if (first) {
      if (name != "pages") throw badPath(path, "unknown object '" + name + "'");
      node.kind = Node::Kind::Pages;
      first = false;
    } else {
      if (name.empty()) throw badPath(path, "empty key");
      node = child(node, name, path);
    }
    // Reset for each part, so that ".key" is accepted only when the path ends in a position.
    lastWasIndex = false;
    // One part may have several indexes in a row, as in "a[1][2]", each applied to the result of
    // the one before.
    while (bracket != std::string_view::npos) {
      size_t close = part.find(']', bracket);
      if (close == std::string_view::npos) throw badPath(path, "unclosed bracket");
      auto index = OptionList::parseNumber(part.substr(bracket + 1, close - bracket - 1));
      // A negative whole number passes here; element decides what it means.
      if (!index || *index != std::floor(*index)) throw badPath(path, "index is no whole number");
      // No array or page tree holds more items than an int counts; larger numbers (and
      // infinity) would not survive the cast.
      if (std::fabs(*index) > std::numeric_limits<int>::max()) {
        throw badPath(path, "index out of range");
      }
      node = element(node, static_cast<int>(*index), path);
      lastWasIndex = true;
      bracket = close + 1 < part.size() ? close + 1 : std::string_view::npos;
      if (bracket != std::string_view::npos && part[bracket] != '[') {
        throw badPath(path, "text after an index");
      }
    }
  }
  if (wantKey) {
    // A position in an array leaves the key empty and is refused here, as is a null result past
    // the end of a dictionary.
    if (!lastWasIndex || node.key.empty())
      throw badPath(path, "'.key' needs a dictionary position");
    Node key;
    key.kind = Node::Kind::Key;
    key.key = node.key;
    return key;
  }
  return node;
}

std::string PcosQuery::typeName(const Node& node) {
  switch (node.kind) {
    case Node::Kind::Pages:
      return "array";
    case Node::Kind::Page:
      return "dict";
    case Node::Kind::Number:
      return "number";
    case Node::Kind::Key:
      return "name";
    case Node::Kind::Object:
      break;
  }
  QPDFObjectHandle o = node.object;
  if (o.isNull()) return "null";
  if (o.isBool()) return "boolean";
  if (o.isNumber()) return "number";
  if (o.isName()) return "name";
  if (o.isString()) return "string";
  if (o.isArray()) return "array";
  if (o.isStream()) return "stream";
  if (o.isDictionary()) return "dict";
  return "null";
}

// `path` serves the error texts only. Null entries of a dictionary are left out of the count, in
// step with element.
int PcosQuery::length(const Node& node, std::string_view path) {
  QPDFObjectHandle o = node.object;
  if (node.kind == Node::Kind::Page) return static_cast<int>(o.getKeys().size());
  if (node.kind != Node::Kind::Object) throw badPath(path, "a value has no length");
  if (o.isNull()) return 0;
  if (o.isArray()) return o.getArrayNItems();
  if (o.isStream()) o = o.getDict();
  if (o.isDictionary()) {
    int count = 0;
    for (auto& [key, value] : o.getDictAsMap()) count += value.isNull() ? 0 : 1;
    return count;
  }
  throw badPath(path, "a " + typeName(node) + " has no length");
}

double PcosQuery::number(std::string_view path) {
  if (path.substr(0, 7) == "length:") {
    std::string_view inner = path.substr(7);
    // The bare page list is counted here, because length() refuses a node of kind Pages.
    if (inner == "pages") return static_cast<double>(pdf_.getAllPages().size());
    // Resolves the path without its prefix, but hands on the full one so that an error from
    // length() quotes what the caller wrote.
    return length(resolve(inner), path);
  }
  if (path.substr(0, 5) == "type:") throw badPath(path, "a type is a text");
  Node node = resolve(path);
  if (node.kind == Node::Kind::Number) return node.value;
  if (node.kind == Node::Kind::Object) {
    QPDFObjectHandle o = node.object;
    if (o.isNumber()) return o.getNumericValue();
    // Booleans count as 1 and 0 here, while text() gives "true" and "false".
    if (o.isBool()) return o.getBoolValue() ? 1 : 0;
  }
  throw badPath(path, "a " + typeName(node) + " is not a number");
}

std::string PcosQuery::text(std::string_view path) {
  if (path.substr(0, 5) == "type:") {
    std::string_view inner = path.substr(5);
    if (inner == "pages") return "array";
    return typeName(resolve(inner));
  }
  // The whole path goes on, prefix included, because number() takes the prefix off itself.
  if (path.substr(0, 7) == "length:") return pdfNumber(number(path));
  Node node = resolve(path);
  switch (node.kind) {
    case Node::Kind::Number:
      return pdfNumber(node.value);
    case Node::Kind::Key:
      return node.key;
    case Node::Kind::Object: {
      QPDFObjectHandle o = node.object;
      if (o.isString()) return o.getUTF8Value();
      // qpdf returns names with their leading slash, which is not part of the answer.
      if (o.isName()) return o.getName().substr(1);
      if (o.isBool()) return o.getBoolValue() ? "true" : "false";
      if (o.isNumber()) return pdfNumber(o.getNumericValue());
      break;
    }
    default:
      break;
  }
  throw badPath(path, "a " + typeName(node) + " is not a text");
}

}  // namespace pdf_engine
