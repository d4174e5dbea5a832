/*
 * Loads raster images and SVG graphics and places them on pages. Loading keeps the data in the
 * engine under a handle; the PDF object is made on first placement in a document and cached there
 * by the same handle, so repeated use adds only drawing operators. Placement goes from the option
 * list through FitBox to a matrix, which placeXObject writes and recordMatchbox reuses for the
 * corner positions.
 */
#include <qpdf/QPDFPageObjectHelper.hh>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"
#include "svg_graphic.hpp"

namespace pdf_engine {
namespace {

const std::initializer_list<std::string_view> kFitKeys = {
    "boxsize", "position", "fitmethod", "orientate", "rotate", "scale", "matchbox"};

OptionList fitOptions(std::string_view optlist, std::initializer_list<std::string_view> extra) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown(kFitKeys, extra);
  return options;
}

const char* deviceSpace(int components) {
  return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

// Placement keywords shared by the info functions of images and imported pages; nullopt for
// other keywords.
std::optional<double> placementInfo(const FitBox::Placement& placed, double width, double height,
                                    std::string_view keyword) {
  // Corners go round the object from its own origin: bottom left, bottom right, top right, top
  // left. x3 is index 4, the x of the third corner.
  double corners[8];
  const double local[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  for (int i = 0; i < 4; ++i)
    placed.matrix.apply(local[i][0], local[i][1], corners[2 * i], corners[2 * i + 1]);
  static const char* names[8] = {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"};
  for (int i = 0; i < 8; ++i) {
    if (keyword == names[i]) return corners[i];
  }
  if (keyword == "width") return placed.width;
  if (keyword == "height") return placed.height;
  if (keyword == "fitscalex") return placed.scaleX;
  if (keyword == "fitscaley") return placed.scaleY;
  if (keyword == "objectwidth") return width;
  if (keyword == "objectheight") return height;
  return std::nullopt;
}

}  // namespace

FitBox::Placement Engine::placement(const FitBox& fit, double x, double y, double width,
                                    double height) const {
  if (!page_ || !page_->topdown) return fit.place(x, y, width, height);
  // On top-down pages the box is laid out as on a bottom-up page: from the reference point it
  // grows upwards and to the right as seen on the page, position and rotate read the same way,
  // and the object shows upright. A frame drawn from the reference point upwards (minus the
  // box height in top-down coordinates) then lies around it.
  FitBox::Placement placed = fit.place(0, 0, width, height);
  // Maps a point (px, py) to (x + px, y - py): with the reference point at (100, 700), a corner 50
  // above the box's origin lands at y 650, which is higher on a top-down page. Both matrices need
  // the same change because placeXObject relates one to the other.
  const Matrix upwards{1, 0, 0, -1, x, y};
  placed.matrix = placed.matrix.then(upwards);
  placed.boxMatrix = placed.boxMatrix.then(upwards);
  return placed;
}

// toObject takes the object's own space to its placed size; an image fills the unit square and
// needs it. The q and Q around the output undo the matrix changes, so they are written directly
// and not through concat, which would alter the tracked gs.ctm.
void Engine::placeXObject(const std::string& name, QPDFObjectHandle xobject,
                          const FitBox::Placement& placed, const Matrix& toObject) {
  endOpenPath();
  page_->xobjects[name] = xobject;
  std::string& out = page_->content;
  out += "q\n";
  Matrix inner = placed.matrix;
  if (placed.clip) {
    const Matrix& b = placed.boxMatrix;
    // The box's system is entered first, so the clip rectangle can be given as 0 0 width height
    // even when the box is rotated.
    appendNumbers({b.a, b.b, b.c, b.d, b.e, b.f});
    out += "cm\n0 0 ";
    appendNumbers({placed.clipWidth, placed.clipHeight});
    out += "re W n\n";
    // The rest of the placement relative to the box's system.
    double det = b.a * b.d - b.b * b.c;
    // cm adds to the box matrix already written, so that part has to be taken out again. With a
    // box moved by (100, 200) and an object moved by (110, 220), inner is left with (10, 20). The
    // box matrix must be invertible, as det divides each entry.
    Matrix inverse{b.d / det,
                   -b.b / det,
                   -b.c / det,
                   b.a / det,
                   (b.c * b.f - b.d * b.e) / det,
                   (b.b * b.e - b.a * b.f) / det};
    inner = placed.matrix.then(inverse);
  }
  // Object space first, then placement; swapped, the size would scale the offsets too.
  Matrix m = toObject.then(inner);
  appendNumbers({m.a, m.b, m.c, m.d, m.e, m.f});
  out += "cm\n" + name + " Do\nQ\n";
}

void Engine::recordMatchbox(const OptionList& options, const FitBox::Placement& placed,
                            double width, double height) {
  if (!options.has("matchbox")) return;
  OptionList matchbox = OptionList::parse(options.getString("matchbox"));
  matchbox.requireKnown({"name"});
  double x[4], y[4];
  const double local[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  for (int i = 0; i < 4; ++i) placed.matrix.apply(local[i][0], local[i][1], x[i], y[i]);
  addMatchbox(matchbox.stringOr("name", ""), x, y, placed.width, placed.height);
}

Engine::LoadedImage& Engine::loadedImage(int image) {
  auto it = images_.find(image);
  if (it == images_.end()) throw EngineError("Unknown image handle " + std::to_string(image));
  return it->second;
}

int Engine::loadImage(std::string_view type, std::string_view filename, std::string_view optlist) {
  requireScope(Scope::Document, Scope::Page);
  OptionList::parse(optlist).requireKnown({});
  std::string kind(type);
  if (kind != "auto" && kind != "png" && kind != "jpeg") {
    throw EngineError("Image type '" + kind + "' is not supported");
  }
  std::string path = findFile(std::string(filename));
  if (path.empty()) throw EngineError("Image file '" + std::string(filename) + "' not found");
  LoadedImage image{std::string(filename), RasterImage::read(path)};
  // With auto the type reported by the reader is accepted; a named type must agree with it.
  if (kind != "auto" && kind != image.raster.type) {
    throw EngineError("Image file '" + path + "' is no " + kind + " image");
  }
  // Images and graphics draw from the same counter, so no number stands for both. It advances only
  // after a successful load.
  images_[nextHandle_] = std::move(image);
  return nextHandle_++;
}

QPDFObjectHandle Engine::imageXObject(int handle) {
  auto cached = doc_->images.find(handle);
  if (cached != doc_->images.end()) return cached->second;
  const RasterImage& raster = loadedImage(handle).raster;
  QPDF& pdf = doc_->pdf.qpdf();
  auto imageStream = [&pdf, &raster](const std::string& data, int components) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(raster.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(raster.height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(deviceSpace(components)));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return stream;
  };
  QPDFObjectHandle xobject = imageStream(raster.samples, raster.components);
  if (raster.dct) {
    // Already compressed: the writer must keep the bytes as they are.
    xobject.replaceStreamData(raster.samples, QPDFObjectHandle::newName("/DCTDecode"),
                              QPDFObjectHandle::newNull());
    // The four 1 0 pairs reverse each CMYK component, so a viewer reads 0 as 1 and 1 as 0.
    if (raster.adobeInverted) {
      xobject.getDict().replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    }
  }
  // The mask is a gray image of the same pixel size, so alpha must hold one byte per pixel. qpdf
  // creates streams as indirect objects, which an /SMask has to be.
  if (!raster.alpha.empty()) xobject.getDict().replaceKey("/SMask", imageStream(raster.alpha, 1));
  doc_->images[handle] = xobject;
  return xobject;
}

void Engine::fitImage(int image, double x, double y, std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = fitOptions(optlist, {"dpi"});
  const RasterImage& raster = loadedImage(image).raster;
  FitBox fit = FitBox::from(options);
  // Points are 1/72 inch: 600 pixels at 300 per inch give 144. Without a resolution one pixel
  // counts as one point.
  double width = raster.width * (raster.resX > 0 ? 72.0 / raster.resX : 1.0);
  double height = raster.height * (raster.resY > 0 ? 72.0 / raster.resY : 1.0);
  if (options.has("dpi")) {
    double dpi = options.getNumber("dpi");
    if (dpi <= 0) throw EngineError("Option 'dpi' must be positive");
    width = raster.width * 72.0 / dpi;
    height = raster.height * 72.0 / dpi;
  }
  QPDFObjectHandle xobject = imageXObject(image);
  const FitBox::Placement placed = placement(fit, x, y, width, height);
  placeXObject("/IM" + std::to_string(image), xobject, placed, Matrix{width, 0, 0, height, 0, 0});
  recordMatchbox(options, placed, width, height);
}

// Results are numbers, so texts such as the file name come back as the number that intern gives
// for them. Fixed properties are answered first, and the fit is computed only for the keywords
// left over.
double Engine::infoImage(int image, std::string_view keyword, std::string_view optlist) {
  OptionList options = fitOptions(optlist, {"dpi"});
  LoadedImage& loaded = loadedImage(image);
  const RasterImage& raster = loaded.raster;
  if (keyword == "imagewidth") return raster.width;
  if (keyword == "imageheight") return raster.height;
  if (keyword == "resx") return raster.resX;
  if (keyword == "resy") return raster.resY;
  if (keyword == "transparent") return raster.alpha.empty() ? 0 : 1;
  if (keyword == "filename") return strings_.intern(loaded.filename);
  if (keyword == "imagetype") return strings_.intern(raster.type);
  if (keyword == "orientation" || keyword == "strips") return 1;
  if (keyword == "xid") return image;
  if (keyword == "clippingpath" || keyword == "iccprofile" || keyword == "imagemask" ||
      keyword == "mirroringx" || keyword == "mirroringy" || keyword == "checkcolorspace" ||
      keyword == "infomode") {
    return 0;  // none of these exist for the images this engine reads
  }
  double width = raster.width * (raster.resX > 0 ? 72.0 / raster.resX : 1.0);
  double height = raster.height * (raster.resY > 0 ? 72.0 / raster.resY : 1.0);
  // Placed at the origin, so the corners are offsets from the reference point, with y upwards
  // whatever the current page uses.
  FitBox::Placement placed = FitBox::from(options).place(0, 0, width, height);
  if (auto value = placementInfo(placed, width, height, keyword)) return *value;
  throw EngineError("Unknown keyword '" + std::string(keyword) + "'");
}

int Engine::loadGraphics(std::string_view type, std::string_view filename,
                         std::string_view optlist) {
  requireScope(Scope::Document, Scope::Page);
  OptionList::parse(optlist).requireKnown({});
  if (type != "auto" && type != "svg") {
    throw EngineError("Graphics type '" + std::string(type) + "' is not supported");
  }
  std::string path = findFile(std::string(filename));
  if (path.empty()) throw EngineError("Graphics file '" + std::string(filename) + "' not found");
  SvgGraphic svg = SvgGraphic::render(path);
  // The bytes sit behind a shared pointer, so their address survives the move into graphics_
  // below; qpdf reads from that address and makes no copy.
  LoadedGraphic graphic{std::string(filename), std::make_shared<QPDF>(), svg.width, svg.height,
                        std::make_shared<std::string>(std::move(svg.pdf))};
  graphic.pdf->setSuppressWarnings(true);
  // The document reads from these bytes while it lives, so they stay with it.
  graphic.pdf->processMemoryFile(path.c_str(), graphic.bytes->data(), graphic.bytes->size());
  graphics_[nextHandle_] = std::move(graphic);
  return nextHandle_++;
}

void Engine::fitGraphics(int graphics, double x, double y, std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = fitOptions(optlist, {});
  auto it = graphics_.find(graphics);
  if (it == graphics_.end())
    throw EngineError("Unknown graphics handle " + std::to_string(graphics));
  LoadedGraphic& graphic = it->second;
  // The lookup adds an empty handle for a graphic not yet used in this document, and the reference
  // lets the import below fill that slot.
  QPDFObjectHandle& form = doc_->graphics[graphics];
  if (!form.isInitialized() || form.isNull()) {
    QPDFPageObjectHelper page(graphic.pdf->getAllPages().at(0));
    QPDFObjectHandle foreign = page.getFormXObjectForPage(false);
    // The bounding box is set to the size that the placement works with, so what is drawn and what
    // is measured agree.
    foreign.replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 " + pdfNumber(graphic.width) + " " +
                                                        pdfNumber(graphic.height) + "]"));
    form = doc_->pdf.qpdf().copyForeignObject(foreign);
    // Copied streams can still read from the source when the document is written, so the source
    // has to live as long as the document.
    doc_->sources.push_back(graphic.pdf);
  }
  FitBox fit = FitBox::from(options);
  const FitBox::Placement placed = placement(fit, x, y, graphic.width, graphic.height);
  placeXObject("/SV" + std::to_string(graphics), form, placed, Matrix{});
  recordMatchbox(options, placed, graphic.width, graphic.height);
}

}  // namespace pdf_engine
