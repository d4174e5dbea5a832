/*
 * Checks the binding that calls native PDF functions by name, using a recording library in place
 * of the real one. CountingBinding joins a version table, a loaded fake and a counter, so a test
 * can compare which symbols were looked up with which calls arrived. The last tests cover the
 * conversion of texts to and from native memory.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <pkg_pdflib/extensions/ffi.hpp>
#include <pkg_pdflib/pdflib/native_library.hpp>
#include <pkg_pdflib/pdflib/pdflib_10_0_0.hpp>
#include <pkg_pdflib/pdflib/pdflib_10_0_1.hpp>
#include <pkg_pdflib/pdflib/pdflib_8_0_2.hpp>
#include <pkg_pdflib/pdflib/pdflib_9_0_2.hpp>
#include <pkg_pdflib/plop/plop_5_4_2.hpp>

#include "fake_library.hpp"

using testing::ElementsAre;

namespace {
using namespace pdflib;

// A binding over a loaded fake whose lookups are counted per symbol.
struct CountingBinding {
  // Building the fake resets the log and scripts shared by its loaded copy, so each binding starts
  // with an empty record. The lookup captures this, so the object must stay where it was built.
  // The counter is declared before the binding and so exists before any lookup can run.
  explicit CountingBinding(const NativeTable& table, const char* path = KV_FAKE_PDFLIB)
      : fake(path),
        handle(dlopen(path, RTLD_NOW)),
        binding(table, [this](const char* name, std::string& error) -> void* {
          ++lookups[name];
          void* address = dlsym(handle, name);
          if (address == nullptr) error = dlerror();
          return address;
        }) {}
  // The fake still holds its own reference to the library, so the code stays loaded until that
  // member is destroyed.
  ~CountingBinding() { dlclose(handle); }
  FakeLibrary fake;
  void* handle;
  std::map<std::string, int> lookups;
  NativeLibrary binding;
};

TEST(NativeLibraryTest, LooksSymbolsUpOnFirstCallOnly) {
  CountingBinding b(pdflib_10_0_0::table());
  EXPECT_TRUE(b.lookups.empty()) << "construction looks nothing up";
  PDF_s* p = b.binding.PDF_new();
  b.binding.PDF_setlinewidth(p, 2.5);
  b.binding.PDF_setlinewidth(p, 3.0);
  EXPECT_EQ(b.lookups["PDF_setlinewidth"], 1);
  // Two symbols for three calls: PDF_new and PDF_setlinewidth.
  EXPECT_EQ(b.lookups.size(), 2u);
  EXPECT_THAT(b.fake.calls(),
              ElementsAre("PDF_new()", "PDF_setlinewidth(h, 2.5)", "PDF_setlinewidth(h, 3)"));
}

TEST(NativeLibraryTest, MissingSymbolFailsEveryCallAndLeavesOthersWorking) {
  // The partial library does not export PDF_setlinewidth, although the table lists it. The failure
  // therefore comes from the symbol lookup and not from the table.
  CountingBinding b(pdflib_10_0_0::table(), KV_FAKE_PDFLIB_PARTIAL);
  PDF_s* p = b.binding.PDF_new();
  EXPECT_THROW(b.binding.PDF_setlinewidth(p, 1.0), SymbolLookupError);
  b.binding.PDF_save(p);
  try {
    b.binding.PDF_setlinewidth(p, 1.0);
    FAIL() << "second call must fail too";
  } catch (const SymbolLookupError& e) {
    EXPECT_NE(std::string(e.what()).find("PDF_setlinewidth"), std::string::npos) << e.what();
  }
  EXPECT_EQ(b.lookups["PDF_setlinewidth"], 2) << "a failed lookup is not remembered";
  // The failed calls left no trace in the log, and PDF_save worked in between.
  EXPECT_THAT(b.fake.calls(), ElementsAre("PDF_new()", "PDF_save(h)"));
}

TEST(NativeLibraryTest, IntsCrossAsLow32BitsAndResultsAreSignExtended) {
  CountingBinding b(pdflib_10_0_0::table());
  PDF_s* p = b.binding.PDF_new();
  b.fake.answer("PDF_load_font", "-1");
  // The C function returns a 32-bit -1, which must arrive as -1 in 64 bits and not as 4294967295.
  std::int64_t font = b.binding.PDF_load_font(p, "Arial", 0, "unicode", "");
  EXPECT_EQ(font, -1);
  // Only the low 32 bits cross: 0x100000005 loses its upper bit and becomes 5, while 0xFFFFFFFF is
  // read as a signed int and becomes -1.
  b.binding.PDF_begin_layer(p, std::int64_t{0x100000005});
  b.binding.PDF_begin_layer(p, std::int64_t{0xFFFFFFFF});
  EXPECT_THAT(b.fake.calls("PDF_begin_layer"),
              ElementsAre("PDF_begin_layer(h, 5)", "PDF_begin_layer(h, -1)"));
}

TEST(NativeLibraryTest, NullTextResultReachesTheCallerUndecoded) {
  CountingBinding b(pdflib_10_0_0::table());
  PDF_s* p = b.binding.PDF_new();
  b.fake.answer("PDF_get_errmsg", "!null");
  // The caller gets the null pointer itself, so it can tell a missing text from an empty one.
  EXPECT_EQ(b.binding.PDF_get_errmsg(p), nullptr);
  b.fake.answer("PDF_fit_textflow", "_boxempty");
  EXPECT_STREQ(b.binding.PDF_fit_textflow(p, 1, 0.0, 0.0, 10.0, 10.0, ""), "_boxempty");
}

// Whether a function can be called is asked without a failure: outside the table, or not
// exported by the library (the recording library lacks our engine's own).
TEST(NativeLibraryTest, OffersAnswersWithoutThrowingAndRemembersOnlyAFoundSymbol) {
  CountingBinding full(pdflib_10_0_0::table());
  EXPECT_TRUE(full.binding.offers(NativeFunction::PDF_save));
  EXPECT_TRUE(full.binding.offers(NativeFunction::PDF_save));
  // Two questions cost one lookup, because the found symbol was kept.
  EXPECT_EQ(full.lookups["PDF_save"], 1);
  // This function is in the table but not exported by the fake, so the answer comes from a failed
  // lookup. The next one is outside the table and is refused before any lookup.
  EXPECT_FALSE(full.binding.offers(NativeFunction::PDF_create_textflow_runs));
  EXPECT_FALSE(full.binding.offers(NativeFunction::PDF_set_parameter));
  EXPECT_EQ(full.lookups.count("PDF_set_parameter"), 0u) << "outside the table: no lookup";
  CountingBinding partial(pdflib_10_0_0::table(), KV_FAKE_PDFLIB_PARTIAL);
  EXPECT_FALSE(partial.binding.offers(NativeFunction::PDF_setlinewidth));
  // An unbound library offers nothing, and asking does not throw.
  EXPECT_FALSE(NativeLibrary::unbound("none").offers(NativeFunction::PDF_save));
  // Asking resolves symbols but must not call them.
  EXPECT_TRUE(full.fake.calls().empty());
}

// Functions outside a version's table fail by name without reaching the library.
TEST(NativeLibraryTest, VersionTablesOfferTheirOwnFunctionsOnly) {
  struct Case {
    const char* name;
    const NativeTable& table;
    std::size_t size;
    std::vector<NativeFunction> bound;
    std::vector<NativeFunction> refused;
  };
  using F = NativeFunction;
  // Each row gives a table, its exact size and samples from both sides of its boundary. The size
  // catches an entry added or dropped outside the samples, so a change to a table needs a change
  // here. For example, PDF_create_textflow_runs is bound for 10.0.0 and refused for 10.0.1.
  const Case cases[] = {
      {"10.0.0",
       pdflib_10_0_0::table(),
       71,
       {F::PDF_set_option, F::PDF_delete_textflow, F::PDF_pcos_get_string, F::PDF_poca_new,
        F::PDF_create_textflow_runs},
       {F::PDF_set_parameter, F::PDF_get_majorversion, F::PDF_setlinecap, F::PDF_get_pdi_value,
        F::PLOP_new}},
      {"10.0.1",
       pdflib_10_0_1::table(),
       70,
       {F::PDF_get_option},
       {F::PDF_get_parameter, F::PDF_create_textflow_runs}},
      {"9.0.2",
       pdflib_9_0_2::table(),
       79,
       {F::PDF_set_option, F::PDF_set_parameter, F::PDF_pcos_get_string, F::PDF_get_pdi_parameter,
        F::PDF_get_string},
       {F::PLOP_new}},
      {"8.0.2",
       pdflib_8_0_2::table(),
       71,
       {F::PDF_set_option, F::PDF_set_parameter, F::PDF_setlinecap, F::PDF_pcos_get_string},
       {F::PDF_get_option, F::PDF_get_string, F::PDF_poca_new, F::PDF_set_graphics_option,
        F::PDF_fit_graphics, F::PDF_load_graphics, F::PDF_poca_insert, F::PDF_poca_delete}},
      {"PLOP", plop_5_4_2::table(), 6, {F::PLOP_new, F::PLOP_pcos_get_number}, {F::PDF_new}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The binding has no lookup function, which is enough because has is answered from the table
    // alone.
    NativeLibrary binding(c.table, nullptr);
    EXPECT_EQ(c.table.size, c.size);
    for (auto f : c.bound) EXPECT_TRUE(binding.has(f)) << NativeLibrary::functionName(f);
    for (auto f : c.refused) EXPECT_FALSE(binding.has(f)) << NativeLibrary::functionName(f);
  }
}

TEST(NativeLibraryTest, NoSuchOperationNamesTheFunctionAndCallsNothing) {
  CountingBinding b(pdflib_10_0_0::table());
  PDF_s* p = b.binding.PDF_new();
  try {
    b.binding.PDF_set_parameter(p, "textformat", "utf8");
    FAIL();
  } catch (const NoSuchOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("PDF_set_parameter"), std::string::npos);
  }
  // The refusal comes before the symbol lookup, so the counter has no entry and the log shows only
  // PDF_new.
  EXPECT_EQ(b.lookups.count("PDF_set_parameter"), 0u);
  EXPECT_THAT(b.fake.calls(), ElementsAre("PDF_new()"));

  // Without a table even PDF_new is refused, with the same error type as a function outside a
  // table.
  NativeLibrary none = NativeLibrary::unbound("library not loaded");
  EXPECT_THROW(none.PDF_new(), NoSuchOperationError);
}

TEST(NativeLibraryTest, OlderTablesPassOutIntsAndTakeNoHandleForVersions) {
  CountingBinding b(pdflib_9_0_2::table());
  // Scripted after the binding is built, since building it clears the scripts.
  b.fake.answer("PDF_get_majorversion", "9");
  EXPECT_EQ(b.binding.PDF_get_majorversion(), 9);
  PDF_s* p = b.binding.PDF_new();
  int length = 0;
  // The fake logs the pointer as &int and does not write through it, so the test shows that the
  // address is passed, not that a length comes back.
  b.binding.PDF_get_pdi_parameter(p, "type:/Root", 3, -1, 0, &length);
  b.fake.answer("PDF_open_pdi_document", "-1");
  // A failed open is an ordinary result of -1 at this level, not an exception.
  EXPECT_EQ(b.binding.PDF_open_pdi_document(p, "missing.pdf", 0, ""), -1);
  EXPECT_THAT(b.fake.calls(),
              ElementsAre("PDF_get_majorversion()", "PDF_new()",
                          "PDF_get_pdi_parameter(h, \"type:/Root\", 3, -1, 0, &int)",
                          "PDF_open_pdi_document(h, \"missing.pdf\", 0, \"\")"));
}

TEST(NativeLibraryTest, TwoBindingsOverOneLibraryResolveTheirOwnSymbols) {
  CountingBinding first(pdflib_10_0_0::table());
  // Both bindings open the same file and share one loaded copy, but each keeps its own resolved
  // symbols. The second must therefore look up PDF_save itself, even though the first has already
  // done so.
  CountingBinding second(pdflib_10_0_0::table());
  PDF_s* p = first.binding.PDF_new();
  second.binding.PDF_new();
  first.binding.PDF_save(p);
  second.binding.PDF_save(p);
  EXPECT_EQ(first.lookups["PDF_save"], 1);
  EXPECT_EQ(second.lookups["PDF_save"], 1);
}

TEST(NativeTextTest, ToCharAndToStrRoundTripUtf8) {
  NativeArena arena;
  // The text holds characters of two and three UTF-8 bytes, so a conversion that handled single
  // bytes only would not bring it back.
  char* text = StringExtensions::toChar("Größe €", arena);
  EXPECT_EQ(std::string(text), "Größe €");
  EXPECT_EQ(PointerExtensions::toStr(text), "Größe €");
  const unsigned char bytes[] = {'a', 'b', 0, 'c'};
  // Reading stops at the first zero byte, so the "c" behind it is not included.
  EXPECT_EQ(PointerExtensions::toStr(bytes), "ab");
}

TEST(NativeTextTest, ToStrRefusesWiderKindsAndNull) {
  // Read byte by byte on a little-endian machine, 65 would look like the text "A". The element
  // type is refused instead, and the error names it.
  const std::int32_t wide[] = {65, 0};
  try {
    PointerExtensions::toStr(wide);
    FAIL();
  } catch (const UnsupportedNativeKindError& e) {
    EXPECT_STREQ(e.what(), "Int32 unsupported");
  }
  // The cast gives the null pointer a character type, so the null check is tested and not the
  // refusal of the type.
  EXPECT_THROW(PointerExtensions::toStr(static_cast<const char*>(nullptr)), std::invalid_argument);
}

}  // namespace
