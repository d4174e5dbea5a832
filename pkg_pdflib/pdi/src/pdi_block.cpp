/*
 * Reads one Block of an imported page through pCOS paths and derives its geometry, names and
 * orientation from the answers. The low-level readers build a full path from page and Block index,
 * ask for the type, fetch the value when the type suits, and keep the result in a map per kind. An
 * absent value becomes empty text or 0, while an unsuitable type raises UnknownTypeError. The
 * getters rest on these readers, and getBlockDim gathers their results once into a stored summary.
 */
#include <cmath>
#include <limits>
#include <pkg_core/logger.hpp>
#include <pkg_core/string_extension.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_block.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_page.hpp>

namespace pdflib {

namespace {
vx::Logger& blockLogger() { return vx::Logger::get("PdiBlock"); }
}  // namespace

// The key brings its own leading slash: page index 0, Block index 2 and "/rect[0]" give
// "pages[0]/blocks[2]/rect[0]".
std::string PdiBlock::path(const std::string& key) const {
  return "pages[" + std::to_string(page.pageIndex) + "]/blocks[" + std::to_string(index) + "]" +
         key;
}

std::string PdiBlock::_pcos_get_string(const std::string& key) {
  const std::string full = path(key);
  if (auto it = textCache.find(full); it != textCache.end()) return it->second;
  PdiDocument& document = page.document;
  const std::string type = document.wrapper.pcos_get_string(document.handle, "type:" + full);
  std::string text;
  // The value is requested only for types readable as text. A "null" type skips the request and
  // leaves the text empty.
  if (type == "string" || type == "name" || type == "boolean") {
    text = document.wrapper.pcos_get_string(document.handle, full);
  } else if (type != "null") {
    throw UnknownTypeError(type);
  }
  // Absent values are cached too, as empty text. An UnknownTypeError stores nothing, so the same
  // key throws again on the next call.
  return textCache.emplace(full, std::move(text)).first->second;
}

double PdiBlock::_pcos_get_number(const std::string& key) {
  const std::string full = path(key);
  if (auto it = numberCache.find(full); it != numberCache.end()) return it->second;
  PdiDocument& document = page.document;
  const std::string type = document.wrapper.pcos_get_string(document.handle, "type:" + full);
  double number = 0;
  // Booleans are accepted here as well as in the text reader, so such a key can be read either
  // way.
  if (type == "number" || type == "boolean") {
    number = document.wrapper.pcos_get_number(document.handle, full);
  } else if (type != "null") {
    throw UnknownTypeError(type);
  }
  // The largest double stands for "no value".
  if (number == std::numeric_limits<double>::max()) number = 0;
  numberCache.emplace(full, number);
  return number;
}

// For an absent object this returns the text "null", not an empty string, so callers must test for
// that word.
std::string PdiBlock::_pcos_get_type(const std::string& key) {
  const std::string full = path(key);
  if (auto it = typeCache.find(full); it != typeCache.end()) return it->second;
  PdiDocument& document = page.document;
  return typeCache.emplace(full, document.wrapper.pcos_get_string(document.handle, "type:" + full))
      .first->second;
}

// Counts the entries of "/position", which tells whether the fit position has one value for both
// directions or two.
std::int64_t PdiBlock::_pcos_get_length() {
  const std::string full = path("/position");
  if (auto it = lengthCache.find(full); it != lengthCache.end()) return it->second;
  PdiDocument& document = page.document;
  const auto length = static_cast<std::int64_t>(
      document.wrapper.pcos_get_number(document.handle, "length:" + full));
  lengthCache.emplace(full, length);
  return length;
}

std::optional<double> PdiBlock::numberUnlessKeyword(const std::string& key) {
  try {
    return _pcos_get_number(key);
  } catch (const UnknownTypeError& e) {
    // A name is the one mismatch tolerated here; other types are rethrown. An absent value does
    // not get this far: it comes back as 0, not as nullopt.
    if (e.type != "name") throw;
    reportUndefined(key, "holds a keyword where a number is expected");
    return std::nullopt;
  }
}

void PdiBlock::reportUndefined(const std::string& key, const std::string& why) {
  // insert reports false for a key already present, so a Block logs a key once, even if a later
  // reason differs.
  if (!reported_.insert(key).second) return;
  blockLogger().severe("Block '" + getName() + "': " + key + " " + why + "; left undefined");
}

std::string PdiBlock::getName() { return _pcos_get_string("/Name"); }

std::string PdiBlock::getType() { return _pcos_get_string("/Type"); }

BlockSubType PdiBlock::getSubType() {
  const std::string text = _pcos_get_string("/Subtype");
  // A missing subtype is settled before the lookup, so enumByName is not asked for an empty name.
  return text.empty() ? BlockSubType::undefined : enumByName<BlockSubType>(text);
}

std::string PdiBlock::getField() {
  std::string field = _pcos_get_string("/Custom/field");
  return field.empty() ? getName() : field;
}

double PdiBlock::getLLX() { return _pcos_get_number("/rect[0]"); }
double PdiBlock::getLLY() { return _pcos_get_number("/rect[1]"); }
double PdiBlock::getURX() { return _pcos_get_number("/rect[2]"); }
double PdiBlock::getURY() { return _pcos_get_number("/rect[3]"); }

// The rectangle's corners may be stored in either order. With llx 300 and urx 100, x is 100 and
// the width 200.
double PdiBlock::getX() { return std::min(getLLX(), getURX()); }
// PDF measures upwards from the bottom, while y counts down from the top edge of the page: height
// 800, lly 100 and ury 150 give y 650.
double PdiBlock::getY() { return page.getHeight() - std::max(getLLY(), getURY()); }
double PdiBlock::getWidth() { return std::abs(getURX() - getLLX()); }
double PdiBlock::getHeight() { return std::abs(getURY() - getLLY()); }

BoxPosition PdiBlock::getPosition() { return BoxPosition(getX(), getY()); }
BoxSize PdiBlock::getSize() { return BoxSize(getWidth(), getHeight()); }
BoxPlacement PdiBlock::getPlacement() {
  return BoxPlacement::fromObjects(getPosition(), getSize());
}

// Absent text means north, whereas text matching none of the four directions gives undefined. Case
// is ignored.
FitOrientation PdiBlock::getFitOrientation() {
  const std::string text = _pcos_get_string("/orientate");
  if (text.empty()) return FitOrientation::north;
  for (auto member :
       {FitOrientation::north, FitOrientation::east, FitOrientation::south, FitOrientation::west}) {
    if (StringExtension::equalsIgnoreCase(text, enumName(member))) return member;
  }
  return FitOrientation::undefined;
}

const BlockDim& PdiBlock::getBlockDim() {
  if (blockDim) return *blockDim;
  // Filled locally and moved into the member when complete, so a getter that throws leaves no
  // half-built summary and the next call starts over.
  BlockDim dim;
  dim.set("Type", getType());
  // Stored as a plain string, so it prints as the bare member name; an EnumValue would print its
  // enumeration in front.
  dim.set("SubType", std::string(enumName(getSubType())));
  dim.set("llx", getLLX());
  dim.set("lly", getLLY());
  dim.set("urx", getURX());
  dim.set("ury", getURY());
  dim.set("Name", getName());
  dim.set("Field", getField());
  dim.set("Width", getWidth());
  dim.set("Height", getHeight());
  dim.set("PageIndex", page.pageIndex);
  blockDim = std::move(dim);
  return *blockDim;
}

}  // namespace pdflib
