#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fit_box.hpp"
#include "font_embedder.hpp"
#include "font_fallback.hpp"
#include "font_file.hpp"
#include "matrix.hpp"
#include "option_list.hpp"
#include "pcos_query.hpp"
#include "pdf_document.hpp"
#include "poca_store.hpp"
#include "raster_image.hpp"
#include "string_pool.hpp"
#include "svg_path.hpp"

namespace pdf_engine {

class TextflowStore;
struct FlowLayout;
struct Textflow;
struct FlowRun;

enum class Scope { Object, Document, Page };
enum class ErrorPolicy { Exception, Return };

// A colour as set for fill or stroke: components by space, or a spot colour handle and tint.
struct Color {
  enum class Space { Gray, Rgb, Cmyk, Spot } space = Space::Gray;
  double c[4] = {0, 0, 0, 0};
  int spot = -1;
  bool operator==(const Color&) const = default;
};

// The engine behind one handle of the C interface: scopes, options, resources and the current
// document and page. Every operation throws EngineError on a caller's fault; the C layer applies
// the error policy. Split by concern over pdf_engine_*.cpp.
class Engine {
 public:
  Engine();
  ~Engine();

  // Options and results (pdf_engine.cpp)
  void setOption(std::string_view optlist);
  double getOption(std::string_view key, std::string_view optlist);
  const std::string& getString(int index, std::string_view optlist);
  ErrorPolicy errorPolicy() const { return errorPolicy_; }
  // Keeps `message` for get_errmsg; the C layer calls it for every failure.
  void recordError(std::string message) { errmsg_ = std::move(message); }
  const std::string& errmsg() const { return errmsg_; }

  // Document and pages (pdf_engine_document.cpp)
  int beginDocument(std::string_view filename, std::string_view optlist);
  void endDocument(std::string_view optlist);
  void setInfo(std::string_view key, std::string_view value);
  void beginPage(double width, double height, std::string_view optlist);
  void endPage(std::string_view optlist);

  // Graphics state and paths (pdf_engine_graphics.cpp)
  void save();
  void restore();
  void translate(double tx, double ty);
  void rotate(double degrees);
  void scale(double sx, double sy);
  void skew(double alpha, double beta);
  void setLineWidth(double width);
  void setGraphicsOption(std::string_view optlist);
  int createGstate(std::string_view optlist);
  void setGstate(int handle);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void arc(double x, double y, double r, double alpha, double beta, bool clockwise);
  void circle(double x, double y, double r);
  void ellipse(double x, double y, double rx, double ry);
  void closePath();
  void paint(const char* op);  // "S", "f", "B", "s", "W n"

  // Colour and layers (pdf_engine_color.cpp)
  void setColor(std::string_view fstype, std::string_view space, double c1, double c2, double c3,
                double c4);
  int makeSpotColor(std::string_view name);
  int defineLayer(std::string_view name, std::string_view optlist);
  void beginLayer(int handle);
  void endLayer();

  // Fonts and text (pdf_engine_text.cpp)
  int loadFont(std::string_view name, std::string_view encoding, std::string_view optlist);
  void setFont(int handle, double size);
  void showXY(std::string_view text, double x, double y);
  double infoFont(int handle, std::string_view keyword, std::string_view optlist);

  // Text flows (pdf_engine_textflow.cpp; parsing in textflow_parser.cpp, layout in
  // textflow_layout.cpp). A text flow is a text with inline option lists that is created once and
  // then fitted into one box after the other; each fit continues where the last one stopped.
  // createTextflow: any scope; answers a handle from 0. fitTextflow: page scope; places the next
  // part of the flow into the box (current user coordinates) and answers the reason it stopped:
  // "_stop" (all placed), "_boxfull", "_nextpage", "_boxempty" (nothing fits the box).
  int createTextflow(std::string_view text, std::string_view optlist);
  // The same flow from runs whose options are parsed already (textflow.hpp), with the
  // macros a text would define first; nothing is written out as text to be read again.
  int createTextflowRuns(std::vector<FlowRun> runs, std::string_view macros,
                         std::string_view optlist);
  const std::string& fitTextflow(int handle, double llx, double lly, double urx, double ury,
                                 std::string_view optlist);
  double infoTextflow(int handle, std::string_view keyword);
  // Any scope: frees the flow; its handle answers "Unknown textflow handle" from then on.
  void deleteTextflow(int handle);
  double infoMatchbox(std::string_view name, int num, std::string_view keyword);
  // For filling a box once (text Blocks): creates a flow of `text` with `textOptions` and fits it
  // with `fitOptions` into the box on the current page, as createTextflow and fitTextflow would.
  // Answers the reason; the flow stays queryable through the returned handle in `handle`.
  const std::string& fitTextOnce(std::string_view text, std::string_view textOptions, double llx,
                                 double lly, double urx, double ury, std::string_view fitOptions,
                                 int* handle = nullptr);

  // Annotations (pdf_engine_annotations.cpp)
  void createAnnotation(double llx, double lly, double urx, double ury, std::string_view type,
                        std::string_view optlist);

