/*
 * Turns script values (null, number, text or function) into option lists and doubles. Text that is
 * no plain number is evaluated as an expression over context_, a map of names such as page_width
 * that the _query methods fill from the controller's dictData and from PDFlib's info calls. The
 * map is filled on first use and then kept, so fonts, images, textflows and templates must be in
 * dictData before that to be found. getDouble empties and refills it once when an evaluation
 * throws.
 */
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "pkg_core/double_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/expression.hpp"
#include "pkg_pdflib_interfaces/value_dump.hpp"

namespace pdflib::generator {

namespace {

vx::Logger& logger() { return vx::Logger::get("ScriptableVariable"); }

double rounded(double x) { return DoubleExtension::toPrecisionV1(x, 6); }

// The whole text as a floating-point number (surrounding white space allowed), else none.
std::optional<double> readDouble(std::string_view text) {
  const std::string trimmed = StringExtension::trimAll(text);
  if (trimmed.empty()) return std::nullopt;
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  // from_chars takes no leading plus sign, so it is stepped over here: "+2.5" reads as 2.5.
  if (*begin == '+') ++begin;
  double value = 0;
  const auto [at, error] = std::from_chars(begin, end, value);
  // Both tests are needed: from_chars stops without an error at the first character it cannot use,
  // so "12 + 3" yields 12 with `at` short of the end and must go to the expression parser instead.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// Used for the logs, but getDouble also parses this text back with readDouble, so a change of
// format here can change numbers.
std::string textOf(const Value& value) {
  if (value.isReal()) return shortestDecimal(value.asReal());
  return value.describe();
}

// One info_font call. The option is part of the context key, so a keyword may stand in the table
// once per option.
struct NumberQuery {
  const char* keyword;
  const char* option;
  bool text;
};

const NumberQuery kFontQueries[] = {
    {"ascender", "", false},     {"capheight", "", false},       {"cid", "", false},
    {"cidfont", "", false},      {"codepagelist", "", true},     {"descender", "", false},
    {"encoding", "api", true},   {"encoding", "actual", true},   {"fallbackfont", "", false},
    {"familyname", "", true},    {"fontfile", "", true},         {"fontname", "api", true},
    {"fontname", "full", true},  {"fontname", "acrobat", true},  {"fontstyle", "", true},
    {"fonttype", "", true},      {"italicangle", "", false},     {"linegap", "", false},
    {"outlineformat", "", true}, {"replacementchar", "", false}, {"standardfont", "", false},
    {"symbolfont", "", false},   {"unicodefont", "", false},     {"weight", "", false},
    {"willembed", "", false},    {"willsubset", "", false},      {"xheight", "", false}};

struct ImageQuery {
  const char* keyword;
  bool text;
  bool from9;
};

const ImageQuery kImageQueries[] = {{"clippingpath", false, false},
                                    {"checkcolorspace", false, true},
                                    {"filename", true, true},
                                    {"iccprofile", false, false},
                                    {"imageheight", false, false},
                                    {"imagemask", false, false},
                                    {"imagetype", true, true},
                                    {"imagewidth", false, false},
                                    {"infomode", false, true},
                                    {"mirroringx", false, false},
                                    {"mirroringy", false, false},
                                    {"orientation", false, false},
                                    {"resx", false, false},
                                    {"resy", false, false},
                                    {"strips", false, false},
                                    {"transparent", false, false},
                                    {"xid", false, true}};

// The table has no text flag: _queryTextflows picks out the keywords with text answers by name, so
// a new one must be added there too.
const char* const kTextflowKeywords[] = {"boundingbox",
                                         "boxlinecount",
                                         "firstparalinecount",
                                         "firstlinedist",
                                         "fittext",
                                         "fontscale",
                                         "lastfont",
                                         "lastfontsize",
                                         "lastmark",
                                         "lastlinedist",
                                         "lastparalinecount",
                                         "leading",
                                         "leftlinex",
                                         "leftliney",
                                         "maxlinelength",
                                         "maxliney",
                                         "minlinelength",
                                         "minliney",
                                         "returnreason",
                                         "rightlinex",
                                         "rightliney",
                                         "split",
                                         "textendx",
                                         "textendy",
                                         "textheight",
                                         "textwidth",
                                         "used",
                                         "x1",
                                         "y1",
                                         "x2",
                                         "y2",
                                         "x3",
                                         "y3",
                                         "x4",
                                         "y4"};

const char* const kMatchboxKeywords[] = {"boundingbox", "exists", "height", "rectangle", "width",
                                         "x1",          "y1",     "x2",     "y2",        "x3",
                                         "y3",          "x4",     "y4"};

// Keywords asked of an imported page; "objectheight" and "objectwidth" only from PDFlib 9.
const char* const kPageKeywords[] = {
    "boundingbox", "fitscalex", "fitscaley", "height", "objectheight", "objectwidth", "width", "x1",
    "y1",          "x2",        "y2",        "x3",     "y3",           "x4",          "y4"};

// A text answer of PDFlib is a string index; -1 means there is no text.
void storeText(JsonMap& context, const std::string& key, PdflibWrapper& w, double index) {
  // Returning here keeps -1 from reaching get_string; the context then gets no entry under this
  // key.
  if (index == -1) return;
  context.set(key, w.get_string(static_cast<std::int64_t>(index)));
}

// Maps a Block property to a script value; an enum goes in by its name. What has no branch of its
// own is tried through blockValueText, and failing that becomes null.
Value blockValue(const BlockValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (const auto* e = std::get_if<EnumValue>(&value)) return std::string(e->name);
  if (auto text = blockValueText(value)) return *text;
  return Value();
}

std::string contextText(const JsonMap& context) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : context) {
    if (!first) out += ", ";
    first = false;
    out += key + ": " + textOf(value);
  }
  return out + "}";
}

}  // namespace

