/*
 * Builds one annotation dictionary from a rectangle, a type name and an option list, and adds it
 * to the current page. A static table drives the work: each row says which options a subtype
 * accepts, which geometry key it needs and whether it carries a file. Control runs from checking
 * the options, through converting points to default coordinates and writing the common and subtype
 * keys, to loading the file and linking a popup to its parent. The page's annotation list changes
 * only in the last step, so an error on the way leaves that list as it was.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

// How one annotation subtype is made: its PDF name, the options it takes besides the common
// ones, and what its dictionary needs.
struct Subtype {
  const char* type;     // as callers name it
  const char* pdfName;  // the /Subtype
  // Keys must match these exactly, letter case included. The views point at string literals, so
  // they stay valid as long as the table does.
  std::vector<std::string_view> options;
  // Picks the key that carries the shape: Line writes /L, Vertices /Vertices, Ink /InkList and
  // Quads /QuadPoints. None writes no shape beyond /Rect.
  enum class Geometry { None, Line, Vertices, Ink, Quads } geometry = Geometry::None;
  bool file = false;  // needs the option filename
};

// Built on the first call and kept until the program ends, which is why subtypeOf can hand out
// references into it.
const std::vector<Subtype>& subtypes() {
  using G = Subtype::Geometry;
  // Rows that stop early take the defaults, so Circle has Geometry::None and no file. An option
  // listed here is merely accepted; createAnnotation must also have code that writes it, or it
  // would be ignored without an error.
  static const std::vector<Subtype> table = {
      {"ThreeD", "/3D", {"filename"}, G::None, true},
      {"Circle", "/Circle", {"interiorcolor", "linewidth"}},
      {"FileAttachment", "/FileAttachment", {"filename", "iconname"}, G::None, true},
      {"FreeText", "/FreeText", {"fontsize"}},
      {"Highlight", "/Highlight", {}, G::Quads},
      {"Ink", "/Ink", {"polylinelist", "linewidth"}, G::Ink},
      {"Line", "/Line", {"line", "linewidth"}, G::Line},
      {"Link", "/Link", {}},
      {"Movie", "/Movie", {"filename"}, G::None, true},
      {"Polygon", "/Polygon", {"polylinelist", "interiorcolor", "linewidth"}, G::Vertices},
      {"Polyline", "/PolyLine", {"polylinelist", "linewidth"}, G::Vertices},
      {"Popup", "/Popup", {"open", "parentname"}},
      {"RichMedia", "/RichMedia", {"filename"}, G::None, true},
      {"Square", "/Square", {"interiorcolor", "linewidth"}},
      {"Squiggly", "/Squiggly", {}, G::Quads},
      {"Stamp", "/Stamp", {"iconname"}},
      {"StrikeOut", "/StrikeOut", {}, G::Quads},
      {"Text", "/Text", {"open", "iconname"}},
      {"Underline", "/Underline", {}, G::Quads},
  };
  return table;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, so a plain char holding a
           // non-ASCII byte has to go through unsigned char first.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The subtype named `type`, letter case aside ("3D" names ThreeD too).
const Subtype& subtypeOf(std::string_view type) {
  for (const Subtype& subtype : subtypes()) {
    // Adding 1 skips the leading slash of the PDF name: "/3D" is compared as "3D", so both
    // "threed" and "3d" find the first row.
    if (sameName(type, subtype.type) || sameName(type, subtype.pdfName + 1)) return subtype;
  }
  throw EngineError("Annotation type '" + std::string(type) + "' is not supported");
}

// {gray g}, {rgb r g b} or {cmyk c m y k} as a PDF colour array.
QPDFObjectHandle colorArray(const OptionList& options, const char* key) {
  std::vector<std::string> items = options.getList(key);
  // The keyword decides how many components must follow. {rgb 1 0 0} has four items and wants 3 +
  // 1, so it passes; {rgb 1 0} has three and is refused. An empty list or an unknown keyword gives
  // 0, which also fails.
  size_t wanted = items.empty()        ? 0
                  : items[0] == "gray" ? 1
                  : items[0] == "rgb"  ? 3
                  : items[0] == "cmyk" ? 4
                                       : 0;
  if (wanted == 0 || items.size() != wanted + 1) {
    throw EngineError(std::string("Option '") + key +
                      "' expects {gray g}, {rgb r g b} or {cmyk c m y k}");
  }
  QPDFObjectHandle color = QPDFObjectHandle::newArray();
  for (size_t i = 1; i < items.size(); ++i) {
    auto value = OptionList::parseNumber(items[i]);
    if (!value || *value < 0 || *value > 1) {
      throw EngineError(std::string("Option '") + key + "' has the component '" + items[i] + "'");
    }
    // Written with at most four decimals and without trailing zeros, so 0.33333 becomes 0.3333.
    color.appendItem(QPDFObjectHandle::newReal(*value, 4, true));
  }
  return color;
}

QPDFObjectHandle realArray(const std::vector<double>& values) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double v : values) array.appendItem(QPDFObjectHandle::newReal(v, 4, true));
  return array;
}

}  // namespace

// Needs an open page. The four numbers are two opposite corners in the current coordinates, and a
// Popup with parentname needs its Text annotation to have been created earlier on the same page.
void Engine::createAnnotation(double llx, double lly, double urx, double ury, std::string_view type,
                              std::string_view optlist) {
  requireScope(Scope::Page);
  const Subtype& subtype = subtypeOf(type);
  OptionList options = OptionList::parse(optlist);
  // Rejecting foreign keys here lets the code below test only for the presence of an option:
  // interiorcolor, for instance, can be set by then only if the subtype lists it.
  for (const auto& item : options.items()) {
    bool known = item.key == "contents" || item.key == "name" || item.key == "title" ||
                 item.key == "annotcolor";
    for (std::string_view k : subtype.options) known = known || k == item.key;
    if (!known) {
      throw EngineError("Unknown option '" + item.key + "' for a " + subtype.type + " annotation");
    }
  }

  // Points are given in the current coordinates; PDF wants default ones.
  auto toDefault = [this](const std::vector<double>& xy) {
    // Works on x, y pairs, so the list must have an even length; points() checks that for callers'
    // lists before they get here.
    std::vector<double> out(xy.size());
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
      userToDefault(xy[i], xy[i + 1], out[i], out[i + 1]);
    return out;
  };
  // All four corners are converted, since under a rotation two of them would not give the bounds.
  // With a quarter turn that maps (x, y) to (-y, x), the box 0 0 100 50 yields the corners (0,0),
  // (0,100), (-50,100), (-50,0) and so the /Rect [-50 0 0 100].
  const std::vector<double> corners = toDefault({llx, lly, urx, lly, urx, ury, llx, ury});
  double left = corners[0], right = corners[0], bottom = corners[1], top = corners[1];
  for (size_t i = 0; i < corners.size(); i += 2) {
    left = std::min(left, corners[i]);
    right = std::max(right, corners[i]);
    bottom = std::min(bottom, corners[i + 1]);
    top = std::max(top, corners[i + 1]);
  }

  QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
  annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
  annotation.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype.pdfName));
  annotation.replaceKey("/Rect", realArray({left, bottom, right, top}));
  if (auto name = options.tryString("name")) {
    annotation.replaceKey("/NM", QPDFObjectHandle::newUnicodeString(*name));
  }
  if (auto contents = options.tryString("contents")) {
    annotation.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(*contents));
  } else if (subtype.pdfName == std::string_view("/Text")) {
    annotation.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(""));
  }
  if (auto title = options.tryString("title")) {
    annotation.replaceKey("/T", QPDFObjectHandle::newUnicodeString(*title));
  }
  if (options.has("annotcolor")) annotation.replaceKey("/C", colorArray(options, "annotcolor"));
  if (options.has("interiorcolor"))
    annotation.replaceKey("/IC", colorArray(options, "interiorcolor"));
  // Only Text and Popup list this option, and both get an explicit false when it is absent.
  if (options.has("open")) {
    annotation.replaceKey("/Open", QPDFObjectHandle::newBool(options.boolOr("open", false)));
  } else if (subtype.pdfName == std::string_view("/Text") ||
             subtype.pdfName == std::string_view("/Popup")) {
    annotation.replaceKey("/Open", QPDFObjectHandle::newBool(false));
  }
  if (options.has("linewidth")) {
    double width = options.getNumber("linewidth");
    // Zero is accepted; the width goes into the border style as given, without scaling by the
    // current coordinates.
    if (width < 0) throw EngineError("Option 'linewidth' must not be negative");
    annotation.replaceKey(
        "/BS", QPDFObjectHandle::parse("<< /Type /Border /W " + pdfNumber(width) + " >>"));
  }
  const std::string_view pdfName = subtype.pdfName;
  // These are the same three subtypes that list iconname, so the option is used wherever it is
  // accepted.
  if (pdfName == "/Text" || pdfName == "/Stamp" || pdfName == "/FileAttachment") {
    const char* icon = pdfName == "/Text" ? "Note" : pdfName == "/Stamp" ? "Draft" : "PushPin";
    annotation.replaceKey("/Name",
                          QPDFObjectHandle::newName("/" + options.stringOr("iconname", icon)));
  }
  if (pdfName == "/FreeText") {
    double size = options.numberOr("fontsize", 12);
    if (size <= 0) throw EngineError("Option 'fontsize' must be positive");
    annotation.replaceKey("/DA",
                          QPDFObjectHandle::newString("0 g /Helv " + pdfNumber(size) + " Tf"));
  }
  // Without this entry a viewer would draw the default border, one unit wide, around the link.
  if (pdfName == "/Link") annotation.replaceKey("/Border", QPDFObjectHandle::parse("[0 0 0]"));

  // The shape of the markup: the rectangle's diagonal, corners or band unless the options give one.
  std::vector<double> box = {corners[0], corners[1], corners[2], corners[3],
                             corners[4], corners[5], corners[6], corners[7]};
  auto points = [&](const char* key, size_t minimum) {
    // The fallback is already in default coordinates and must not be converted again; only numbers
    // from the options pass through toDefault.
    if (!options.has(key)) return box;
    std::vector<double> given = options.getNumbers(key);
    if (given.size() < minimum || given.size() % 2 != 0) {
      throw EngineError(std::string("Option '") + key + "' needs pairs of coordinates");
    }
    return toDefault(given);
  };
  switch (subtype.geometry) {
    case Subtype::Geometry::Line: {
      // Without the option the line runs from the converted lower left corner to the upper right
      // one. The minimum of 4 lets longer lists through points(), so the check below is what
      // refuses three points.
      std::vector<double> line =
          options.has("line") ? points("line", 4)
                              : std::vector<double>{corners[0], corners[1], corners[4], corners[5]};
      if (line.size() != 4) throw EngineError("Option 'line' needs two points");
      annotation.replaceKey("/L", realArray(line));
      break;
    }
    case Subtype::Geometry::Vertices:
      annotation.replaceKey("/Vertices", realArray(points("polylinelist", 4)));
      break;
    case Subtype::Geometry::Ink: {
      // /InkList is an array of strokes, each itself an array of coordinates, hence the extra
      // level even though one stroke is written.
      QPDFObjectHandle ink = QPDFObjectHandle::newArray();
      ink.appendItem(realArray(points("polylinelist", 4)));
      annotation.replaceKey("/InkList", ink);
      break;
    }
    case Subtype::Geometry::Quads:
      // Upper left, upper right, lower left, lower right.
      annotation.replaceKey("/QuadPoints",
                            realArray({left, top, right, top, left, bottom, right, bottom}));
      break;
    case Subtype::Geometry::None:
      break;
  }

  if (subtype.file) {
    if (!options.has("filename")) {
      throw EngineError("Annotation type '" + std::string(subtype.type) +
                        "' needs the option 'filename'");
    }
    const std::string given = options.getString("filename");
    // The lookup and the reading come before the split by subtype, so a Movie also needs its file
    // to be present now although the bytes are not embedded.
    const std::string path = findFile(given);
    if (path.empty()) throw EngineError("Annotation file '" + given + "' not found");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) throw EngineError("Annotation file '" + path + "' cannot be read");
    // Taken from the caller's spelling, not from the path found, and cut to its last component:
    // "models/part.u3d" is recorded as "part.u3d".
    const std::string base = std::filesystem::path(given).filename().string();
    QPDF& pdf = doc_->pdf.qpdf();
    QPDFObjectHandle data = QPDFObjectHandle::newStream(&pdf, bytes.str());
    QPDFObjectHandle spec = QPDFObjectHandle::newDictionary();
    spec.replaceKey("/Type", QPDFObjectHandle::newName("/Filespec"));
    spec.replaceKey("/F", QPDFObjectHandle::newString(base));
    spec.replaceKey("/UF", QPDFObjectHandle::newUnicodeString(base));
    if (pdfName == "/3D") {
      // The model itself is the 3D stream; its format follows the file's ending.
      std::string ending = std::filesystem::path(base).extension().string();
      // Lowercased so that "PART.U3D" is accepted and gets /U3D.
      std::transform(ending.begin(), ending.end(), ending.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (ending != ".u3d" && ending != ".prc") {
        throw EngineError("Option 'filename' of a 3D annotation needs a .u3d or .prc file");
      }
      data.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/3D"));
      data.getDict().replaceKey("/Subtype",
                                QPDFObjectHandle::newName(ending == ".u3d" ? "/U3D" : "/PRC"));
      annotation.replaceKey("/3DD", data);
    } else if (pdfName == "/Movie") {
      // A movie refers to its file, which stays outside the document.
      annotation.replaceKey("/Movie", QPDFObjectHandle::parse("<< >>"));
      annotation.getKey("/Movie").replaceKey("/F", spec);
    } else {
      data.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/EmbeddedFile"));
      QPDFObjectHandle embedded = QPDFObjectHandle::newDictionary();
      embedded.replaceKey("/F", data);
      spec.replaceKey("/EF", embedded);
      if (pdfName == "/FileAttachment") {
        annotation.replaceKey("/FS", spec);
      } else {
        // The file specification is used twice, in the asset names and as the instance's /Asset.
        // Making it indirect lets both refer to one object.
        QPDFObjectHandle specRef = pdf.makeIndirectObject(spec);
        QPDFObjectHandle names = QPDFObjectHandle::newArray();
        // A name tree leaf alternates key and value, so the name must come directly before its
        // specification.
        names.appendItem(QPDFObjectHandle::newUnicodeString(base));
        names.appendItem(specRef);
        QPDFObjectHandle content = QPDFObjectHandle::parse(
            "<< /Type /RichMediaContent /Assets << >> /Configurations [ << /Type "
            "/RichMediaConfiguration /Instances [ << /Type /RichMediaInstance >> ] >> ] >>");
        content.getKey("/Assets").replaceKey("/Names", names);
        content.getKey("/Configurations")
            .getArrayItem(0)
            .getKey("/Instances")
            .getArrayItem(0)
            .replaceKey("/Asset", specRef);
        annotation.replaceKey("/RichMediaContent", content);
      }
    }
  }

  // Has to happen before the linking below: the popup and its parent point at each other, and such
  // a cycle can only be written through indirect references.
  annotation = doc_->pdf.indirect(annotation);
  if (auto parentName = options.tryString("parentname")) {
    // Searches the annotations added to this page so far. If several Text annotations share the
    // name, the first one wins.
    auto parent = std::find_if(
        page_->annotations.begin(), page_->annotations.end(), [&](QPDFObjectHandle& a) {
          return a.getKey("/Subtype").isNameAndEquals("/Text") && a.getKey("/NM").isString() &&
                 a.getKey("/NM").getUTF8Value() == *parentName;
        });
    if (parent == page_->annotations.end()) {
      throw EngineError("No Text annotation named '" + *parentName + "' on this page");
    }
    annotation.replaceKey("/Parent", *parent);
    // The handle shares its object with the page's list, so this changes the parent already stored
    // there. A later popup for the same parent replaces this entry.
    parent->replaceKey("/Popup", annotation);
  }
  page_->annotations.push_back(annotation);
}

}  // namespace pdf_engine
