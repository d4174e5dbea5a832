// The library as the PDF access package meets it: opened by path, functions bound by name.
#include <dlfcn.h>

#include <set>
#include <sstream>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

// Checks the built shared library from outside, as a program that loads it at run time would. One
// test holds the names in its dynamic symbol table against a fixed list; the other opens it with
// dlopen and drives an engine through four looked-up pointers. Both get the file from
// libraryPath(), which builds on KV_BUNDLE_DIR and answers an empty path when that variable is
// unset. Nothing else is shared between them.
std::filesystem::path libraryPath() {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  if (!bundle) return {};
  return std::filesystem::path(bundle) /
         "data/assets/packages/pkg_pdflib/bin/pdflib/linux/java_10_0_0/libpdflib_java.so";
}

TEST(Exports, OnlyTheCFunctionsOfThisInterfaceAreExported) {
  std::filesystem::path library = libraryPath();
  // Without the file nm would have nothing to list, so the test stops here and prints the path it
  // tried.
  ASSERT_TRUE(std::filesystem::exists(library)) << library;
  // nm -D reads the dynamic table, the one dlsym searches, and --defined-only leaves out symbols
  // the library merely imports. The posix format puts the name first on each line, which the
  // parsing below relies on.
  CommandResult symbols = run("nm -D --defined-only --format=posix " + quote(library));
  ASSERT_EQ(symbols.status, 0) << symbols.output;
  std::set<std::string> exported;
  std::istringstream lines(symbols.output);
  // Takes the first word of each line and throws the rest away: "PDF_arc T 1a20 40" leaves
  // "PDF_arc". getline also moves the stream to the next line, so type, address and size are never
  // read as names.
  for (std::string name, rest; lines >> name && std::getline(lines, rest);) exported.insert(name);
  // Being a set, the list may stand in any order. A function added to or removed from the
  // interface needs the same change here.
  const std::set<std::string> expected = {"PDF_arc",
                                          "PDF_arcn",
                                          "PDF_begin_document",
                                          "PDF_begin_layer",
                                          "PDF_begin_page_ext",
                                          "PDF_circle",
                                          "PDF_clip",
                                          "PDF_closepath",
                                          "PDF_closepath_stroke",
                                          "PDF_create_annotation",
                                          "PDF_create_gstate",
                                          "PDF_create_textflow",
                                          "PDF_create_textflow_runs",
                                          "PDF_define_layer",
                                          "PDF_delete",
                                          "PDF_ellipse",
                                          "PDF_end_document",
                                          "PDF_end_layer",
                                          "PDF_end_page_ext",
                                          "PDF_fill",
                                          "PDF_fill_stroke",
                                          "PDF_fit_textflow",
                                          "PDF_get_errmsg",
                                          "PDF_get_option",
                                          "PDF_get_string",
                                          "PDF_info_font",
                                          "PDF_info_matchbox",
                                          "PDF_info_textflow",
                                          "PDF_lineto",
                                          "PDF_load_font",
                                          "PDF_makespotcolor",
                                          "PDF_moveto",
                                          "PDF_new",
                                          "PDF_restore",
                                          "PDF_rotate",
                                          "PDF_save",
                                          "PDF_scale",
                                          "PDF_set_graphics_option",
                                          "PDF_set_gstate",
                                          "PDF_set_info",
                                          "PDF_set_option",
                                          "PDF_setcolor",
                                          "PDF_setfont",
                                          "PDF_setlinewidth",
                                          "PDF_show_xy",
                                          "PDF_skew",
                                          "PDF_stroke",
                                          "PDF_load_image",
                                          "PDF_fit_image",
                                          "PDF_info_image",
                                          "PDF_load_graphics",
                                          "PDF_fit_graphics",
                                          "PDF_open_pdi_document",
                                          "PDF_close_pdi_document",
                                          "PDF_open_pdi_page",
                                          "PDF_close_pdi_page",
                                          "PDF_fit_pdi_page",
                                          "PDF_info_pdi_page",
                                          "PDF_pcos_get_number",
                                          "PDF_pcos_get_string",
                                          "PDF_poca_new",
                                          "PDF_poca_insert",
                                          "PDF_poca_delete",
                                          "PDF_fill_imageblock",
                                          "PDF_fill_pdfblock",
                                          "PDF_fill_textblock",
                                          "PDF_add_path_point",
                                          "PDF_draw_path",
                                          "PDF_delete_path",
                                          "PDF_delete_textflow",
                                          "PDF_translate"};
  // Equality works both ways: a missing function fails, and so does an extra symbol such as a C++
  // helper that slipped out with default visibility.
  EXPECT_EQ(exported, expected);
}

// An exception of the "exception" policy crosses a call made through a looked-up pointer.
TEST(Exports, BoundByNameTheEngineReportsVersionTenAndThrowsAcross) {
  // RTLD_NOW resolves the library's function references at once, so an unresolved one fails here
  // and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the global scope,
  // which leaves the handle as the way to reach them.
  void* handle = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  // dlsym answers an untyped address. The compiler cannot check these casts against the library,
  // so each signature must be kept equal to the exported function by hand.
  auto newPdf = reinterpret_cast<PDF* (*)()>(dlsym(handle, "PDF_new"));
  auto getOption =
      reinterpret_cast<double (*)(PDF*, const char*, const char*)>(dlsym(handle, "PDF_get_option"));
  auto loadFont = reinterpret_cast<int (*)(PDF*, const char*, int, const char*, const char*)>(
      dlsym(handle, "PDF_load_font"));
  auto deletePdf = reinterpret_cast<void (*)(PDF*)>(dlsym(handle, "PDF_delete"));
  // Stops before the first call if a name was not found, since calling a null pointer would crash
  // the test program.
  ASSERT_TRUE(newPdf && getOption && loadFont && deletePdf);
  PDF* pdf = newPdf();
  EXPECT_EQ(getOption(pdf, "major", ""), 10);
  // No error policy is set on this engine, so the missing font raises an exception. It must unwind
  // out of the library and still be recognised as std::runtime_error by the handler on this side.
  // A failed EXPECT does not leave the test, so the engine is still deleted.
  EXPECT_THROW(loadFont(pdf, "Nirgends", 0, "unicode", ""), std::runtime_error);
  // The engine goes before the library: after dlclose the code behind deletePdf may no longer be
  // mapped.
  deletePdf(pdf);
  dlclose(handle);
}

}  // namespace
}  // namespace engine_test