// A function is run with the controller and the filled context, so it can compute options from
// page or font measurements. Its text comes back as it is, while a plain text is trimmed.
std::string ScriptableVariable::getOptions(const Value& value) {
  if (value.isNull()) return "";
  if (value.isText()) return StringExtension::trimAll(value.asText());
  if (value.isFunction()) {
    const Value result = (*value.asFunction())(controller_, getContext());
    return result.asText();
  }
  throw JsonTypeError("An option list must be a text or a function, got " +
                      std::string(Value::kindName(value.kind())));
}

// A plain number is tried first, so it needs neither the context nor the parser. An expression
// that gives null or fails while being evaluated counts as 0.
double ScriptableVariable::evaluateText(const std::string& text) {
  if (auto number = readDouble(text)) return rounded(*number);
  return rounded(_tryDoubleExpression(text).value_or(0));
}

// Function results that are not real, and the remaining kinds, go through textOf and readDouble:
// what does not read as a number becomes 0 and is not evaluated as an expression.
double ScriptableVariable::getDouble(const Value& value) {
  if (value.isNull()) return 0.0;
  if (value.isReal()) return rounded(value.asReal());
  if (value.isText()) {
    const std::string& text = value.asText();
    if (text.empty()) return 0.0;
    // _tryDoubleExpression absorbs standard exceptions from the evaluation itself, so those that
    // land in the catch come from filling the context, from parsing or from a result that is no
    // number.
    try {
      return evaluateText(text);
    } catch (...) {
      // A context that went stale (or failed while filling) gets one more chance.
      context_ = JsonMap{};
      getContext();
      return evaluateText(text);
    }
  }
  if (value.isFunction()) {
    const Value result = (*value.asFunction())(controller_, getContext());
    if (result.isReal()) return rounded(result.asReal());
    return rounded(readDouble(textOf(result)).value_or(0));
  }
  return rounded(readDouble(textOf(value)).value_or(0));
}