  // Images and SVG graphics (pdf_engine_images.cpp)
  int loadImage(std::string_view type, std::string_view filename, std::string_view optlist);
  void fitImage(int image, double x, double y, std::string_view optlist);
  double infoImage(int image, std::string_view keyword, std::string_view optlist);
  int loadGraphics(std::string_view type, std::string_view filename, std::string_view optlist);
  void fitGraphics(int graphics, double x, double y, std::string_view optlist);

  // Imported documents and pages, path queries (pdf_engine_pdi.cpp)
  int openPdiDocument(std::string_view filename, std::string_view optlist);
  void closePdiDocument(int doc);
  int openPdiPage(int doc, int pageNumber, std::string_view optlist);
  void closePdiPage(int page);
  void fitPdiPage(int page, double x, double y, std::string_view optlist);
  double infoPdiPage(int page, std::string_view keyword, std::string_view optlist);
  double pcosGetNumber(int doc, std::string_view path);
  const std::string& pcosGetString(int doc, std::string_view path);

  // Object containers and Blocks (pdf_engine_blocks.cpp)
  int pocaNew(std::string_view optlist);
  void pocaInsert(int container, std::string_view optlist);
  void pocaDelete(int container, std::string_view optlist);
  int fillImageblock(int page, std::string_view block, int image, std::string_view optlist);
  int fillPdfblock(int page, std::string_view block, int contents, std::string_view optlist);
  int fillTextblock(int page, std::string_view block, std::string_view text,
                    std::string_view optlist);

  // Path objects (pdf_engine_paths.cpp)
  int addPathPoint(int path, double x, double y, std::string_view type, std::string_view optlist);
  void drawPath(int path, double x, double y, std::string_view optlist);
  void deletePath(int path);

 private:
  struct LoadedFont {
    std::string name;
    std::string encoding;
    bool subset = true;
    std::unique_ptr<FontFile> file;
  };
  struct DocFont {
    GlyphCodes codes;
    // One per slice of `codes`: pages refer to these, they are filled when all glyphs are known.
    std::vector<QPDFObjectHandle> placeholders;
  };
  struct SpotColor {
    std::string name;
    Color alternate;
    QPDFObjectHandle colorSpace;
  };
  struct Layer {
    std::string name;
    QPDFObjectHandle group;
    bool visible = true;
    bool printed = true;
  };
  struct GraphicsState {
    Matrix ctm;
    Color fill;
    Color stroke;
    int font = -1;
    double fontSize = 0;
  };
  struct PageState {
    QPDFObjectHandle object;
    bool topdown = false;
    std::string content;
    GraphicsState gs;
    std::vector<GraphicsState> saved;
    bool pathOpen = false;
    bool textOpen = false;  // a BT object that the next text output may continue
    int textFont = -1;
    int textSlice = 0;  // of textFont
    double textSize = 0;
    double textX = 0, textY = 0;  // start of the last line in the text object
    bool hasPoint = false;
    double startX = 0, startY = 0;  // of the current subpath, for closepath
    int activeLayer = -1;
    std::map<int, bool> gstates, spots, layers;  // resources used, by handle
    std::set<std::pair<int, int>> fonts;         // font slices used: (handle, slice)
    std::vector<QPDFObjectHandle> annotations;
    std::map<std::string, QPDFObjectHandle> xobjects;  // resource name -> image or form
  };
  struct DocumentState {
    std::string filename;
    WriteSettings settings;
    PdfDocument pdf;
    std::map<int, DocFont> fonts;
    std::vector<SpotColor> spots;
    std::vector<QPDFObjectHandle> gstates;
    std::map<std::string, int> gstateByKey;
    std::vector<Layer> layers;
    Color fill;  // the colour set outside a page, for makespotcolor
    Color stroke;
    std::map<int, QPDFObjectHandle> images;      // image handle -> XObject
    std::map<int, QPDFObjectHandle> graphics;    // graphics handle -> form XObject
    std::map<int, QPDFObjectHandle> pdiForms;    // imported page handle -> form XObject
    std::vector<std::shared_ptr<QPDF>> sources;  // read while writing: kept until the end
    // Page boxes and resource dictionaries as the pages before made them, handed to every later
    // page that asks for the same: a page then holds references to them and not a copy, and the
    // file comes out the same. Never changed once made.
    std::map<std::vector<double>, QPDFObjectHandle> boxes;
    std::map<std::string, QPDFObjectHandle> resources;  // by their written form
  };
  struct LoadedImage {
    std::string filename;
    RasterImage raster;
  };
  struct LoadedGraphic {
    std::string filename;
    std::shared_ptr<QPDF> pdf;  // the drawing as a one-page PDF
    double width = 0, height = 0;
    std::shared_ptr<std::string> bytes;  // the PDF that `pdf` reads from
  };
  struct PdiDocument {
    std::string filename;
    std::shared_ptr<QPDF> pdf;
    std::map<std::string, std::string> strings;  // answers handed out, kept while open
  };
  struct PdiPage {
    int document = -1;
    std::shared_ptr<QPDF> pdf;
    QPDFObjectHandle page;
    double box[4] = {0, 0, 0, 0};  // the box that the page is imported by
    int rotate = 0;                // the page's /Rotate: 0, 90, 180 or 270 (clockwise)
    // Size as shown, turned by /Rotate, and the map from form space into it.
    double width() const { return rotate % 180 ? box[3] - box[1] : box[2] - box[0]; }
    double height() const { return rotate % 180 ? box[2] - box[0] : box[3] - box[1]; }
    Matrix toShown() const;
  };

