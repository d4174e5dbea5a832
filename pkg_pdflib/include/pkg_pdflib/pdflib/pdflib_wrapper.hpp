#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PDF_s;

namespace pdflib {

class NativeLibrary;
class Pdflib;
class PlopWrapper;

// One stretch of a text flow with the inline option list in front of its text parsed already:
// its items (`hasOptions`; a value absent for a key without one), or the text of a list a
// caller was given (`optlist`), or neither; then the text, which holds no option lists.
struct TextflowRun {
  struct Option {
    std::string key;
    std::optional<std::string> value;
  };
  bool hasOptions = false;
  std::vector<Option> options;
  std::optional<std::string> optlist;
  std::string text;
};

struct PdflibWrapperOptions {
  // Whether a pCOS twin may serve the path queries of a PDF library older than version 10.
  bool usePlopIfNeeded = true;
};

// The object interface over one PDF library object. Each wrapper opens the library for itself,
// makes one object, configures it (UTF-8 texts, error policy "exception", six search paths) and
// releases all of it in `delete_` (or its destructor). Every operation traces its name at INFO on
// the logger "PdflibWrapper", hands texts over as UTF-8 and returns the library's result
// unchanged (-1 stays -1). A wrapper and everything made on it stay on one thread.
//
// An operation after `delete_` (or on a wrapper whose object could not be made) throws
// vx::StateError instead of calling the library with a null handle; a text result that comes
// back as a null pointer throws vx::StateError naming the C function.
class PdflibWrapper {
 public:
  explicit PdflibWrapper(PdflibWrapperOptions options = {});
  // Releases what `delete_` would when it was not called.
  ~PdflibWrapper();
  PdflibWrapper(const PdflibWrapper&) = delete;
  PdflibWrapper& operator=(const PdflibWrapper&) = delete;

  const bool usePlopIfNeeded;

  // Deletes the library object, empties the caches, closes the library and the pCOS twin.
  // Named so because `delete` is a keyword.
  void delete_();

  // Version numbers (not traced).
  std::int64_t get_majorversion();
  std::int64_t get_minorversion();
  std::int64_t get_revision() const;
  std::string get_version();

  // Options and parameters.
  void set_option(const std::string& optlist);
  double get_option(const std::string& key, const std::string& optlist);
  void set_parameter(const std::string& key, const std::string& value);
  std::string get_parameter(const std::string& key, double modifier);
  std::string get_string(std::int64_t index);
  std::string get_errmsg();

  // Fonts present in the search paths handed to the library.
  bool isFontAvailable(const std::string& fontName) const;
  std::string getFontsAvailableReport(const std::vector<std::string>& fontNames) const;
  const std::vector<std::string>& searchPaths() const { return _searchPaths; }

  // Document and page.
  std::int64_t begin_document(const std::string& filename, const std::string& optlist);
  void end_document();
  void set_info(const std::string& key, const std::string& value);
  void begin_page_ext(double width, double height, const std::string& optlist);
  void end_page_ext(const std::string& optlist);

  // Graphics state and coordinate system.
  void save();
  void restore();
  void translate(double tx, double ty);
  void scale(double sx, double sy);
  void rotate(double phi);
  void skew(double alpha, double beta);
  void setlinewidth(double width);
  void setlinecap(std::int64_t linecap);
  void setlinejoin(std::int64_t linejoin);
  void setmiterlimit(double miter);
  void set_graphics_option(const std::string& optlist);
  std::int64_t create_gstate(const std::string& optlist);
  void set_gstate(std::int64_t gstate);

  // Path construction and painting.
  void moveto(double x, double y);
  void lineto(double x, double y);
  void circle(double x, double y, double r);
  void ellipse(double x, double y, double rx, double ry);
  void arc(double x, double y, double r, double alpha, double beta);
  void arcn(double x, double y, double r, double alpha, double beta);
  void closepath();
  void stroke();
  void fill();
  void fill_stroke();
  void closepath_stroke();
  void clip();

  // Colour.
  void setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2,
                double c3, double c4);
  std::int64_t makespotcolor(const std::string& spotname);