// Emptiness is the only sign that a fill is due, so a map left half filled by an exception counts
// as filled until it is emptied.
JsonMap& ScriptableVariable::getContext() {
  if (context_.empty()) fillContext(false);
  return context_;
}

// The constants are set before any query, so the map is not empty even when no resources are
// loaded. `pageLast` only moves the page size from before the other queries to after them.
void ScriptableVariable::fillContext(bool pageLast) {
  // With 72 points to an inch of 25.4 mm, these are 25.4 / 72 and 72 / 25.4: 10 * points_per_mm is
  // about 28.35 points.
  context_.set("point", 0.35277777777777775);
  context_.set("points_per_mm", 2.834645669291339);
  if (!pageLast) _queryPage(context_);
  _queryFonts(context_);
  _queryImages(context_);
  _queryMatchboxes(context_);
  _queryMasterpage(context_);
  _queryTemplatepage(context_);
  _queryTextflows(context_);
  if (pageLast) _queryPage(context_);
}

std::optional<double> ScriptableVariable::_tryDoubleExpression(const std::string& text) {
  if (context_.empty()) fillContext(true);
  // Parsing stands outside the try block: an exception from it passes to getDouble, which refills
  // and tries again, whereas a standard exception from evaluate is logged with the whole context
  // and becomes none.
  const Expression expression = Expression::parse(text);
  Value result;
  try {
    result = expression.evaluate(context_);
  } catch (const std::exception& error) {
    vx::Logger& log = logger();
    for (const auto& [key, value] : context_) {
      log.severe("\tcontext: " + key + "  = " + textOf(value));
    }
    log.info(".");
    log.info("Context: " + contextText(context_));
    log.info("Expression: " + text + " = null");
    log.warning(std::string("Exception: ") + error.what());
    return std::nullopt;
  }
  if (result.isNull()) return std::nullopt;
  vx::Logger& log = logger();
  log.info(".");
  log.info("Context: " + contextText(context_));
  log.info("Expression: " + text + " = " + textOf(result));
  // A result of another kind, such as a text, throws instead of passing as a zero measurement.
  if (!result.isNumber()) {
    throw JsonTypeError("Expression " + text + " gives " +
                        std::string(Value::kindName(result.kind())) + ", not a number");
  }
  return result.asNumber();
}

void ScriptableVariable::_queryPage(JsonMap& context) {
  const MediaBox& box = controller_.dictData.mediaBox;
  context.set("page_width", box.size.width);
  context.set("page_height", box.size.height);
}

void ScriptableVariable::_queryFonts(JsonMap& context) {
  PdflibWrapper& w = controller_.wrapper;
  const DictData& d = controller_.dictData;
  if (d.fontHandles.empty()) return;
  const bool from10 = w.get_majorversion() >= 10;
  for (const auto& [name, handle] : d.fontHandles) {
    const std::string prefix = "font_" + name + "_";
    context.set(prefix + "handle", handle);
    for (const NumberQuery& q : kFontQueries) {
      // Text keywords are left out below major version 10, so their keys are absent there while
      // the numeric ones are still set.
      if (q.text && !from10) continue;
      std::string key = prefix + q.keyword;
      // For a font named body, encoding with the option api becomes font_body_encoding_api, while
      // ascender, without an option, becomes font_body_ascender.
      if (*q.option) key += std::string("_") + q.option;
      const double answer = w.info_font(handle, q.keyword, q.option);
      if (q.text) {
        storeText(context, key, w, answer);
      } else {
        context.set(key, answer);
      }
    }
  }
}

void ScriptableVariable::_queryImages(JsonMap& context) {
  PdflibWrapper& w = controller_.wrapper;
  const DictData& d = controller_.dictData;
  if (d.imageHandles.empty()) return;
  const bool from9 = w.get_majorversion() >= 9;
  for (const auto& [name, handle] : d.imageHandles) {
    const std::string prefix = "image_" + name + "_";
    context.set(prefix + "handle", handle);
    for (const ImageQuery& q : kImageQueries) {
      if (q.from9 && !from9) continue;
      const double answer = w.info_image(handle, q.keyword);
      if (q.text) {
        storeText(context, prefix + q.keyword, w, answer);
      } else {
        context.set(prefix + q.keyword, answer);
      }
    }
  }
}