  // Placing (pdf_engine_images.cpp)
  FitBox::Placement placement(const FitBox& fit, double x, double y, double width,
                              double height) const;
  // Draws `xobject` under `placement`; `toObject` maps the XObject's own space to the object's
  // (0..width, 0..height).
  void placeXObject(const std::string& name, QPDFObjectHandle xobject,
                    const FitBox::Placement& placement, const Matrix& toObject);
  QPDFObjectHandle imageXObject(int image);
  QPDFObjectHandle pdiForm(int page);
  PdiPage& pdiPage(int page);
  PdiDocument& pdiDocument(int doc);
  LoadedImage& loadedImage(int image);
  // Keeps the placed object's box as a matchbox of the page when `options` ask for one
  // (matchbox={name=...}); the info queries of matchboxes answer from it.
  void recordMatchbox(const OptionList& options, const FitBox::Placement& placed, double width,
                      double height);
  void addMatchbox(const std::string& name, const double x[4], const double y[4], double width,
                   double height);
  void writeBlocks(int container);
  QPDFObjectHandle findBlock(int page, std::string_view block, const char* subtype);
  // Runs `draw` inside a save level in the page's default coordinates (bottom-up).
  void inDefaultCoordinates(const std::function<void()>& draw);

  // Scope checks throw with the function's needs spelled out.
  void requireScope(Scope a) const;
  void requireScope(Scope a, Scope b) const;
  static const char* scopeName(Scope scope);
  Scope scope() const;

  std::string findFile(const std::string& name) const;
  std::time_t now() const;
  bool deterministic() const;

  // Content helpers (pdf_engine_graphics.cpp)
  void endOpenPath();  // ends an unpainted path and an open text object
  void endPath();
  void endText();
  void appendNumbers(std::initializer_list<double> numbers);
  void concat(const Matrix& m);
  void curveArc(double x, double y, double rx, double ry, double from, double to);
  void emitColor(const Color& color, bool stroke);
  void userToDefault(double x, double y, double& outX, double& outY) const;

  // Fonts for the current document (pdf_engine_text.cpp)
  DocFont& docFont(int handle);
  // The font that draws a character of font `handle` (itself, or a carried fallback) and the
  // character's one-byte code in it, its slice marked as used by the page. A glyph 0 takes
  // `currentSlice` when `currentFont` draws it, so that it needs no font change.
  struct DrawnCode {
    int font = -1;
    GlyphCodes::Code code;
  };
  DrawnCode glyphCode(int handle, char32_t codePoint, int currentFont, int currentSlice);
  // glyphCode for a character the font lacks.
  DrawnCode fallbackCode(int handle, char32_t codePoint, int currentFont, int currentSlice);
  FontFallback::Source glyphSource(int handle, char32_t codePoint);
  // The advance of a character of font `handle` as drawn, in thousandths of the em.
  double glyphAdvance(int handle, char32_t codePoint);
  int loadCarriedFont(const std::string& fileName);
  // Appends the font selection of one slice of a font to the page's content.
  void selectFont(int handle, int slice, double size);
  // The page resource name of one slice of a font: F<handle>, F<handle>_<slice> after the first.
  static std::string fontResource(int handle, int slice);
  void embedFonts(DocumentState& doc);

  ErrorPolicy errorPolicy_ = ErrorPolicy::Exception;
  std::string errmsg_;
  StringPool strings_;
  std::vector<std::string> searchPaths_;
  std::map<std::string, std::string> fontOutlines_;
  std::vector<LoadedFont> fonts_;
  FontFallback fallback_;
  std::unique_ptr<DocumentState> doc_;
  std::unique_ptr<PageState> page_;
  std::map<int, LoadedImage> images_;
  std::map<int, LoadedGraphic> graphics_;
  std::map<int, PdiDocument> pdiDocuments_;
  std::map<int, PdiPage> pdiPages_;
  std::map<int, std::vector<PathStep>> paths_;
  std::map<int, std::pair<double, double>> pathOrigins_;  // each path's first point
  PocaStore pocas_;
  int nextHandle_ = 1;  // images, graphics, imported documents, pages and paths share the count
  // Text flows and the matchboxes of the current page (pdf_engine_textflow.cpp).
  std::shared_ptr<TextflowStore> textflows_;
  TextflowStore& textflowStore();
  friend class EngineFlowMetrics;
  void emitTextflow(const FlowLayout& layout, const Textflow& flow, double left, double top,
                    double width, double height, bool showBorder, bool clip,
                    std::string& placedText);
};

}  // namespace pdf_engine