  // Fonts and text.
  std::int64_t load_font(const std::string& fontname, const std::string& encoding,
                         const std::string& optlist);
  void setfont(std::int64_t font, double fontsize);
  void show_xy(const std::string& text, double x, double y);
  double info_font(std::int64_t font, const std::string& keyword, const std::string& optlist);

  // Images and vector graphics.
  std::int64_t load_image(const std::string& filename);
  void fit_image(std::int64_t image, const std::string& optlist);
  double info_image(std::int64_t image, const std::string& keyword);
  std::int64_t load_graphics(const std::string& filename);
  void fit_graphics(std::int64_t graphics, const std::string& optlist);

  // Textflow.
  std::int64_t create_textflow(const std::string& text, const std::string& optlist);
  // Whether the library takes text flows as runs (our engine does, other libraries not).
  bool offers_textflow_runs();
  // The flow that create_textflow makes of the same runs written out with inline option lists,
  // headed by the definitions of `macros` ("name {options} ..."); only where offered.
  std::int64_t create_textflow_runs(const std::vector<TextflowRun>& runs, const std::string& macros,
                                    const std::string& optlist);
  std::string fit_textflow(std::int64_t textflow, double llx, double lly, double urx, double ury,
                           const std::string& optlist);
  double info_textflow(std::int64_t textflow, const std::string& keyword);
  // Frees a text flow; its handle is not used again.
  void delete_textflow(std::int64_t textflow);

  // Imported documents and pages, pCOS queries (cached per document and path).
  std::int64_t open_pdi_document(const std::string& filename, const std::string& optlist);
  void close_pdi_document(std::int64_t doc);
  std::string pcos_get_string(std::int64_t doc, const std::string& path);
  double pcos_get_number(std::int64_t doc, const std::string& path);
  std::int64_t open_pdi_page(std::int64_t doc, std::int64_t pagenumber, const std::string& optlist);
  void fit_pdi_page(std::int64_t page, const std::string& optlist);
  void close_pdi_page(std::int64_t page);
  double info_pdi_page(std::int64_t page, const std::string& keyword);

  // Blocks.
  std::int64_t fill_textblock(std::int64_t page, const std::string& blockname,
                              const std::string& text, const std::string& optlist);
  std::int64_t fill_imageblock(std::int64_t page, const std::string& blockname, std::int64_t image,
                               const std::string& optlist);
  std::int64_t fill_pdfblock(std::int64_t page, const std::string& blockname, std::int64_t contents,
                             const std::string& optlist);

  // Layers.
  std::int64_t define_layer(const std::string& name, const std::string& optlist);
  void begin_layer(std::int64_t layer);
  void end_layer();

  // Annotations and matchboxes.
  void create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                         const std::string& optlist);
  double info_matchbox(const std::string& boxname, std::int64_t num, const std::string& keyword);

  // Object containers (version 9 and later; below, poca_new answers -1 and the others do nothing).
  std::int64_t poca_new(const std::string& optlist);
  void poca_insert(std::int64_t container, const std::string& optlist);
  void poca_delete(std::int64_t container);

  // Path objects.
  std::int64_t add_path_point(std::int64_t path, double x, double y, const std::string& type,
                              const std::string& optlist);
  void draw_path(std::int64_t path, double x, double y, const std::string& optlist);
  void delete_path(std::int64_t path);

 private:
  int major() const;
  NativeLibrary& lib();
  PDF_s* handle(const char* operation) const;
  void trace(const char* operation) const;
  std::string storeSearchPath(const std::string& path);
  // The options and search paths the constructor sets on a new library object.
  void _configure(const std::string& binFolder);

  std::vector<std::string> _searchPaths;
  std::unique_ptr<Pdflib> _pdflib;
  PDF_s* _handle = nullptr;
  std::unique_ptr<PlopWrapper> _plopWrapper;
  std::map<std::int64_t, std::int64_t> _plopDocuments;
  std::map<std::int64_t, std::map<std::string, double>> _pcosNumbers;
  std::map<std::int64_t, std::map<std::string, std::string>> _pcosStrings;
};

}  // namespace pdflib