// Counts and string indexes come back as doubles, hence the casts. Matchboxes and their instances
// are numbered from 1; number 0 goes with the count. The first instance of logo gives
// matchbox_logo_1_width and so on, and a name met again only sets its keys once more.
void ScriptableVariable::_queryMatchboxes(JsonMap& context) {
  PdflibWrapper& w = controller_.wrapper;
  const auto count = static_cast<std::int64_t>(w.info_matchbox("*", 0, "count"));
  for (std::int64_t i = 1; i <= count; ++i) {
    const double index = w.info_matchbox("*", i, "name");
    const std::string name = index == -1 ? "" : w.get_string(static_cast<std::int64_t>(index));
    const auto instances = static_cast<std::int64_t>(w.info_matchbox(name, 0, "count"));
    for (std::int64_t j = 1; j <= instances; ++j) {
      for (const char* keyword : kMatchboxKeywords) {
        context.set("matchbox_" + name + "_" + std::to_string(j) + "_" + keyword,
                    w.info_matchbox(name, j, keyword));
      }
    }
  }
}

namespace {

void queryImportedPage(JsonMap& context, PdflibWrapper& w, std::int64_t page,
                       const std::string& prefix) {
  const bool from9 = w.get_majorversion() >= 9;
  for (const char* keyword : kPageKeywords) {
    // A string_view compares characters; == on two const char* would compare addresses.
    const std::string_view k = keyword;
    if (!from9 && (k == "objectheight" || k == "objectwidth")) continue;
    context.set(prefix + keyword, w.info_pdi_page(page, keyword));
  }
}

}  // namespace

void ScriptableVariable::_queryMasterpage(JsonMap& context) {
  const DictData& d = controller_.dictData;
  if (d.masterPageHandle == -1) return;
  queryImportedPage(context, controller_.wrapper, d.masterPageHandle, "masterpage_");
}

// Also enters the Block properties of the page's template, found in steps: page handle 3 leads to
// document 7 in templatePageDocuments, 7 to the name letter in templateHandles, and letter to its
// Blocks. Property fontsize of Block address then becomes address_fontsize, with no template
// prefix.
void ScriptableVariable::_queryTemplatepage(JsonMap& context) {
  const DictData& d = controller_.dictData;
  if (d.templatePageHandle != -1) {
    queryImportedPage(context, controller_.wrapper, d.templatePageHandle, "templatepage_");
  }
  const DictData::Handle document = d.templatePageDocuments.valueOr(d.templatePageHandle, -1);
  for (const auto& [name, handle] : d.templateHandles) {
    if (handle != document) continue;
    if (const DictData::BlockMap* blocks = d.templateBlocks.find(name)) {
      for (const auto& [field, block] : *blocks) {
        if (!block) continue;
        for (const auto& [key, value] : block->getBlockProps()) {
          context.set(field + "_" + key, blockValue(value));
        }
      }
    }
    // Only the first name with this document handle is used, even when it has no Blocks.
    break;
  }
}

void ScriptableVariable::_queryTextflows(JsonMap& context) {
  PdflibWrapper& w = controller_.wrapper;
  for (const auto& [name, handle] : controller_.dictData.textflowHandles) {
    const std::string prefix = "textflow_" + name + "_";
    context.set(prefix + "handle", handle);
    for (const char* keyword : kTextflowKeywords) {
      const std::string_view k = keyword;
      const double answer = w.info_textflow(handle, keyword);
      // These two answers are string indexes; stored as numbers they would mean nothing to an
      // expression.
      if (k == "fittext" || k == "returnreason") {
        storeText(context, prefix + keyword, w, answer);
      } else {
        context.set(prefix + keyword, answer);
      }
    }
  }
}

}  // namespace pdflib::generator
