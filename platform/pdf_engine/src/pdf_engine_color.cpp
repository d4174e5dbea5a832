/*
 * Turns colour and layer calls into PDF operators in the current page's content stream. Colours
 * are checked, then either kept as document defaults or written and mirrored in the page's
 * graphics state. Spot colours and layers sit in document-wide lists; a handle is an index there
 * and also the number in the resource name, so entries must keep their position. Drawing marks the
 * handle on the page, and endPage turns the marks into resource entries.
 */
#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

// Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
void checkComponent(double value) {
  if (!(value >= 0 && value <= 1)) {
    throw EngineError("Colour component " + pdfNumber(value) + " out of range 0 to 1");
  }
}

QPDFObjectHandle numberArray(std::initializer_list<double> values, size_t count) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  size_t i = 0;
  for (double v : values) {
    if (i++ < count) array.appendItem(QPDFObjectHandle::newReal(v, 6, true));
  }
  return array;
}

}  // namespace

// Needs an open page. Gray 0.5 as fill gives "0.5 g"; tint 0.5 of spot 2 gives "/CS2 cs 0.5 scn",
// since a spot space has to be selected before its tint is set. Upper-case operators set the
// stroke colour.
void Engine::emitColor(const Color& color, bool stroke) {
  std::string& out = page_->content;
  switch (color.space) {
    case Color::Space::Gray:
      appendNumbers({color.c[0]});
      out += stroke ? "G\n" : "g\n";
      break;
    case Color::Space::Rgb:
      appendNumbers({color.c[0], color.c[1], color.c[2]});
      out += stroke ? "RG\n" : "rg\n";
      break;
    case Color::Space::Cmyk:
      appendNumbers({color.c[0], color.c[1], color.c[2], color.c[3]});
      out += stroke ? "K\n" : "k\n";
      break;
    case Color::Space::Spot:
      out += "/CS" + std::to_string(color.spot) + (stroke ? " CS " : " cs ");
      appendNumbers({color.c[0]});
      out += stroke ? "SCN\n" : "scn\n";
      page_->spots[color.spot] = true;
      break;
  }
}

void Engine::setColor(std::string_view fstype, std::string_view space, double c1, double c2,
                      double c3, double c4) {
  requireScope(Scope::Document, Scope::Page);
  bool fill = fstype == "fill" || fstype == "fillstroke" || fstype == "both";
  bool stroke = fstype == "stroke" || fstype == "fillstroke" || fstype == "both";
  if (!fill && !stroke) throw EngineError("Unknown colour type '" + std::string(fstype) + "'");
  // Filled in and checked as a local first, so an error leaves the current colours alone.
  Color color;
  if (space == "gray") {
    color.space = Color::Space::Gray;
    checkComponent(c1);
    color.c[0] = c1;
  } else if (space == "rgb") {
    color.space = Color::Space::Rgb;
    for (double c : {c1, c2, c3}) checkComponent(c);
    color.c[0] = c1, color.c[1] = c2, color.c[2] = c3;
  } else if (space == "cmyk") {
    color.space = Color::Space::Cmyk;
    for (double c : {c1, c2, c3, c4}) checkComponent(c);
    color.c[0] = c1, color.c[1] = c2, color.c[2] = c3, color.c[3] = c4;
  } else if (space == "spot") {
    color.space = Color::Space::Spot;
    // Here c1 is the handle and c2 the tint. 1.5 is refused because truncation gives 1, and with
    // two spots defined only 0 and 1 pass.
    if (c1 != static_cast<int>(c1) || c1 < 0 || c1 >= static_cast<double>(doc_->spots.size())) {
      throw EngineError("Unknown spot colour handle " + pdfNumber(c1));
    }
    checkComponent(c2);
    color.spot = static_cast<int>(c1);
    color.c[0] = c2;
  } else {
    throw EngineError("Unknown colour space '" + std::string(space) + "'");
  }
  // Outside a page there is no content stream to write to, so the colour is only remembered;
  // makeSpotColor reads doc_->fill as its base.
  if (!page_) {
    if (fill) doc_->fill = color;
    if (stroke) doc_->stroke = color;
    return;
  }
  endOpenPath();
  if (fill) {
    emitColor(color, false);
    page_->gs.fill = color;
  }
  if (stroke) {
    emitColor(color, true);
    page_->gs.stroke = color;
  }
}

// The current fill colour becomes the look of the new spot at full tint, so callers set the fill
// first. A name already defined returns its existing handle, whatever the fill is now.
int Engine::makeSpotColor(std::string_view name) {
  requireScope(Scope::Document, Scope::Page);
  if (name.empty()) throw EngineError("Spot colour without a name");
  for (size_t i = 0; i < doc_->spots.size(); ++i) {
    if (doc_->spots[i].name == name) return static_cast<int>(i);
  }
  Color base = page_ ? page_->gs.fill : doc_->fill;
  if (base.space == Color::Space::Spot) {
    // A tint of another spot colour: its alternate colour at that tint.
    const SpotColor& parent = doc_->spots[static_cast<size_t>(base.spot)];
    // Saved before base is overwritten by the parent's alternate. Resolving the parent here keeps
    // spot colours out of the stored alternate.
    double tint = base.c[0];
    base = parent.alternate;
    int count = base.space == Color::Space::Cmyk ? 4 : base.space == Color::Space::Rgb ? 3 : 1;
    for (int i = 0; i < count; ++i) {
      // Tint scales the ink in CMYK but moves away from white in RGB and gray: at tint 0.5 a CMYK
      // 0.8 becomes 0.4, while an RGB 0.2 becomes 1 - 0.5 * 0.8 = 0.6.
      base.c[i] = base.space == Color::Space::Cmyk ? base.c[i] * tint : 1 - tint * (1 - base.c[i]);
    }
  }
  const char* alternate = "/DeviceGray";
  QPDFObjectHandle c0, c1;
  // c0 is the colour at tint 0, meaning no ink: zeros in CMYK, ones in RGB and gray.
  switch (base.space) {
    case Color::Space::Cmyk:
      alternate = "/DeviceCMYK";
      c0 = numberArray({0, 0, 0, 0}, 4);
      c1 = numberArray({base.c[0], base.c[1], base.c[2], base.c[3]}, 4);
      break;
    case Color::Space::Rgb:
      alternate = "/DeviceRGB";
      c0 = numberArray({1, 1, 1}, 3);
      c1 = numberArray({base.c[0], base.c[1], base.c[2]}, 3);
      break;
    default:
      c0 = numberArray({1}, 1);
      c1 = numberArray({base.c[0]}, 1);
      break;
  }
  // Exponent 1 makes the function a straight line from C0 to C1. For gray 0.2, tint 0.5 gives 1 +
  // 0.5 * (0.2 - 1) = 0.6, matching the tint step above.
  QPDFObjectHandle function = QPDFObjectHandle::newDictionary();
  function.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(2));
  function.replaceKey("/Domain", numberArray({0, 1}, 2));
  function.replaceKey("/C0", c0);
  function.replaceKey("/C1", c1);
  function.replaceKey("/N", QPDFObjectHandle::newInteger(1));
  QPDFObjectHandle space = QPDFObjectHandle::newArray();
  space.appendItem(QPDFObjectHandle::newName("/Separation"));
  space.appendItem(QPDFObjectHandle::newName("/" + std::string(name)));
  space.appendItem(QPDFObjectHandle::newName(alternate));
  space.appendItem(function);
  doc_->spots.push_back({std::string(name), base, doc_->pdf.indirect(space)});
  return static_cast<int>(doc_->spots.size() - 1);
}

int Engine::defineLayer(std::string_view name, std::string_view optlist) {
  requireScope(Scope::Document, Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"defaultstate", "initialviewstate", "initialprintstate"});
  if (name.empty()) throw EngineError("Layer without a name");
  bool state = options.boolOr("defaultstate", true);
  Layer layer;
  layer.name = name;
  // Both states fall back to defaultstate: with that false and only initialprintstate true,
  // visible is false and printed is true.
  layer.visible = options.boolOr("initialviewstate", state);
  layer.printed = options.boolOr("initialprintstate", state);
  QPDFObjectHandle group = QPDFObjectHandle::newDictionary();
  group.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
  group.replaceKey("/Name", QPDFObjectHandle::newUnicodeString(layer.name));
  if (options.has("initialviewstate") || options.has("initialprintstate")) {
    QPDFObjectHandle view = QPDFObjectHandle::newDictionary();
    view.replaceKey("/ViewState", QPDFObjectHandle::newName(layer.visible ? "/ON" : "/OFF"));
    QPDFObjectHandle print = QPDFObjectHandle::newDictionary();
    print.replaceKey("/PrintState", QPDFObjectHandle::newName(layer.printed ? "/ON" : "/OFF"));
    QPDFObjectHandle usage = QPDFObjectHandle::newDictionary();
    usage.replaceKey("/View", view);
    usage.replaceKey("/Print", print);
    group.replaceKey("/Usage", usage);
  }
  layer.group = doc_->pdf.indirect(group);
  doc_->layers.push_back(layer);
  return static_cast<int>(doc_->layers.size() - 1);
}

void Engine::beginLayer(int handle) {
  requireScope(Scope::Page);
  if (handle < 0 || handle >= static_cast<int>(doc_->layers.size())) {
    throw EngineError("Unknown layer handle " + std::to_string(handle));
  }
  // Marked content must not begin inside an unpainted path or straddle a text object, so both are
  // closed first.
  endOpenPath();
  // Layers do not nest: a new one ends the one that is active.
  if (page_->activeLayer >= 0) page_->content += "EMC\n";
  // The second name is looked up in the page's /Properties, which endPage fills from the layers
  // marked below.
  page_->content += "/OC /OC" + std::to_string(handle) + " BDC\n";
  page_->activeLayer = handle;
  page_->layers[handle] = true;
}

void Engine::endLayer() {
  requireScope(Scope::Page);
  if (page_->activeLayer < 0) throw EngineError("end_layer without an active layer");
  endOpenPath();
  page_->content += "EMC\n";
  // -1 means no active layer; endPage writes the closing EMC itself when this is still 0 or more.
  page_->activeLayer = -1;
}

}  // namespace pdf_engine
